// The print dialog: what Load shows, what Print, Exit and the close box keep
// for each print kind and out-of-limits request, and printing without a
// printer into a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "AppQt.h"
#include "Global.h"
#include "PdfCheck.h"
#include "Servizi.h"
#include "Stampa_testi.h"
#include "Stampante.h"
#include "Suggerimenti.h"
#include "frm_printbox.h"

using namespace soffil;

namespace {

enum class Azione { Stampa, Esci, Chiudi };

class PrintboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        prima_ = impostaServizi(&servizi_);
        carica_testi(2, "Soffil", s.testi);
        s.dati_utente[0] = "ACME Fans";
        s.note_stampa = "user notes";
        s.dati_stampa = {"", "Project", "Ref"};
        // Whatever this machine has, the tests print into PDF files.
        QPrinter& p = stampante_applicazione();
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::PdfFormat);
        // No file chosen yet, as at the program's start: the run remembers
        // the one chosen last, and an earlier case in this process chose one.
        ricorda_file_pdf(QString());
        // One file per test: CTest runs the cases side by side.
        pdf = pdfcheck::pdf_temporaneo(QStringLiteral("printbox_") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        servizi_.fileSalvataggio = pdf;
        // A home of the test's own, with a documents folder, and no folders
        // of the user's settings: the file question proposes a file there.
        casa = QStringLiteral(SOFFIL_TEST_TMP "/printbox-home/") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir(casa).removeRecursively();
        QDir().mkpath(casa + QStringLiteral("/Documents"));
        casa_prima_ = qgetenv("HOME");
        config_prima_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(casa));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa + QStringLiteral("/.config")));
    }
    void TearDown() override {
        impostaServizi(prima_);
        qputenv("HOME", casa_prima_);
        if (config_prima_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_prima_);
    }

    // The page: records the fields it was given and prints one phrase.
    PaginaStampa pagina() {
        return [this](Superficie& sup, const CampiStampa& c) {
            ++stampe;
            campi = c;
            sup.impostaOrientamento(Orientamento::Orizzontale);
            stampa_xy(sup, 20, 30, "Chart page " + c.dati[0]);
        };
    }

    // Opens the dialog for kind; at Load the script records what it shows,
    // edits the project field and acts.
    bool apri(std::int16_t tipo, PaginaStampa p, Azione azione) {
        servizi_.rispostaModale = [this, azione](QDialog* d) {
            auto* box = qobject_cast<frm_printbox*>(d);
            EXPECT_NE(box, nullptr);
            if (!box) return 0;
            note_mostrate = box->Text1->toPlainText();
            note_visibili = !box->Text1->isHidden();
            cliente_mostrato = box->Text2[0]->text();
            etichetta = box->Label1->text();
            box->Text2[1]->setText("Project 2");
            bool chiuso = false;
            QObject::connect(box, &QDialog::finished, box, [&chiuso] { chiuso = true; });
            switch (azione) {
            case Azione::Stampa: box->Command1->click(); break;
            case Azione::Esci: box->Command3->click(); break;
            case Azione::Chiudi:  // the window frame of the shown dialog
                box->show();
                box->close();
                break;
            }
            aperto_dopo = !chiuso;
            if (aperto_dopo) box->Command3->click();  // a dialog left open: the user leaves
            return box->result();
        };
        return apri_stampa(tipo, std::move(p), nullptr, s);
    }

    ServiziRegistrati servizi_;
    Servizi* prima_ = nullptr;
    QByteArray casa_prima_, config_prima_;

public:
    QString casa;
    Stato s;
    QString pdf;
    int stampe = 0;
    CampiStampa campi;
    QString note_mostrate, cliente_mostrato, etichetta;
    bool note_visibili = false;
    bool aperto_dopo = false;
    ServiziRegistrati& servizi() { return servizi_; }
};

}  // namespace

