// The selection run over many series with the library called in parallel:
// the entries and the messages must be exactly those of the run that calls
// it for one series after another. Run under ThreadSanitizer too (make test).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CatalogoGenerato.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

struct Corsa {
    std::vector<QByteArray> righe;  // every entry as the library's record
    QStringList messaggi;
};

class Threads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(SOFFIL_TEST_TMP);
        catalogo = new fixture::CatalogoGenerato(14, 20, SOFFIL_TEST_TMP, true);
        ASSERT_TRUE(fixture::libreriaDemo(QString::fromStdString(catalogo->cartella.string())));
    }
    static void TearDownTestSuite() {
        delete catalogo;
        catalogo = nullptr;
    }
    void SetUp() override {
        impostaServizi(&script);
        carica_testi(2, "Soffil", s.testi);
    }
    void TearDown() override { impostaServizi(nullptr); }

    template <typename Esegui>
    Corsa corsa(Esegui esegui) {
        script.messaggi.clear();
        s.ultimo_risultato = -1;
        esegui();
        Corsa c;
        for (int i = 0; i <= s.ultimo_risultato; ++i) {
            const FanRecordLibreria r = toLibrary(s.risultati[static_cast<std::size_t>(i)]);
            c.righe.emplace_back(reinterpret_cast<const char*>(&r), static_cast<qsizetype>(sizeof r));
        }
        for (const auto& m : script.messaggi) c.messaggi << m.titolo + QStringLiteral(": ") + m.testo;
        return c;
    }

    static fixture::CatalogoGenerato* catalogo;
    ServiziRegistrati script;
    Stato s;
};

fixture::CatalogoGenerato* Threads::catalogo = nullptr;

TEST_F(Threads, ParallelSelectionRunGivesExactlyTheSequentialEntriesAndMessages) {
    std::vector<QString> tutte;
    for (const std::string& n : catalogo->serie) tutte.push_back(QString::fromStdString(n));
    // A missing series among them, a name in lower case, and enough passes to
    // go past the 301 entries a run keeps (the cut is said once).
    std::vector<QString> conErrori = tutte;
    conErrori.insert(conErrori.begin() + 3, QStringLiteral("NOSUCH"));
    conErrori.push_back(QStringLiteral("s001"));
    std::vector<QString> troppe;
    for (int i = 0; i < 3; ++i) troppe.insert(troppe.end(), tutte.begin(), tutte.end());

    struct Caso {
        const char* nome;
        const std::vector<QString>& serie;
        bool totale;
        double portata;
        bool righe;      // the run finds fans
        bool messaggi;   // the run says something
    };
    const Caso casi[] = {
        {"every series, total pressure", tutte, true, 2000, true, false},
        {"every series, static pressure", tutte, false, 2000, true, false},
        {"a missing series among them", conErrori, true, 2000, true, true},
        {"no fan reaches the duty point", tutte, true, 1e6, false, true},
        {"past 301 entries", troppe, true, 2000, true, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        s.vettore_input = {};
        s.vettore_input[0] = caso.totale ? 2 : 1;
        s.vettore_input[1] = 2;
        s.vettore_input[2] = 1.2;
        s.vettore_input[3] = 20;
        s.vettore_input[5] = caso.portata;
        s.vettore_input[6] = 540;
        s.vettore_input[7] = 600;
        const Corsa uno = corsa([&] {
            for (const QString& n : caso.serie) seleziona_ventole(s, n);
        });
        const Corsa tanti = corsa([&] { seleziona_serie(s, caso.serie); });
        EXPECT_EQ(!uno.righe.empty(), caso.righe);
        EXPECT_EQ(!uno.messaggi.isEmpty(), caso.messaggi);
        EXPECT_EQ(tanti.messaggi, uno.messaggi);
        ASSERT_EQ(tanti.righe.size(), uno.righe.size());
        for (std::size_t i = 0; i < uno.righe.size(); ++i) ASSERT_EQ(tanti.righe[i], uno.righe[i]) << "entry " << i;
    }
}

}  // namespace
}  // namespace soffil
