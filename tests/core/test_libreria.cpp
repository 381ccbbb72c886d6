// Binding the calculation library by name.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CalcoliScheda.h"
#include "Global.h"
#include "Libreria.h"
#include "Selezione.h"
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

// Runs corpo in a process of this test's own that no other case has loaded
// the library into: once loaded it stays for the whole process (its C++
// symbols keep it from being unloaded), where the search by name would find
// it. The process ends with 0 when corpo met no failure, and writes each one.
template <typename Corpo>
[[noreturn]] void senza_libreria_caricata(Corpo corpo) {
    ::testing::TestPartResultArray esiti;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercetta(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &esiti);
        corpo();
    }
    for (int i = 0; i < esiti.size(); ++i) {
        const ::testing::TestPartResult& e = esiti.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", e.file_name() ? e.file_name() : "", e.line_number(), e.message());
    }
    std::fflush(stderr);
    std::_Exit(esiti.size() == 0 ? 0 : 1);
}

TEST_F(Binding, AMissingLibraryIsReportedOnceAndNothingCrashes) {
    const auto corpo = [this] {
        Libreria::istanza().impostaCartella(QStringLiteral("/nonexistent"));
        // The system search would find nothing either: no library is installed.
        EXPECT_EQ(ORV_ROUTINE(GET_ARC_VERSION), nullptr);
        EXPECT_EQ(ORV_ROUTINE(GET_PRODUCTS), nullptr);
        EXPECT_EQ(script.messaggi.size(), 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(senza_libreria_caricata(corpo), ::testing::ExitedWithCode(0), "");
}

TEST_F(Binding, WrappersFailCleanlyWithoutTheLibrary) {
    const auto corpo = [this] {
        Libreria::istanza().impostaCartella(QStringLiteral("/nonexistent"));
        soffil::Stato s;
        s.vettore_input[0] = 2;
        s.vettore_input[1] = 1;
        s.vettore_input[5] = 3000;
        s.vettore_input[7] = 500;
        s.ultimo_risultato = -1;
        soffil::seleziona_ventole(s, "CBR-S");
        EXPECT_EQ(s.ultimo_risultato, -1);

        soffil::FanRecord record;
        record.nome = "CBR 400 S";
        s.risultato_corrente = 0;
        s.risultati[0].portata = 1234;
        soffil::calcola_ventola(s, record.nome, s.vettore_input, record);
        EXPECT_EQ(record.portata, 1234);  // the selection result stands

        EXPECT_FALSE(soffil::calcola_cinghie(s, "SPA", record));
        std::int16_t risposta = 0;
        soffil::carica_curve(s, risposta, record);
        EXPECT_EQ(risposta, 1);
        std::int16_t stato = 0;
        soffil::carica_rumore(s, stato, 0, record);
        EXPECT_EQ(stato, 1);
        soffil::versione_archivi(s);
        EXPECT_EQ(s.buffer_dll, QString(ORV_TEXT_LEN, ' '));
        // The missing library is said once, not once per call.
        EXPECT_EQ(script.messaggi.size(), 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(senza_libreria_caricata(corpo), ::testing::ExitedWithCode(0), "");
}

}  // namespace
