// Certification seals and statements: the table over codes for the data
// sheet, its statement window and the catalogue chart; codes 0 to 7 on both
// outlets through the windows and the pages; the data sheets of certified
// demo fans; the certification window's text file by language, with the
// custom-language fallback and the files that are missing, blank padded,
// empty or named outside the archive folder.
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <set>

#include "ArchiveFixture.h"
#include "Certificazione.h"
#include "Numeri.h"
#include "SchedaFixture.h"
#include "Sigilli.h"
#include "Stampa_scheda.h"
#include "frmCertificazione.h"
#include "frmDisegno.h"
#include "frmGrafico.h"
#include "frmSoffil_info.h"
#include "frmVcurves2.h"

namespace {

using soffil::Certificazione;

struct CasoCodice {
    float codice;            // tipo_amca as the archive stores it
    int sigillo;             // data sheet and statement window
    int scheda_canalizzata;  // testi_scheda of the short statement, ducted outlet (-1 none)
    int info_canalizzata;    // testi_scheda of the full statement, ducted outlet
};

TEST(Certificazione, SealAndStatementOverCodesAndOutlets) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Codes of 6 and above show what code 1 shows: the air-performance seal
    // and statements. Halves go to the even code (4.5 is 4, 5.5 is 6).
    const CasoCodice casi[] = {
        {-2, -1, -1, -1},  {-1, -1, -1, -1}, {0, -1, -1, -1},   {1, 0, 39, 41},  {2, 1, 47, 49},
        {3, 1, 69, 53},    {4, 3, 65, 63},   {5, 3, 65, 67},    {6, 0, 39, 41},  {7, 0, 39, 41},
        {4.5f, 3, 65, 63}, {5.5f, 0, 39, 41}, {nan, -1, -1, -1}, {300, 0, 39, 41},
    };
    for (const CasoCodice& c : casi) {
        SCOPED_TRACE(c.codice);
        const std::int16_t codice = soffil::codice_certificazione(c.codice);
        for (const bool canalizzata : {true, false}) {
            const int libera = canalizzata ? 0 : 1;
            const Certificazione scheda = soffil::certificazione_scheda(codice, canalizzata);
            const Certificazione info = soffil::certificazione_info(codice, canalizzata);
            EXPECT_EQ(scheda.sigillo, c.sigillo);
            EXPECT_EQ(info.sigillo, c.sigillo);
            EXPECT_EQ(scheda.testo, c.sigillo < 0 ? -1 : c.scheda_canalizzata + libera);
            EXPECT_EQ(info.testo, c.sigillo < 0 ? -1 : c.info_canalizzata + libera);
        }
    }
}

TEST(Certificazione, CatalogueChartAndSeriesSeals) {
    const std::pair<double, Certificazione> grafico[] = {
        {5, {3, 11}}, {4, {3, 10}}, {3, {1, 9}}, {2, {1, 8}}, {1, {0, 5}},        {0, {}},
        {-3, {}},     {6, {}},      {4.5, {}},   {5.5, {}},   {std::nan(""), {}},
    };
    for (const auto& [codice, atteso] : grafico) {
        const Certificazione c = soffil::certificazione_grafico(codice);
        EXPECT_EQ(c.sigillo, atteso.sigillo) << codice;
        EXPECT_EQ(c.testo, atteso.testo) << codice;
    }
    // A series code stands for its absolute value; 0 and codes beyond 5 show no seal.
    const std::pair<int, int> serie[] = {{1, 0},  {-1, 0}, {2, 1},  {-3, 1}, {4, 3},
                                         {-5, 3}, {0, -1}, {6, -1}, {8, -1}, {-6, -1}};
    for (const auto& [codice, sigillo] : serie)
        EXPECT_EQ(soffil::sigillo_serie(static_cast<std::int16_t>(codice)), sigillo) << codice;
}

TEST(Certificazione, SealPicturesDifferAndFitTheirBox) {
    fixture::appQt();
    QImage precedente;
    for (int i = 0; i < soffil::N_SIGILLI; ++i) {
        const QImage img = soffil::immagine_sigillo(i, QSize(130, 204));
        ASSERT_FALSE(img.isNull());
        EXPECT_NE(img, precedente) << i;
        // Drawn inside the box: the border pixels stay white.
        EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(129, 203), QColor(Qt::white));
        precedente = img;
    }
    // The FEG seals are green, the others blue.
    const auto colore = [](int i) { return soffil::immagine_sigillo(i, QSize(130, 204)).pixelColor(65, 6); };
    EXPECT_GT(colore(0).blue(), colore(0).green());
    EXPECT_GT(colore(3).green(), colore(3).blue());
    EXPECT_TRUE(soffil::immagine_sigillo(4, QSize(10, 10)).isNull());
    EXPECT_TRUE(soffil::immagine_sigillo(-1, QSize(10, 10)).isNull());
}

