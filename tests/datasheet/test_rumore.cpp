// Sound rows of the data sheet and the noise detail: the method by the
// series' noise archive, the rows' names by the outlet, their values from the
// library's spectra, rows without data, the noise detail's Exit and close box,
// and the same noise archive chosen by program and library.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <filesystem>

#include "ArchiveFixture.h"
#include "SchedaFixture.h"
#include "ValoriScheda.h"
#include "frmDettRum.h"

namespace {

using soffil::FanRecord;
using soffil::frmDettRum;

using Rumore = fixture::Scheda;

int decimali(const QString& t) {
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    return p < 0 ? 0 : static_cast<int>(t.size() - p - 1);
}

// The spectrum of each row as the library returned it.
const std::array<float, ORV_SPECTRUM>& spettro(const soffil::Stato& s, int riga) {
    const std::array<float, ORV_SPECTRUM>* a[4] = {&s.rumore_asp_can, &s.rumore_asp_est, &s.rumore_mand_can,
                                                   &s.rumore_mand_est};
    return *a[riga];
}

// Data sheet controls of row r: linear total, A-weighted total.
constexpr int kValori[4][2] = {{16, 15}, {17, 20}, {21, 23}, {22, 24}};

TEST_F(Rumore, MethodAndRowsForEachNoiseArchiveKind) {
    seleziona(fixture::kSerieDemo, 3000, 500);  // ducted outlet
    struct Caso {
        const char* gamma;
        const char* versione;
        int metodo;
        int decimali;
    };
    const Caso casi[] = {{"CBR", "S", 2, 1}, {"DDM", "S", 3, 0}, {"CBR", "HT", 3, 0}, {"DDM", "TW", 1, 1}};
    const QString nomi[4] = {"Inlet side in-duct - Lwim", "Inlet side External - Lwi", "Outlet side in-duct - Lwo",
                             "Outlet side Ext. - Lwom"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.gamma) + " " + c.versione);
        const int i = risultato(c.gamma, c.versione);
        ASSERT_GE(i, 0);
        auto w = apri(i);
        EXPECT_EQ(w->noise_type, c.metodo);
        EXPECT_EQ(w->noise_dec, c.decimali);
        EXPECT_EQ(w->Flag_inst, 2);
        EXPECT_EQ(!w->Image1->isHidden(), c.metodo == 1);
        EXPECT_EQ(!w->Image2->isHidden(), c.metodo == 2);
        EXPECT_EQ(!w->Image3->isHidden(), c.metodo == 3);
        EXPECT_EQ(w->Image3->toolTip(),
                  "Sound power level ratings are calculated in accordance with AMCA Standard 301");
        const frmDettRum& d = soffil::finestra_dettaglio_rumore();
        int piene = 0;
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(r + 1);
            const auto& sp = spettro(s, r);
            const bool dati = sp[8] > 0;
            piene += dati;
            QLabel* nome = w->Label1[static_cast<std::size_t>(15 + r)];
            EXPECT_EQ(nome->text(), dati ? nomi[r] : "");
            EXPECT_EQ(d.nomi[static_cast<std::size_t>(r)]->text(), nome->text());
            EXPECT_EQ(d.nomi[static_cast<std::size_t>(r)]->toolTip(), nome->toolTip());
            EXPECT_EQ(d.unita_pesato[static_cast<std::size_t>(r)]->text(), dati ? "dBA" : "");
            const int k[2] = {8, 9};
            for (int lato = 0; lato < 2; ++lato) {
                const QString t = w->Label2[static_cast<std::size_t>(kValori[r][lato])]->text();
                if (!dati) {
                    EXPECT_EQ(t, "");
                    continue;
                }
                EXPECT_LE(decimali(t), c.decimali) << t.toStdString();
                EXPECT_NEAR(t.toDouble(), sp[static_cast<std::size_t>(k[lato])],
                            0.5 * std::pow(10.0, -c.decimali) + 1e-6);
            }
            for (std::size_t b = 0; b < 10; ++b) {
                const QString t = d.valori[static_cast<std::size_t>(r)][b]->text();
                EXPECT_EQ(t.isEmpty(), !dati) << b;
                if (dati) {
                    EXPECT_NEAR(t.toDouble(), sp[b], 0.5 * std::pow(10.0, -c.decimali) + 1e-6) << b;
                }
            }
        }
        // The library has no inlet in-duct levels; the other three rows are there
        // for a series with a noise archive.
        if (c.metodo != 1) {
            EXPECT_EQ(piene, 3);
        }
        EXPECT_EQ(d.Command1->text(), "Exit");
        EXPECT_EQ(d.windowTitle(), "Sound Power Level");
        EXPECT_EQ(d.Label9[8]->text(), "Total");
        EXPECT_EQ(d.Label19->text(), "Frequency");
    }
}