TEST_F(PrintboxTest, StateOverLoadPrintExitAndCloseBox) {
    const QString avviso = "WARNING! OUT OF LIMITS";
    for (std::int16_t tipo = 0; tipo <= 7; ++tipo) {
        for (const bool flag : {false, true}) {
            for (const Azione azione : {Azione::Stampa, Azione::Esci, Azione::Chiudi}) {
                SCOPED_TRACE(testing::Message() << "kind " << tipo << ", warning " << flag << ", action "
                                                << static_cast<int>(azione));
                s.note_stampa = "user notes";
                s.dati_stampa = {"", "Project", "Ref"};
                s.avviso_fuori_limiti = flag;
                stampe = 0;
                servizi().messaggi.clear();
                QFile::remove(pdf);
                const bool stampabile = tipo >= 1 && tipo <= 6;
                const bool con_avviso = tipo == 3 && flag;

                const bool stampato = apri(tipo, pagina(), azione);

                // Load
                EXPECT_EQ(note_mostrate, con_avviso ? avviso : QString("user notes"));
                EXPECT_EQ(note_visibili, tipo == 3);
                EXPECT_EQ(cliente_mostrato, "ACME Fans");
                EXPECT_FALSE(s.avviso_fuori_limiti);  // the dialog took the request
                EXPECT_EQ(s.tipo_stampa, tipo);
                // Print prints the kinds that have a page; Exit and the close box never do.
                const bool atteso = azione == Azione::Stampa && stampabile;
                EXPECT_EQ(stampato, atteso);
                EXPECT_EQ(stampe, atteso ? 1 : 0);
                EXPECT_EQ(QFile::exists(pdf), atteso);
                EXPECT_TRUE(servizi().messaggi.isEmpty());
                // The notes: Print stores what the box holds; Exit and the close box keep the user's.
                EXPECT_EQ(s.note_stampa, azione == Azione::Stampa && con_avviso ? avviso : QString("user notes"));
                // The fields: Print and Exit store them; the close box does not (Load filled the customer).
                EXPECT_EQ(s.dati_stampa[0], "ACME Fans");
                EXPECT_EQ(s.dati_stampa[1], azione == Azione::Chiudi ? QString("Project") : QString("Project 2"));
                EXPECT_EQ(s.dati_stampa[2], "Ref");
            }
        }
    }
}

TEST_F(PrintboxTest, ThePageReadsTheFieldsAsTheUserLeftThemAndPrintsIntoTheChosenPdf) {
    ASSERT_TRUE(apri(1, pagina(), Azione::Stampa));
    EXPECT_EQ(campi.etichette, (std::array<QString, 3>{"Customer", "Project", "Reference"}));
    EXPECT_EQ(campi.dati, (std::array<QString, 3>{"ACME Fans", "Project 2", "Ref"}));
    EXPECT_EQ(campi.titolo_note, "Notes");
    EXPECT_EQ(etichetta, "Printer:  PDF file");
    const pdfcheck::Documento doc = pdfcheck::leggi_pdf(pdf);
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(doc.pagine[0].orizzontale());
    EXPECT_TRUE(doc.frase(0, "Chart page ACME Fans"));
    // With no printer and no file chosen yet, the question proposes one in the documents folder.
    EXPECT_EQ(servizi().fileProposti, QStringList{casa + QStringLiteral("/Documents/Soffil.pdf")});
}

