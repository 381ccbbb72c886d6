// The program's calls into the real libOrvesta.so on the demo archive:
// selection runs, belt design, performance curves, sound spectra and the
// archive-versions text, each through its wrapper.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <cmath>
#include <cstring>

#include "CalcoliScheda.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

// Energetic sum of levels, dB.
double somma_db(const float* livelli, int n, const double* pesi = nullptr) {
    double e = 0;
    for (int i = 0; i < n; ++i) e += std::pow(10.0, (livelli[i] + (pesi ? pesi[i] : 0)) / 10);
    return 10 * std::log10(e);
}

class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(fixture::libreriaDemo());
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(SOFFIL_BIN_DIR)));
    }

    void SetUp() override {
        impostaServizi(&script);
        carica_testi(2, "Soffil", s.testi);
        s.rendimento_motore = 0.85f;
    }
    void TearDown() override { impostaServizi(nullptr); }

    // A total-pressure duty point at 20 °C, free outlet.
    void puntoDiLavoro(double portata, double pressione_totale, double densita = 1.2) {
        fixture::puntoDiLavoro(s, portata, pressione_totale, true, true, densita);
    }

    // One run over the series in turn, the rows sorted.
    void esegui(const QStringList& serie) { fixture::seleziona_in_ordine(s, serie); }

    const FanRecord* trova(const QString& nome) const {
        const int i = fixture::indice_risultato(s, nome);
        return i < 0 ? nullptr : &s.risultati[static_cast<std::size_t>(i)];
    }

    ServiziRegistrati script;
    Stato s;
};

TEST_F(Demo, SelectionOverSeveralSeriesSortedByEfficiency) {
    puntoDiLavoro(3000, 500);
    esegui(fixture::kSerieDemo);
    ASSERT_GE(s.ultimo_risultato, 5);
    QStringList serieTrovate;
    for (int i = 0; i <= s.ultimo_risultato; ++i) {
        const FanRecord& r = s.risultati[static_cast<std::size_t>(i)];
        SCOPED_TRACE(r.nome.toStdString());
        if (i > 0) {
            EXPECT_GE(s.risultati[static_cast<std::size_t>(i - 1)].rendimento, r.rendimento);
        }
        EXPECT_NEAR(r.portata, 3000, 1);
        EXPECT_NEAR(r.pressione_totale, 500, 0.5);
        // Efficiency from the duty point and the absorbed power: Q p / (n P),
        // the power being that of one fan of the unit.
        EXPECT_NEAR(r.rendimento, 3000.0 / 3600 * 500 / (double(r.n_ventole) * r.potenza * 1000), 2e-3);
        // Dynamic pressure of the outlet velocity at 1.2 kg/m3.
        EXPECT_NEAR(r.pressione_dinamica, 1.2 * r.velocita_uscita * r.velocita_uscita / 2, 0.5);
        EXPECT_NEAR(r.pressione_statica + r.pressione_dinamica, r.pressione_totale, 0.5);
        EXPECT_GT(r.rendimento, 0.3);
        EXPECT_LT(r.rendimento, 0.9);
        serieTrovate << r.nome.section(' ', 0, 0);
    }
    serieTrovate.removeDuplicates();
    EXPECT_GE(serieTrovate.size(), 2) << serieTrovate.join(',').toStdString();
    EXPECT_TRUE(script.messaggi.isEmpty()) << script.messaggi.value(0).testo.toStdString();

    // The grid rows of the same run: one per entry, in its order.
    const auto righe = righe_risultati(s);
    ASSERT_EQ(righe.size(), std::size_t(s.ultimo_risultato + 1));
    const FanRecord& primo = s.risultati[0];
    EXPECT_EQ(righe[0].celle[0], primo.nome);
    EXPECT_EQ(righe[0].celle[1], QString::number(std::floor(double(primo.rendimento) * 1000 + 0.5) / 10));
    // Specific fan power: P / Q / motor efficiency, kW per m3/s.
    EXPECT_NEAR(righe[0].celle[7].toDouble(), double(primo.potenza) / (3000.0 / 3600) / 0.85, 1e-3);
}