TEST_F(Rumore, FreeOutletNamesAndRowsWithoutData) {
    seleziona(fixture::kSerieDemo, 3000, 500, true, true);
    auto w = apri(risultato("CBR", "S"));
    EXPECT_EQ(w->Flag_inst, 0);
    EXPECT_EQ(w->Label1[15]->text(), "");
    EXPECT_EQ(w->Label1[16]->text(), "Inlet side External - Lwi");
    EXPECT_EQ(w->Label1[16]->toolTip(), "Inlet side sound power level, external - Lwi");
    EXPECT_EQ(w->Label1[17]->text(), "");
    EXPECT_EQ(w->Label1[18]->text(), "Outlet side Ext. - Lwo");
    // The in-duct rows show no value and no unit in either window.
    for (int k : {13, 14, 19, 21}) EXPECT_EQ(w->Label3[static_cast<std::size_t>(k)]->text(), "") << k;
    for (int k : {15, 16, 21, 23}) EXPECT_EQ(w->Label2[static_cast<std::size_t>(k)]->text(), "") << k;
    EXPECT_EQ(w->Label3[15]->text(), "dB");
    EXPECT_EQ(w->Label3[22]->text(), "dBA");
    const frmDettRum& d = soffil::finestra_dettaglio_rumore();
    for (int r : {0, 2}) {
        EXPECT_EQ(d.unita_bande[static_cast<std::size_t>(r)]->text(), "");
        for (QLabel* l : d.valori[static_cast<std::size_t>(r)]) EXPECT_EQ(l->text(), "");
    }
}

TEST_F(Rumore, AFanWithoutSoundDataShowsNoRow) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    FanRecord r = s.risultati[static_cast<std::size_t>(risultato("DDM", "TW"))];
    r.lw_mandata_tot = r.lw_aspirazione_tot = r.lwa_mandata = r.lwa_aspirazione = 0;
    std::fill(std::begin(r.spettro_mandata), std::end(r.spettro_mandata), 0.0f);
    std::fill(std::begin(r.spettro_aspirazione), std::end(r.spettro_aspirazione), 0.0f);
    s.risultati[0] = r;
    auto w = apri(0);
    EXPECT_EQ(w->noise_type, 1);
    EXPECT_FALSE(w->Image1->isHidden());
    for (const auto& riga : w->dati().rumore) {
        EXPECT_TRUE(riga.nome.isEmpty());
        EXPECT_TRUE(riga.lineare.isEmpty());
        EXPECT_TRUE(riga.unita_lineare.isEmpty());
        for (const QString& v : riga.valori) EXPECT_TRUE(v.isEmpty());
    }
    for (int k : {13, 14, 15, 18, 19, 20, 21, 22}) EXPECT_EQ(w->Label3[static_cast<std::size_t>(k)]->text(), "") << k;
}

TEST_F(Rumore, NoiseDetailHidesOnExitAndOnItsCloseBoxAndKeepsItsValues) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    auto w = apri(risultato("DDM", "S"));
    frmDettRum& d = soffil::finestra_dettaglio_rumore();
    QList<QString> visti;
    script.rispostaModale = [&](QDialog* dialogo) {
        EXPECT_EQ(dialogo, &d);
        visti << d.valori[3][0]->text();
        return 0;
    };
    w->Command1->click();
    EXPECT_EQ(script.dialoghiModali, 1);
    ASSERT_EQ(visti.size(), 1);
    EXPECT_FALSE(visti[0].isEmpty());

    QPointer<frmDettRum> vivo(&d);
    for (int modo = 0; modo < 2; ++modo) {
        d.show();
        if (modo == 0)
            d.Command1->click();
        else
            d.close();
        ASSERT_FALSE(vivo.isNull());
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(d.valori[3][0]->text(), visti[0]);
        EXPECT_EQ(d.nomi[3]->text(), "Outlet side Ext. - Lwom");
    }
    // The data sheet's copy keeps its own spectra whatever the detail window shows.
    d.valori[3][0]->setText("63");
    EXPECT_EQ(w->dati().rumore[3].valori[0], visti[0]);
}

