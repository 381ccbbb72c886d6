// Certification seals and statements: the table over codes for the data
// sheet, its statement window and the catalogue chart; the data sheets of
// certified demo fans; the certification window's text file by language,
// with the custom-language fallback and the files that are missing, blank
// padded, empty or named outside the archive folder.
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <set>

#include "Certificazione.h"
#include "Numeri.h"
#include "SchedaFixture.h"
#include "Sigilli.h"
#include "frmCertificazione.h"
#include "frmSoffil_info.h"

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
    // Codes of 6 and above are no defined certification: no seal, as below 1.
    // Halves go to the even code (4.5 is 4, 5.5 is 6).
    const CasoCodice casi[] = {
        {-2, -1, -1, -1},  {-1, -1, -1, -1},   {0, -1, -1, -1},   {1, 0, 39, 41},  {2, 1, 47, 49},
        {3, 1, 69, 53},    {4, 3, 65, 63},     {5, 3, 65, 67},    {6, -1, -1, -1}, {7, -1, -1, -1},
        {4.5f, 3, 65, 63}, {5.5f, -1, -1, -1}, {nan, -1, -1, -1},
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
    const std::pair<const char*, int> ventole[] = {{"CBR 500 S", 1},  {"CBR 355 S", 2}, {"CBR 450 S", 3},
                                                   {"PLR 400 S", 4},  {"CBR 560 S", 5}, {"CBR 400 S", 0},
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