TEST_F(Demo, TheCutTo301IsReportedOncePerRun) {
    puntoDiLavoro(3000, 500);
    esegui(fixture::kSerieDemo);
    const int perGiro = s.ultimo_risultato + 1;
    ASSERT_GT(perGiro, 0);
    // Enough passes over the series to pass 301 entries, with more to come after the cut.
    QStringList molte;
    for (int i = 0; i < 301 / perGiro + 3; ++i) molte += fixture::kSerieDemo;
    for (int corsa = 0; corsa < 2; ++corsa) {
        script.messaggi.clear();
        esegui(molte);
        EXPECT_EQ(s.ultimo_risultato, 300);
        ASSERT_EQ(script.messaggi.size(), 1) << "run " << corsa;
        EXPECT_EQ(script.messaggi[0].testo, "Too many fans selected: more than300!");
        EXPECT_EQ(script.messaggi[0].titolo, "FATAL ERROR!");
        for (int i = 1; i <= 300; ++i)
            ASSERT_GE(s.risultati[static_cast<std::size_t>(i - 1)].rendimento,
                      s.risultati[static_cast<std::size_t>(i)].rendimento);
    }
    // A run within the bound says nothing.
    script.messaggi.clear();
    esegui(fixture::kSerieDemo);
    EXPECT_EQ(s.ultimo_risultato + 1, perGiro);
    EXPECT_TRUE(script.messaggi.isEmpty());
}