TEST_F(Rumore, ProgramAndLibraryChooseTheSameNoiseArchive) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const FanRecord ht = s.risultati[static_cast<std::size_t>(risultato("CBR", "HT"))];
    const FanRecord st = s.risultati[static_cast<std::size_t>(risultato("CBR", "S"))];

    // An archive folder whose noise files are named in other letter cases.
    fixture::TempFolder cartella;
    const std::filesystem::path demo = std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it";
    const std::filesystem::path nuova = cartella.archive();
    std::filesystem::copy_file(demo / "CBR-HT.DAT", nuova / "CBR-HT.DAT");
    std::filesystem::copy_file(demo / "CBR-HT.nsa", nuova / "cbr-ht.NSA");
    std::filesystem::copy_file(demo / "CBR-HT.nse", nuova / "Cbr-Ht.Nse");
    std::filesystem::copy_file(demo / "CBR-S.DAT", nuova / "cbr-s.dat");
    std::filesystem::copy_file(demo / "CBR-S.nse", nuova / "CBR-S.nSe");
    s.cartella_programma = QString::fromStdString(cartella.path().string());
    s.cartella_archivi = QString::fromStdString(nuova.string());
    ASSERT_TRUE(fixture::cartellaLibreria(s.cartella_programma));
    struct Ripristina {
        ~Ripristina() { (void)fixture::cartellaLibreria(QStringLiteral(SOFFIL_BIN_DIR)); }
    } ripristina;

    struct Caso {
        FanRecord record;
        int metodo;
    };
    const Caso casi[] = {{ht, 3}, {st, 2}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.record.nome.toStdString());
        s.risultati[0] = c.record;
        auto w = apri(0);
        EXPECT_TRUE(script.messaggi.isEmpty()) << script.messaggi.value(0).testo.toStdString();
        EXPECT_EQ(w->noise_type, c.metodo);
        // With a ducted outlet the library puts the fan's own outlet levels in
        // the duct for AMCA 301 data and outside it for BS 848 data.
        const auto& proprio = c.metodo == 3 ? s.rumore_mand_can : s.rumore_mand_est;
        EXPECT_FLOAT_EQ(proprio[8], c.record.lw_mandata_tot);
        EXPECT_FLOAT_EQ(proprio[0], c.record.spettro_mandata[0]);
    }
}

}  // namespace

namespace {

// The rows worked out without a window: a row names itself when its linear
// total is not 0 but shows values only when it is above 0.
TEST(RigheRumore, ANegativeLinearTotalIsNamedButShowsNoValue) {
    soffil::Stato s;
    soffil::carica_testi(2, QStringLiteral("Soffil"), s.testi);
    soffil::nomi_unita(s);
    s.rumore_asp_est.fill(70.25f);
    s.rumore_mand_est.fill(0);
    s.rumore_mand_est[8] = -3;
    soffil::DatiScheda d;
    d.installazione = 0;
    d.decimali_rumore = 1;
    soffil::valori_rumore(s, d);
    soffil::testi_rumore(s, d);
    EXPECT_EQ(d.rumore[1].nome, "Inlet side External - Lwi");
    EXPECT_EQ(d.rumore[1].lineare, "70.2");  // a half goes to the even neighbour
    EXPECT_EQ(d.rumore[3].nome, "Outlet side Ext. - Lwo");
    EXPECT_EQ(d.rumore[3].unita_pesato, "dBA");
    EXPECT_EQ(d.rumore[3].lineare, "");
    EXPECT_EQ(d.rumore[3].valori[0], "");
    EXPECT_EQ(d.rumore[0].nome, "");
    // An outlet kind other than 0 or 2 leaves the names as they were.
    d.installazione = 1;
    d.rumore[1].nome = "kept";
    soffil::testi_rumore(s, d);
    EXPECT_EQ(d.rumore[1].nome, "kept");
}

}  // namespace
