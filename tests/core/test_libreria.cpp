// Binding the calculation library by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "Libreria.h"
#include "Servizi.h"

namespace {

using soffil::Libreria;

class Binding : public ::testing::Test {
protected:
    void SetUp() override {
        soffil::impostaServizi(&script);
        Libreria::istanza().scarica();
    }
    void TearDown() override {
        Libreria::istanza().scarica();
        Libreria::istanza().impostaCartella({});
        soffil::impostaServizi(nullptr);
    }
    soffil::ServiziRegistrati script;
};

TEST_F(Binding, BindsAnExportFromTheProgramFolder) {
    Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
    auto getIni = ORV_ROUTINE(GET_INI_CONFIG);
    ASSERT_NE(getIni, nullptr);
    EXPECT_EQ(ORV_ROUTINE(GET_INI_CONFIG), getIni);
    EXPECT_TRUE(script.messaggi.isEmpty());
}

TEST_F(Binding, AMissingRoutineIsReportedAndTheCallFails) {
    Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
    EXPECT_EQ(Libreria::istanza().simbolo("NO_SUCH_ROUTINE"), nullptr);
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_TRUE(script.messaggi[0].testo.contains("NO_SUCH_ROUTINE"));
}

TEST_F(Binding, AMissingLibraryIsReportedOnceAndNothingCrashes) {
    Libreria::istanza().impostaCartella(QStringLiteral("/nonexistent"));
    // The system search would find nothing either: no library is installed.
    EXPECT_EQ(ORV_ROUTINE(GET_ARC_VERSION), nullptr);
    EXPECT_EQ(ORV_ROUTINE(GET_PRODUCTS), nullptr);
    EXPECT_EQ(script.messaggi.size(), 1);
}

}  // namespace