TEST_F(Demo, SelectionFailuresAreShownPerSeries) {
    struct Caso {
        const char* nome;
        double portata;
        QStringList serie;
        QStringList testi;
    };
    const Caso casi[] = {
        {"no air volume", 0, {"CBR-S", "DDM-S"}, {"Wrong input data", "Wrong input data"}},
        {"unknown series", 3000, {"XX-1  "}, {"XX-1   - The required archive doesn't exist"}},
        {"out of every range", 900000, {"PLR-S"},
         {"There is no fan in the selected archive\r\n compatible with input data - PLR-S"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        script.messaggi.clear();
        puntoDiLavoro(c.portata, 500);
        esegui(c.serie);
        EXPECT_EQ(s.ultimo_risultato, -1);
        ASSERT_EQ(script.messaggi.size(), c.testi.size());
        for (qsizetype i = 0; i < c.testi.size(); ++i) EXPECT_EQ(script.messaggi[i].testo, c.testi[i]);
    }
}

TEST_F(Demo, RecalculationAtANewDutyPoint) {
    puntoDiLavoro(3000, 500);
    esegui({"CBR-S"});
    ASSERT_GE(s.ultimo_risultato, 0);
    s.risultato_corrente = 0;
    const FanRecord scelto = s.risultati[0];
    std::array<double, ORV_INPUT_VECTOR> input = s.vettore_input;
    input[5] = 3300;
    input[7] = 520;
    FanRecord record = scelto;
    calcola_ventola(s, scelto.nome, input, record);
    ASSERT_EQ(s.vettore_output[0], 0);
    EXPECT_EQ(record.nome, scelto.nome);
    EXPECT_NEAR(record.portata, 3300, 1);
    EXPECT_NEAR(record.pressione_totale, 520, 0.5);
    // Peripheral speed follows the fan speed.
    EXPECT_NEAR(record.velocita_periferica / scelto.velocita_periferica, record.giri / scelto.giri, 1e-4);

    // A fan the archive does not hold: the record falls back to the selection result.
    record.portata = 1;
    calcola_ventola(s, "CBR 999 S", input, record);
    EXPECT_NE(s.vettore_output[0], 0);
    EXPECT_EQ(record.portata, scelto.portata);
    EXPECT_TRUE(script.messaggi.isEmpty());
}

TEST_F(Demo, BeltDesignOfASelectedFan) {
    puntoDiLavoro(3000, 500);
    esegui({"CBR-S"});
    const FanRecord* fan = trova("CBR 400 S");
    ASSERT_NE(fan, nullptr);
    s.vettore_cinghie = {};
    s.vettore_cinghie[0] = 2;  // sizing from the motor table
    s.vettore_cinghie[3] = std::round(fan->giri);
    s.vettore_cinghie[4] = fan->potenza;
    s.vettore_cinghie[6] = 50;
    s.vettore_cinghie[7] = 4;
    ASSERT_TRUE(calcola_cinghie(s, "SPA", *fan));
    EXPECT_TRUE(script.messaggi.isEmpty()) << script.messaggi.value(0).testo.toStdString();
    EXPECT_EQ(s.scheda_corrente.nome, fan->nome);
    const auto righe = righe_cinghie(s);
    ASSERT_GE(righe.size(), 1u);
    ASSERT_LE(righe.size(), std::size_t(ORV_MAX_BELT_SOLUTIONS));
    for (std::size_t i = 1; i <= righe.size(); ++i) {
        const SoluzioneCinghia c = s.soluzioni(static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_GT(c.n_cinghie, 0);
        // Within the default speed change of 50 rpm of the wanted fan speed.
        EXPECT_LE(std::abs(c.giri_ventola - s.vettore_cinghie[3]), 50);
        // The pulleys' ratio gives the fan speed; the belt speed is that of the pulley rims.
        const double ventola = double(c.giri_motore) * c.diametro_puleggia_motore / c.diametro_puleggia_ventola;
        EXPECT_NEAR(c.giri_ventola, ventola, 1.0);
        EXPECT_NEAR(c.velocita_cinghia, M_PI * c.diametro_puleggia_motore * c.giri_motore / 60000, 0.05);
        // Centre distance of an open drive from its belt length:
        // C = B + sqrt(B^2 - (D - d)^2 / 8), B = (L - pi (D + d) / 2) / 4 (whole millimetres).
        const double dd = c.diametro_puleggia_ventola, d = c.diametro_puleggia_motore;
        const double b = (c.lunghezza_cinghia - M_PI * (dd + d) / 2) / 4;
        EXPECT_NEAR(c.interasse, b + std::sqrt(b * b - (dd - d) * (dd - d) / 8), 3.0);
        EXPECT_EQ(righe[i - 1][0], QString::number(c.n_cinghie));
        EXPECT_EQ(righe[i - 1][3], QString::number(c.giri_ventola));
    }
    if (righe.size() < std::size_t(ORV_MAX_BELT_SOLUTIONS)) {
        EXPECT_EQ(s.soluzioni(static_cast<int>(righe.size()) + 1).n_cinghie, 0);
    }

    // A belt section the archive lacks: its message, and the last design stands.
    const SoluzioneCinghia prima = s.soluzioni(1);
    EXPECT_FALSE(calcola_cinghie(s, "XYZ", *fan));
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].titolo, "Belt Calculation: WARNING!");
    EXPECT_FALSE(script.messaggi[0].testo.isEmpty());
    EXPECT_EQ(std::memcmp(&prima, &s.soluzioni(1), sizeof prima), 0);
}

TEST_F(Demo, PerformanceCurveAroundTheDutyPoint) {
    puntoDiLavoro(3000, 500);
    esegui({"CBR-S"});
    const FanRecord* fan = trova("CBR 400 S");
    ASSERT_NE(fan, nullptr);
    s.flag_calcolo = -2;  // sound of the outlet side
    std::int16_t risposta = 0;
    carica_curve(s, risposta, *fan);
    EXPECT_EQ(risposta, -1);
    EXPECT_TRUE(script.messaggi.isEmpty());
    ASSERT_GE(s.flag_calcolo, 1);
    ASSERT_LE(s.flag_calcolo, ORV_CURVE_POINTS);
    const PuntoCurva punto = s.punti_curva(s.flag_calcolo);
    EXPECT_NEAR(punto.portata, fan->portata, 1);
    EXPECT_NEAR(punto.pressione_totale, fan->pressione_totale, 0.5);
    for (int i = 1; i <= ORV_CURVE_POINTS; ++i) {
        const PuntoCurva p = s.punti_curva(i);
        SCOPED_TRACE(i);
        if (i > 1) {
            EXPECT_GT(p.portata, s.punti_curva(i - 1).portata);
        }
        EXPECT_NEAR(p.pressione_statica + p.pressione_dinamica, p.pressione_totale, 0.01);
        EXPECT_NEAR(p.rendimento, 100 * p.portata / 3600 * p.pressione_totale / (double(p.potenza) * 1000), 0.05);
    }

    // A record number the archive does not hold: 301 and the message with the
    // name in 18 characters.
    FanRecord altro = *fan;
    altro.n_record = 999;
    altro.nome = "CBR 999 S";
    s.flag_calcolo = -2;
    carica_curve(s, risposta, altro);
    EXPECT_EQ(s.flag_calcolo, 301);
    EXPECT_EQ(risposta, 1);
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "CBR 999 S          - The required archive doesn't exist");
    EXPECT_EQ(script.messaggi[0].titolo, "ORVESTA DLL - ERROR when selecting a fan");
}

