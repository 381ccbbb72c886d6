// The data sheet's belt, noise and version calls: what they send and how
// their answers become rows and messages.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

#include "CalcoliScheda.h"
#include "Global.h"
#include "Libreria.h"
#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

// While a test runs, script is registered as the services, so the messages the code shows collect
// in script.messaggi. TearDown removes the registration before script is destroyed.
class Scheda : public ::testing::Test {
protected:
    void SetUp() override { impostaServizi(&script); }
    void TearDown() override { impostaServizi(nullptr); }
    ServiziRegistrati script;
    Stato s;
};

// The conversion works on a copy: the last check shows the entered value in s is unchanged.
TEST_F(Scheda, BeltInputsBecomeMetricInACopy) {
    s.vettore_cinghie[1] = 20;    // in
    s.vettore_cinghie[12] = 1.5;  // in
    s.vettore_cinghie[14] = 100;  // lbf
    s.vettore_cinghie[3] = 1450;
    EXPECT_EQ(vettore_cinghie_metrico(s), s.vettore_cinghie);  // metric: as entered

    s.unita_imperiali = true;
    const auto v = vettore_cinghie_metrico(s);
    EXPECT_EQ(v[1], 508);   // 20 x 25.4
    // 1.5 in is 38.1 mm, and the result is rounded to a whole number.
    EXPECT_EQ(v[12], 38);   // 38.1 mm
    EXPECT_EQ(v[14], 445);  // 100 / 0.22481 = 444.8 N
    EXPECT_EQ(v[3], 1450);
    EXPECT_EQ(s.vettore_cinghie[1], 20);
}

TEST_F(Scheda, BeltRowsUpToTheFirstWithoutBelts) {
    auto soluzione = [](int cinghie) {
        SoluzioneCinghia c{};
        c.n_cinghie = cinghie;
        c.diametro_puleggia_motore = 125;
        c.diametro_puleggia_ventola = 250;
        c.giri_ventola = 725;
        c.durata_cuscinetto_ventola = 40000.4f;
        c.interasse = 500;
        c.lunghezza_cinghia = 1600;
        c.velocita_cinghia = 12.34f;
        return c;
    };
    // Solution 3 stays value-initialised, with zero belts, so the rows stop there and solution 4
    // is never reached.
    s.soluzioni(1) = soluzione(3);
    s.soluzioni(2) = soluzione(2);
    s.soluzioni(4) = soluzione(1);  // after the end
    auto righe = righe_cinghie(s);
    ASSERT_EQ(righe.size(), 2u);
    // The bearing life drops its fraction, and the belt speed keeps one decimal.
    EXPECT_EQ(righe[0], (RigaCinghia{"3", "125", "250", "725", "40000", "500", "1600", "12.3"}));

    s.unita_imperiali = true;
    righe = righe_cinghie(s);
    // 125 mm = 4.92 in, 250 mm = 9.84 in, 500 mm = 19.69 in, 1600 mm = 62.99 in, 12.34 m/s = 2429.1 ft/min
    EXPECT_EQ(righe[1], (RigaCinghia{"2", "4.9", "9.8", "725", "40000", "19.7", "63", "2429"}));

    // When every solution has belts, the table ends at its last row, ORV_MAX_BELT_SOLUTIONS.
    for (int i = 1; i <= ORV_MAX_BELT_SOLUTIONS; ++i) s.soluzioni(i) = soluzione(1);
    EXPECT_EQ(righe_cinghie(s).size(), std::size_t(ORV_MAX_BELT_SOLUTIONS));  // a full table ends at its last row
}

TEST_F(Scheda, BeltErrorsAreShown) {
    carica_testi(2, "Soffil", s.testi);
    // Zero, negative codes and NaN all return false and show no message.
    EXPECT_FALSE(errore_cinghie(s, 0));
    EXPECT_FALSE(errore_cinghie(s, -3));
    EXPECT_TRUE(script.messaggi.isEmpty());
    EXPECT_FALSE(errore_cinghie(s, std::nan("")));
    EXPECT_TRUE(script.messaggi.isEmpty());
    // 205 is inside the table and shows its own text.
    EXPECT_TRUE(errore_cinghie(s, 205));
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "wrong input: motor service factor, radial load, duration or exponent <=0");
    EXPECT_EQ(script.messaggi[0].titolo, "Belt Calculation: WARNING!");

    // Codes outside the table (200 to 223) still get a message that names them.
    struct Caso {
        double codice;
        QString nome;
    };
    // Codes outside the table are printed in the number's short form: 1e300 as "1e+300" and
    // infinity as "inf".
    const Caso fuori[] = {{224, "224"}, {999, "999"}, {199, "199"}, {1, "1"}, {1e300, "1e+300"},
                          {HUGE_VAL, "inf"}};
    for (const Caso& c : fuori) {
        script.messaggi.clear();
        EXPECT_TRUE(errore_cinghie(s, c.codice)) << c.codice;
        ASSERT_EQ(script.messaggi.size(), 1);
        EXPECT_EQ(script.messaggi[0].testo, "Belt drive error " + c.nome);
        EXPECT_EQ(script.messaggi[0].titolo, "Belt Calculation: WARNING!");
    }
}

TEST_F(Scheda, NoiseMessages) {
    carica_testi(2, "Soffil", s.testi);
    FanRecord record;
    record.nome = "AB 400 1";  // shown in all 18 characters
    // Zero and negative codes give an empty string. Code 501 has no text of its own, so it gets
    // the generic warning with the number.
    EXPECT_EQ(messaggio_rumore(s, 0, record), "");
    EXPECT_EQ(messaggio_rumore(s, -5, record), "");
    EXPECT_EQ(messaggio_rumore(s, 500, record), "AB 400 1           - The required archive doesn't exist");
    EXPECT_EQ(messaggio_rumore(s, 502, record), "AB 400 1           - The required fan doesn't exist");
    EXPECT_EQ(messaggio_rumore(s, 501, record), "AB 400 1           - ORVESTA DLL - WARNING! - 501");
}

TEST_F(Scheda, ArchiveVersionsFromTheLibrary) {
    // The library takes its data folder from the current folder at its first call.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(SOFFIL_BIN_DIR)));
    Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
    s.lingua = 2;
    versione_archivi(s);
    EXPECT_TRUE(script.messaggi.isEmpty());
    // The buffer is always exactly ORV_TEXT_LEN characters long, whatever the length of the
    // version text.
    EXPECT_EQ(s.buffer_dll.size(), ORV_TEXT_LEN);
    EXPECT_TRUE(s.buffer_dll.startsWith("ORVESTA v.")) << s.buffer_dll.left(80).toStdString();
    EXPECT_TRUE(s.buffer_dll.contains("CBR-S, PRD "));
    Libreria::istanza().impostaCartella({});
}

}  // namespace
}  // namespace soffil