// A PDF file chosen in Printer Setup is what the file question proposes, not
// where every print goes: each print asks for its file, proposing the one
// chosen last; a cancelled question writes nothing and reports nothing as
// printed; a file that was not chosen again keeps its document. A file that
// could not be written is said and never proposed: the next print proposes
// the one printed last.
TEST_F(PrintboxTest, EveryPrintToAFileAsksForItsFileProposingTheLastOne) {
    const QString c = QStringLiteral(SOFFIL_TEST_TMP) + QStringLiteral("/printbox-files");
    QDir(c).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(c));
    const QString scheda = c + QStringLiteral("/datasheet.pdf");
    const QString disegno = c + QStringLiteral("/drawing.pdf");
    // As Qt's printer dialog leaves the printer after "Print to File".
    stampante_applicazione().setOutputFileName(scheda);
    struct Passo {
        const char* nome;
        std::int16_t tipo;
        QString risposta;  // the answer to the file question; empty: cancelled
        QString proposta;  // what the question proposes
        bool scritto = true;  // the answer can be written
    };
    const QString senza_cartella = c + QStringLiteral("/nofolder/page.pdf");
    const Passo passi[] = {
        {"the file of Printer Setup is proposed and taken", 3, scheda, scheda},
        {"the next print asks again with it; another file is taken", 2, disegno, scheda},
        {"the question cancelled", 1, "", disegno},
        {"the next print proposes the file chosen last", 4, disegno, disegno},
        {"a file in no folder is taken", 5, senza_cartella, disegno, false},
        {"the next print proposes the file printed last", 6, scheda, disegno},
        {"another file in no folder is taken", 1, senza_cartella, scheda, false},
        {"the question after it, cancelled, proposed the file printed last", 2, "", scheda},
    };
    QMap<QString, QString> contiene;  // file -> the phrase of the print it holds
    for (int i = 0; i < int(std::size(passi)); ++i) {
        const Passo& p = passi[i];
        SCOPED_TRACE(p.nome);
        servizi().fileProposti.clear();
        servizi().messaggi.clear();
        servizi().fileSalvataggio = p.risposta;
        const QString frase = QStringLiteral("Print number %1").arg(i + 1);
        const bool stampato =
            apri(p.tipo, [frase](Superficie& sup, const CampiStampa&) { stampa_xy(sup, 20, 30, frase); },
                 Azione::Stampa);
        EXPECT_EQ(servizi().fileProposti, QStringList{p.proposta});
        EXPECT_EQ(stampato, !p.risposta.isEmpty() && p.scritto);
        // Cancelled: no message, and the dialog stays for another try; not
        // written: the message names the file, and the dialog stays.
        ASSERT_EQ(servizi().messaggi.size(), p.scritto ? 0 : 1);
        if (!p.scritto) {
            EXPECT_TRUE(servizi().messaggi[0].testo.contains(QStringLiteral("page.pdf")))
                << servizi().messaggi[0].testo.toStdString();
        }
        EXPECT_EQ(aperto_dopo, p.risposta.isEmpty() || !p.scritto);
        if (stampato) contiene[p.risposta] = frase;
        // Every file holds the print it was chosen for, and nothing else lies in the folder.
        QStringList nomi;
        for (const QString& f : contiene.keys()) nomi << QFileInfo(f).fileName();
        EXPECT_EQ(QDir(c).entryList(QDir::Files | QDir::Hidden, QDir::Name), nomi);
        for (auto f = contiene.cbegin(); f != contiene.cend(); ++f) {
            const pdfcheck::Documento doc = pdfcheck::leggi_pdf(f.key());
            ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
            EXPECT_TRUE(doc.frase(0, f.value())) << f.key().toStdString();
        }
    }
}

TEST_F(PrintboxTest, AnEmptiedCustomerComesBackAsTheUsersCompany) {
    servizi().rispostaModale = [](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        box->Text2[0]->clear();
        box->Command3->click();
        return box->result();
    };
    apri_stampa(2, pagina(), nullptr, s);
    EXPECT_EQ(s.dati_stampa[0], "");
    apri(2, pagina(), Azione::Esci);
    EXPECT_EQ(cliente_mostrato, "ACME Fans");
}

TEST_F(PrintboxTest, ExitKeepsNotesTheUserWroteOverTheWarning) {
    s.avviso_fuori_limiti = true;
    servizi().rispostaModale = [](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        box->Text1->setPlainText("checked with the customer");
        box->Command3->click();
        return box->result();
    };
    apri_stampa(3, pagina(), nullptr, s);
    EXPECT_EQ(s.note_stampa, "checked with the customer");
}

struct CasoNonStampato {
    const char* nome;
    bool con_pagina;
    QString file;  // the answer to the file question
    bool messaggio;
    QString nel_messaggio;
    bool resta_aperto;
};

TEST_F(PrintboxTest, NothingPrintedIsNeverASuccess) {
    const CasoNonStampato casi[] = {
        {"a kind without its page says so and closes", false, pdf, true, "cannot be printed yet", false},
        {"a file that cannot be written: message naming it, dialog stays", true, "/nonexistent-folder/x/out.pdf", true,
         "out.pdf", true},
        {"the file question cancelled: silently stays", true, "", false, "", true},
    };
    for (const CasoNonStampato& c : casi) {
        SCOPED_TRACE(c.nome);
        servizi().messaggi.clear();
        servizi().fileSalvataggio = c.file;
        s.note_stampa = "user notes";
        s.dati_stampa = {"", "Project", "Ref"};
        stampe = 0;
        QFile::remove(pdf);
        const bool stampato = apri(4, c.con_pagina ? pagina() : PaginaStampa{}, Azione::Stampa);
        EXPECT_FALSE(stampato);
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_EQ(servizi().messaggi.size(), c.messaggio ? 1 : 0);
        if (c.messaggio) {
            EXPECT_TRUE(servizi().messaggi[0].testo.contains(c.nel_messaggio))
                << servizi().messaggi[0].testo.toStdString();
        }
        EXPECT_EQ(aperto_dopo, c.resta_aperto);
        // The fields survive: stored by Print when it closed, by the Exit that followed when it stayed.
        EXPECT_EQ(s.dati_stampa[1], "Project 2");
        EXPECT_EQ(s.note_stampa, "user notes");
    }
}