// Duty points at the end of a fan's range (density from 20 °C at sea level,
// free or ducted outlet, static pressure): the selection finds them a little past the
// last point of the curve grid. The table still holds 20 points in rising
// air volume, the duty point the last of them, and no empty row.
TEST_F(Demo, DutyPointAtTheEndOfTheRangeIsTheLastCurvePoint) {
    const struct {
        double portata, pressione_statica;
        bool libera;
        const char* ventola;
    } casi[] = {{3500, 100, true, "DDM 9-9 T"},
                {5000, 200, true, "DDM 9-9 T"},
                {7000, 300, false, "DDM 10-10 T"},
                {10000, 300, false, "DDM 12-12 T"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.ventola << " at " << c.portata << " m3/h " << c.pressione_statica << " Pa");
        fixture::puntoDiLavoro(s, c.portata, c.pressione_statica, false, c.libera, 0);
        esegui({"DDM-T"});
        const FanRecord* fan = trova(c.ventola);
        ASSERT_NE(fan, nullptr);
        s.flag_calcolo = 0;
        std::int16_t risposta = 0;
        carica_curve(s, risposta, *fan);
        ASSERT_EQ(risposta, -1);
        ASSERT_EQ(s.flag_calcolo, ORV_CURVE_POINTS);
        const PuntoCurva ultimo = s.punti_curva(ORV_CURVE_POINTS);
        EXPECT_EQ(ultimo.portata, fan->portata);
        EXPECT_EQ(ultimo.pressione_statica, fan->pressione_statica);
        for (int i = 2; i <= ORV_CURVE_POINTS; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(s.punti_curva(i).portata, s.punti_curva(i - 1).portata);
            EXPECT_GT(s.punti_curva(i).pressione_totale, 0);
        }
    }
    EXPECT_TRUE(script.messaggi.isEmpty());
}