// ---- the data sheet of certified demo fans ----------------------------------------------------

using Scheda = fixture::Scheda;

TEST_F(Scheda, CertifiedFansShowTheirSealStatementAndMoreInfo) {
    // Fans of the demo archive by their certification code.
    const std::pair<const char*, int> ventole[] = {{"CBR 500 S", 1},  {"CBR 500 HT", 2}, {"DDM 10-10 T", 3},
                                                   {"PLR 400 S", 4},  {"DDM 9-9 TW", 5}, {"CBR 400 S", 0},
                                                   {"CBR 400 HT", -3}};
    std::set<int> codici_provati;
    for (const bool libera : {false, true}) {
        seleziona(fixture::kSerieDemo, 3000, 500, true, libera);
        for (const auto& [nome, codice] : ventole) {
            SCOPED_TRACE(std::string(nome) + (libera ? " free" : " ducted"));
            const int indice = fixture::indice_risultato(s, nome);
            if (indice < 0) continue;  // not selected at this duty point
            script.messaggi.clear();
            auto w = apri(indice);
            codici_provati.insert(codice);
            const Certificazione atteso = soffil::certificazione_scheda(static_cast<std::int16_t>(codice), !libera);
            EXPECT_EQ(w->flag, codice);
            EXPECT_EQ(w->dati().sigillo, atteso.sigillo);
            EXPECT_EQ(fixture::sigillo_visibile(w->Immagine_1), atteso.sigillo);
            EXPECT_EQ(w->C_info->isHidden(), !atteso.certificata());
            EXPECT_EQ(w->Testo->isHidden(), !atteso.certificata());
            if (!atteso.certificata()) {
                EXPECT_TRUE(w->dati().dichiarazione.isEmpty());
                continue;
            }
            EXPECT_EQ(s.codice_amca_scheda, codice);
            EXPECT_EQ(w->dati().dichiarazione, s.testi.testi_scheda[atteso.testo]);
            EXPECT_TRUE(w->Testo->toPlainText().startsWith("The AMCA Certified Ratings Seal applies to"));

            // More Info: the large seal and the full statement of the same code and outlet.
            const Certificazione info = soffil::certificazione_info(static_cast<std::int16_t>(codice), !libera);
            int aperte = 0;
            script.rispostaModale = [&](QDialog* d) {
                auto* f = qobject_cast<soffil::frmSoffil_info*>(d);
                EXPECT_TRUE(f);
                if (!f) return 0;
                ++aperte;
                EXPECT_EQ(f->sigillo(), info.sigillo);
                EXPECT_EQ(fixture::sigillo_visibile(f->Immagine_1), info.sigillo);
                EXPECT_EQ(f->Testo->toPlainText(), QString(s.testi.testi_scheda[info.testo]).replace("\r\n", "\n"));
                EXPECT_EQ(f->Bottone_1->text(), "Exit");
                EXPECT_TRUE(f->windowTitle().isEmpty());
                return 1;
            };
            w->C_info->click();
            EXPECT_EQ(aperte, 1);
            script.rispostaModale = nullptr;
        }
    }
    // The duty point selects fans of every kind of code.
    EXPECT_EQ(codici_provati.size(), std::size(ventole));
}