// Printer Setup only chooses the printer: its button says so, in the
// language in force, and a cancelled choice reports nothing chosen. Run in a
// child process: Qt's print-dialog support leaves a clean-up that fails when
// a test's application ends among the static objects, not when the program's
// does.
// A PDF file named with 255 bytes (here in one word, which no line can
// break): the box opens inside its screen, its label shows the printer's
// caption and the name's start and end with what is left out marked, and
// the whole name in its tooltip; given another width, the label fits the
// name to it afresh, and shows a short name whole.
TEST_F(PrintboxTest, ALongFileNameShowsShortenedInTheMiddleWholeInItsTooltip) {
    const QString nome = QStringLiteral("OffertaVentilatoriWM").repeated(13).left(251) + QStringLiteral(".pdf");
    stampante_applicazione().setOutputFileName(QDir(casa).filePath(nome));
    s.tipo_stampa = 1;
    frm_printbox box(pagina(), s);
    box.show();
    const QRect schermo = box.screen()->availableGeometry();
    EXPECT_LE(box.frameGeometry().width(), schermo.width());
    QLabel* l = box.Label1;
    const QString intero = QStringLiteral("Printer:  PDF file ") + nome;
    for (const int larghezza : {0, 400, 250, 120, 3000}) {
        SCOPED_TRACE(larghezza);
        if (larghezza > 0) l->resize(larghezza, l->height());
        const QString mostrato = l->text();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(mostrato), l->contentsRect().width());
        if (mostrato == intero) {
            EXPECT_TRUE(l->toolTip().isEmpty());
            continue;
        }
        EXPECT_TRUE(mostrato.contains(QChar(0x2026))) << mostrato.toStdString();
        EXPECT_TRUE(mostrato.startsWith(intero.left(3))) << mostrato.toStdString();
        EXPECT_TRUE(mostrato.endsWith(QStringLiteral(".pdf"))) << mostrato.toStdString();
        EXPECT_EQ(l->toolTip(), intero);
    }
    EXPECT_EQ(l->text(), intero);
}

// The printer's name in its tooltip, where the label cannot show it whole:
// wherever the pointer rests on the label, the tooltip lies inside the
// screen and shows the whole name (a PDF file's name of 255 bytes, of wide
// letters too, in a word no line can break).
TEST_F(PrintboxTest, ThePrintersTooltipLiesInsideTheScreenWithTheWholeName) {
    suggerimenti_nello_schermo();
    const struct {
        const char* caso;
        QString nome;
    } casi[] = {
        {"a name of 255 bytes", QStringLiteral("OffertaVentilatoriWM").repeated(13).left(251) + QStringLiteral(".pdf")},
        {"a name of 255 bytes of wide letters", QString(251, QLatin1Char('W')) + QStringLiteral(".pdf")},
        {"a name of 255 bytes of two-byte letters", QString(125, QChar(0x00C6)) + QStringLiteral("W.pdf")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(c.nome.toUtf8().size(), 255);
        stampante_applicazione().setOutputFileName(QDir(casa).filePath(c.nome));
        s.tipo_stampa = 1;
        frm_printbox box(pagina(), s);
        box.show();
        QLabel* l = box.Label1;
        const QString intero = l->toolTip();
        ASSERT_TRUE(intero.endsWith(c.nome)) << intero.toStdString();
        const QRect schermo = box.screen()->availableGeometry();
        for (const int x : {1, l->width() / 2, l->width() - 2}) {
            SCOPED_TRACE(x);
            const QPoint dove(x, l->height() / 2);
            QHelpEvent aiuto(QEvent::ToolTip, dove, l->mapToGlobal(dove));
            QApplication::sendEvent(l, &aiuto);
            QLabel* mostrato = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) mostrato = qobject_cast<QLabel*>(w);
            ASSERT_NE(mostrato, nullptr);
            const QRect dove_sta = mostrato->geometry();
            EXPECT_TRUE(schermo.contains(dove_sta)) << dove_sta.x() << "," << dove_sta.y() << " " << dove_sta.width()
                                                    << "x" << dove_sta.height() << " on " << schermo.width() << "x"
                                                    << schermo.height();
            // What it reads, its lines one after the other.
            QTextDocument letto;
            if (Qt::mightBeRichText(mostrato->text()))
                letto.setHtml(mostrato->text());
            else
                letto.setPlainText(mostrato->text());
            EXPECT_EQ(letto.toPlainText().remove(QLatin1Char('\n')).replace(QChar(0x00A0), QLatin1Char(' ')), intero);
            mostrato->hide();
        }
    }
}