TEST_F(Demo, SoundSpectraOfASelectedFan) {
    puntoDiLavoro(3000, 500);
    esegui({"CBR-S"});
    const FanRecord* fan = trova("CBR 400 S");
    ASSERT_NE(fan, nullptr);
    const double pesiA[8] = {-25.5, -15.5, -8.5, -3, 0, 1, 1, -1};
    // Totals of a spectrum: the energetic sum of its bands, plain and A-weighted.
    auto totaliCoerenti = [&](const std::array<float, ORV_SPECTRUM>& spettro) {
        EXPECT_GT(spettro[4], 30);
        EXPECT_NEAR(spettro[8], somma_db(spettro.data(), 8), 0.11);
        EXPECT_NEAR(spettro[9], somma_db(spettro.data(), 8, pesiA), 0.11);
    };
    const std::array<float, ORV_SPECTRUM> vuoto{};

    // Free outlet: the selection's spectra; nothing in a duct.
    std::int16_t stato = -9;
    carica_rumore(s, stato, 0, *fan);
    EXPECT_EQ(stato, 0);
    EXPECT_EQ(s.flag_calcolo, 0);
    EXPECT_TRUE(script.messaggi.isEmpty());
    totaliCoerenti(s.rumore_asp_est);
    totaliCoerenti(s.rumore_mand_est);
    for (int b = 0; b < 8; ++b) {
        EXPECT_FLOAT_EQ(s.rumore_mand_est[static_cast<std::size_t>(b)], fan->spettro_mandata[b]);
        EXPECT_FLOAT_EQ(s.rumore_asp_est[static_cast<std::size_t>(b)], fan->spettro_aspirazione[b]);
        // Free inlet and free outlet differ by the archive's block offsets (-3 and 0 dB).
        EXPECT_NEAR(s.rumore_mand_est[static_cast<std::size_t>(b)] - s.rumore_asp_est[static_cast<std::size_t>(b)],
                    3, 0.05);
    }
    EXPECT_EQ(s.rumore_asp_can, vuoto);
    EXPECT_EQ(s.rumore_mand_can, vuoto);

    // Ducted outlet: the duct adds back the end reflection, most at the low bands.
    carica_rumore(s, stato, 2, *fan);
    EXPECT_EQ(stato, 0);
    totaliCoerenti(s.rumore_mand_can);
    for (int b = 0; b < 8; ++b) EXPECT_GE(s.rumore_mand_can[static_cast<std::size_t>(b)], s.rumore_mand_est[static_cast<std::size_t>(b)]);
    EXPECT_GT(s.rumore_mand_can[0] - s.rumore_mand_est[0], s.rumore_mand_can[7] - s.rumore_mand_est[7]);

    // A fan the archive does not hold, and a series without archive: code, message, 1 for the caller.
    struct Caso {
        const char* nome;
        std::int16_t codice;
        const char* testo;
    };
    const Caso casi[] = {
        {"CBR 999 S", 502, "CBR 999 S          - The required fan doesn't exist"},
        {"XYZ 1", 500, "XYZ 1              - The required archive doesn't exist"},
    };
    for (const Caso& c : casi) {
        script.messaggi.clear();
        FanRecord altro = *fan;
        altro.nome = c.nome;
        carica_rumore(s, stato, 0, altro);
        EXPECT_EQ(s.flag_calcolo, c.codice);
        EXPECT_EQ(stato, 1);
        ASSERT_EQ(script.messaggi.size(), 1);
        EXPECT_EQ(script.messaggi[0].testo, c.testo);
        EXPECT_EQ(script.messaggi[0].titolo, "ORVESTA DLL - ERROR when selecting a fan");
    }
}

TEST_F(Demo, ArchiveVersionsText) {
    s.lingua = 2;
    versione_archivi(s);
    EXPECT_TRUE(script.messaggi.isEmpty());
    EXPECT_EQ(s.buffer_dll.size(), ORV_TEXT_LEN);
    EXPECT_TRUE(s.buffer_dll.startsWith("ORVESTA v.")) << s.buffer_dll.left(80).toStdString();
    for (const char* versione : {"CBR V2.3 2026", "CBR-HT V1.1 2026", "DDM V3.0 2026", "DDM-T V1.4 2026",
                                 "DDM-TW V1.0 2026", "PLR V2.0 2026", "P2.3 2026", "P1.4 2026"})
        EXPECT_TRUE(s.buffer_dll.contains(versione)) << versione << "\n" << s.buffer_dll.trimmed().toStdString();
}

}  // namespace
}  // namespace soffil