// Codes 0 to 7 as a fan's archive gives them, on both outlets: the data sheet
// (seal, short statement, More Info), its statement window, the printed data
// sheet and the curves page (statements for 1 to 5 only) and the catalogue
// chart with its page (seal and statement for 1 to 5 only). The fan's record
// is rewritten in a copy of the demo archive.
TEST_F(Scheda, CodesZeroToSevenOnBothOutletsInEveryWindowAndPage) {
    fixture::TempFolder copia;
    const std::filesystem::path archivio = copia.archive();
    for (const auto& f : std::filesystem::directory_iterator(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it"))
        if (f.is_regular_file()) std::filesystem::copy_file(f.path(), archivio / f.path().filename());
    const QString nome = QStringLiteral("CBR 400 S");
    const auto scrivi_codice = [&](std::int32_t n_record, float codice) {
        QFile dat(QString::fromStdString((archivio / "CBR-S.DAT").string()));
        ASSERT_TRUE(dat.open(QIODevice::ReadWrite));
        ASSERT_TRUE(dat.seek(qint64(n_record - 1) * qint64(sizeof(ArchivioRecord)) +
                             qint64(offsetof(ArchivioRecord, parametri_archivio)) + 73 * 4));
        ASSERT_EQ(dat.write(reinterpret_cast<const char*>(&codice), 4), 4);
    };

    // By code: the data sheet's seal, its short and full statements
    // (testi_scheda, ducted outlet), the printed statement (testi_curve,
    // ducted outlet) and the catalogue chart's seal; -1 none.
    struct Atteso {
        int sigillo, breve, piena, stampata, sigillo_grafico;
    };
    const Atteso attesi[8] = {
        {-1, -1, -1, -1, -1}, {0, 39, 41, 10, 0}, {1, 47, 49, 12, 1}, {1, 69, 53, 15, 1},
        {3, 65, 63, 17, 3},   {3, 65, 67, 19, 3}, {0, 39, 41, -1, -1}, {0, 39, 41, -1, -1},
    };
    const QString demo = s.cartella_archivi;
    for (const bool libera : {false, true}) {
        s.cartella_archivi = demo;
        seleziona({"CBR-S"}, 3000, 500, true, libera);
        s.vista_selezione.uscita_libera = libera;
        const int indice = fixture::indice_risultato(s, nome);
        ASSERT_GE(indice, 0);
        const std::int32_t n_record = s.risultati[static_cast<std::size_t>(indice)].n_record;
        ASSERT_GT(n_record, 0);
        s.cartella_archivi = QString::fromStdString(archivio.string());
        for (int codice = 0; codice <= 7; ++codice) {
            SCOPED_TRACE(testing::Message() << "code " << codice << (libera ? " free" : " ducted"));
            scrivi_codice(n_record, static_cast<float>(codice));
            const Atteso& a = attesi[codice];
            const int k = libera ? 1 : 0;  // the free-outlet text follows the ducted one
            const int sigillo = a.sigillo;
            const int breve = a.breve < 0 ? -1 : a.breve + k;
            const int piena = a.piena < 0 ? -1 : a.piena + k;
            auto w = apri(indice);
            EXPECT_EQ(w->flag, codice);
            EXPECT_EQ(fixture::sigillo_visibile(w->Immagine_1), sigillo);
            EXPECT_EQ(w->dati().sigillo, sigillo);
            EXPECT_EQ(w->C_info->isHidden(), codice < 1);
            EXPECT_EQ(w->Testo->isHidden(), codice < 1);
            EXPECT_EQ(w->dati().dichiarazione, breve < 0 ? QString() : s.testi.testi_scheda[breve]);
            if (codice >= 1) {
                int aperte = 0;
                script.rispostaModale = [&](QDialog* d) {
                    auto* f = qobject_cast<soffil::frmSoffil_info*>(d);
                    if (!f) return 0;
                    ++aperte;
                    EXPECT_EQ(fixture::sigillo_visibile(f->Immagine_1), sigillo);
                    EXPECT_EQ(f->Testo->toPlainText(), QString(s.testi.testi_scheda[piena]).replace("\r\n", "\n"));
                    return 1;
                };
                w->C_info->click();
                EXPECT_EQ(aperte, 1);
                script.rispostaModale = nullptr;
            }

            // The printed data sheet and the curves page: a statement for 1 to 5 only.
            const QString attesa = a.stampata < 0 ? QString() : s.testi.testi_curve[a.stampata + k];
            const soffil::DisegnoVentola disegno = soffil::carica_disegno(s, false);
            EXPECT_EQ(soffil::pagina_scheda(s, w->dati(), disegno, s.record_dat, QString()).certificazione, attesa);
            carica_curve_scheda(w->record());
            {
                soffil::frmVcurves2 curve(s, soffil::DaScheda{w->noise_dec, 0});
                curve.Form_Load();
                EXPECT_EQ(curve.dati().nota, attesa);
            }
            w.reset();

            // The catalogue chart and its page: seal and statement for 1 to 5 only.
            ASSERT_TRUE(scegli_ventola(nome));
            s.catalogo_amca(s.indice_gamma, s.indice_serie, s.indice_ventola) = codice;
            soffil::frmGrafico grafico(s);
            const int sigillo_grafico = a.sigillo_grafico;
            EXPECT_EQ(fixture::sigillo_visibile(grafico.Immagine_1), sigillo_grafico);
            EXPECT_EQ(grafico.Etichetta_1->isHidden(), sigillo_grafico < 0);
            EXPECT_EQ(grafico.dati().sigillo, sigillo_grafico);
            EXPECT_EQ(grafico.dati().dichiarazione_visibile, sigillo_grafico >= 0);
            EXPECT_EQ(grafico.dati().dichiarazione.isEmpty(), sigillo_grafico < 0);
        }
    }
    s.cartella_archivi = demo;
}

// ---- the certification window --------------------------------------------------------------------

TEST_F(Scheda, CertificationTextInEachLanguageAndTheCustomFallback) {
    ASSERT_TRUE(scegli_ventola("CBR 400 HT"));
    s.codice_amca_modello = -2;
    const std::pair<int, const char*> lingue[] = {
        {1, "bestätigt"}, {2, "certifies that"}, {3, "certifica que"}, {4, "certifie que"}, {5, "certifica che"}};
    for (const auto& [lingua, parola] : lingue) {
        s.lingua = static_cast<std::int16_t>(lingua);
        soffil::frmCertificazione f(s);
        EXPECT_TRUE(f.testo().startsWith("Orvesta Morsland S.p.A.")) << lingua;
        EXPECT_TRUE(f.testo().contains(QString::fromUtf8(parola))) << lingua;
        EXPECT_TRUE(f.testo().endsWith("\r\n"));
        EXPECT_EQ(f.windowTitle(), "CBR-HT");
        EXPECT_EQ(f.Command1->text(), s.testi.testi_scheda[35]);
        EXPECT_EQ(f.sigillo(), 1);
        EXPECT_EQ(fixture::sigillo_visibile(f.Immagine_1), 1);
    }
    // The custom language has no file of its own: the English one while its
    // language file is present, otherwise the missing-file text.
    s.lingua = 6;
    s.lingua_custom_presente = true;
    EXPECT_TRUE(soffil::testo_certificazione(s, s.indice_gamma).contains("certifies that"));
    s.lingua_custom_presente = false;
    EXPECT_EQ(soffil::testo_certificazione(s, s.indice_gamma), "File txt not found.");
}

TEST_F(Scheda, CertificationFilesMissingPaddedEmptyOrNamedOutsideTheFolder) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const auto scrivi = [&](const QString& nome, const QByteArray& byte) {
        QFile f(cartella.path() + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
    };
    scrivi("TST_C_ENU.txt", "   first line  \r\n\tsecond\rthird\n  caf\xe9 \r\n");
    scrivi("VUOTA_C_ENU.txt", "");
    scrivi("SECRET_C_ENU.txt", "outside\r\n");
    QDir(cartella.path()).mkdir("arch");
    s.cartella_archivi = cartella.path() + "/arch";
    s.lingua = 2;
    s.indice_gamma = 1;
    s.indice_serie = 1;
    const std::pair<QString, QString> casi[] = {
        // The archive folder is arch/: TST lies beside it, found only through "..".
        {"../TST", "File txt not found."},
        {"..", "File txt not found."},
        {"MISSING", "File txt not found."},
    };
    for (const auto& [gamma, atteso] : casi) {
        s.catalogo(1, 0, 0) = gamma;
        EXPECT_EQ(soffil::testo_certificazione(s, 1), atteso) << gamma.toStdString();
    }
    s.cartella_archivi = cartella.path();
    s.catalogo(1, 0, 0) = QStringLiteral("  tst ");  // trimmed, and found ignoring case
    EXPECT_EQ(soffil::testo_certificazione(s, 1), QString::fromUtf8("first line\r\nsecond\r\nthird\r\ncafé\r\n"));
    s.catalogo(1, 0, 0) = QStringLiteral("VUOTA");
    EXPECT_EQ(soffil::testo_certificazione(s, 1), "");
    // A link to a FIFO (which would block the window for ever) or out of the
    // folder is no certification text.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cartella.path() + "/arch/fifo").constData(), 0600), 0);
    QFile::link(cartella.path() + "/arch/fifo", cartella.path() + "/FIFO_C_ENU.txt");
    QFile::link(cartella.path() + "/arch/../SECRET_C_ENU.txt", cartella.path() + "/arch/OUT_C_ENU.txt");
    for (const char* gamma : {"FIFO", "OUT"}) {
        s.catalogo(1, 0, 0) = QString::fromLatin1(gamma);
        s.cartella_archivi = cartella.path() + (QLatin1String(gamma) == QLatin1String("OUT") ? "/arch" : "");
        EXPECT_EQ(soffil::testo_certificazione(s, 1), "File txt not found.") << gamma;
    }
    s.cartella_archivi = cartella.path();
    // No range chosen: nothing to read.
    EXPECT_EQ(soffil::testo_certificazione(s, 0), "File txt not found.");

    // A code outside the defined ones shows the text without any seal.
    s.catalogo(1, 0, 0) = QStringLiteral("TST");
    for (const int codice : {8, 0}) {
        s.codice_amca_modello = static_cast<std::int16_t>(codice);
        soffil::frmCertificazione f(s);
        EXPECT_EQ(fixture::sigillo_visibile(f.Immagine_1), -1) << codice;
        EXPECT_TRUE(f.Text1->toPlainText().startsWith("first line\nsecond"));
    }
}

}  // namespace