TEST_F(PrintboxTest, PrinterSetupButtonChoosesThePrinter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto prova = [this] {
        for (const int lingua : {1, 2, 3, 4, 5}) {
            carica_testi(lingua, "Soffil", stato().testi);
            QStringList pulsanti;
            servizi_.rispostaModale = [&pulsanti](QDialog* d) {
                for (QDialogButtonBox* b : d->findChildren<QDialogButtonBox*>())
                    if (QPushButton* ok = b->button(QDialogButtonBox::Ok)) pulsanti << ok->text();
                return 0;
            };
            const QString atteso = stato().testi.testi_opzioni_stampa[8];
            if (scegli_stampante(nullptr) || pulsanti != QStringList{atteso} || atteso.isEmpty() ||
                atteso.contains(QStringLiteral("Print"))) {
                std::fprintf(stderr, "language %d: button %s\n", lingua, qPrintable(pulsanti.join('|')));
                std::_Exit(1);
            }
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(prova(), ::testing::ExitedWithCode(0), "");
}

// Printer Setup's "Print to File" and the first print's file question
// propose the same file: Soffil.pdf in the user's documents folder, or in
// the home folder when there is none; then the file chosen last. In a child
// process, as above.
TEST_F(PrintboxTest, PrinterSetupAndTheFirstPrintProposeTheSameFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* nome;
        std::function<void(const QString& casa)> prepara;
        const char* proposta;  // under the home folder
    };
    const Caso casi[] = {
        {"the documents folder", [](const QString&) {}, "/Documents/Soffil.pdf"},
        {"the documents folder the user's settings name",
         [](const QString& c) {
             QDir().mkpath(c + QStringLiteral("/.config"));
             QDir().mkpath(c + QStringLiteral("/Dokumente"));
             QFile f(c + QStringLiteral("/.config/user-dirs.dirs"));
             if (f.open(QIODevice::WriteOnly)) f.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
         },
         "/Dokumente/Soffil.pdf"},
        {"no documents folder", [](const QString& c) { QDir(c + QStringLiteral("/Documents")).removeRecursively(); },
         "/Soffil.pdf"},
        {"a file in place of the documents folder",
         [](const QString& c) {
             QDir(c + QStringLiteral("/Documents")).removeRecursively();
             QFile f(c + QStringLiteral("/Documents"));
             if (f.open(QIODevice::WriteOnly)) f.write("x");
         },
         "/Soffil.pdf"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto prova = [this, &caso] {
            const auto fallisce = [](const QString& perche) {
                std::fprintf(stderr, "%s\n", qPrintable(perche));
                std::_Exit(1);
            };
            caso.prepara(casa);
            // What "Print to File" holds when Printer Setup opens; the user cancels.
            const auto proposta_setup = [this] {
                QString campo;
                servizi().rispostaModale = [&campo](QDialog* d) {
                    if (auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"))) campo = file->text();
                    return 0;
                };
                scegli_stampante(nullptr);
                return campo;
            };
            const QString attesa = casa + QLatin1String(caso.proposta);
            if (const QString p = proposta_setup(); p != attesa) fallisce("Printer Setup proposes " + p);
            const QString scelto = casa + QStringLiteral("/chosen.pdf");
            servizi().fileSalvataggio = scelto;
            if (!apri(2, pagina(), Azione::Stampa)) fallisce("not printed");
            if (servizi().fileProposti != QStringList{attesa})
                fallisce("the print proposes " + servizi().fileProposti.join('|'));
            if (const QString p = proposta_setup(); p != scelto) fallisce("then Printer Setup proposes " + p);
            std::_Exit(0);
        };
        EXPECT_EXIT(prova(), ::testing::ExitedWithCode(0), "");
    }
}
