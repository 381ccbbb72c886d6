// The whole road as a user walks it, offscreen, on a copy of the demo
// archive: the first start, a duty point in the selection window, the data
// sheet of the best result with its belt drive, curves and drawing, two
// catalogue fans with accessories put on the list, the offer request, and
// every print kind printed to PDF through the print dialog. Modal dialogs
// come back through the scripted services; each is driven by its buttons.
//
// The road is a fixture: the end-to-end test prints to PDF files, the print
// queue test derives from it and prints through a print system.
//
// With SOFFIL_E2E_OUT naming a folder, the PDFs stay there as kind1.pdf ..
// kind6.pdf.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "EditorGriglia.h"
#include "Global.h"
#include "Libreria.h"
#include "MDIfrm.h"
#include "PdfCheck.h"
#include "Programma.h"
#include "Registrazione.h"
#include "Servizi.h"
#include "Stampante.h"
#include "frmCertificazione.h"
#include "frmConferma.h"
#include "frmDisegno.h"
#include "frmExplore.h"
#include "frmGrafico.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmSelezione.h"
#include "frmSoffil.h"
#include "frmSubset.h"
#include "frmTrasmiss.h"
#include "frmUnitsData.h"
#include "frmUserData.h"
#include "frmVcurves2.h"

namespace soffil {
namespace strada {

namespace fs = std::filesystem;

// The buyer as the first start asks for it: company, name, street, city,
// province, country, postcode, phone, fax, e-mail.
const QString kUtente[10] = {"Fan Buyers Ltd", "Anna Verdi", "Via Roma 12", "Milano",    "MI",
                             "Italy",          "20100",      "02 1234",     "02 1235",   "anna@fanbuyers.example"};
const QString kCliente = QStringLiteral("Road Test Customer");
const QString kNotaScheda = QStringLiteral("Delivery within four weeks");
const QString kNota = QStringLiteral("Stainless steel impeller");

// A control of a window by its name; the test fails when it is missing.
template <typename T>
T* controllo(const QWidget* finestra, const char* nome) {
    T* c = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << finestra->objectName().toStdString() << " has no " << nome;
    return c;
}

// A user's click on an enabled button.
void premi(const QWidget* finestra, const char* nome) {
    auto* b = controllo<QAbstractButton>(finestra, nome);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << finestra->objectName().toStdString() << "." << nome << " is disabled";
    QTest::mouseClick(b, Qt::LeftButton);
}

QString cella(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text() : QString();
}

void clic_cella(QTableWidget* g, int r, int c) {
    g->scrollToItem(g->item(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
}

void clic_nodo(QTreeWidget* albero, QTreeWidgetItem* nodo, Qt::MouseButton pulsante = Qt::LeftButton) {
    ASSERT_NE(nodo, nullptr);
    albero->scrollToItem(nodo);
    // On the label's start: long labels run past the tree's right edge.
    const QRect r = albero->visualItemRect(nodo);
    QTest::mouseClick(albero->viewport(), pulsante, {}, QPoint(r.left() + 8, r.center().y()));
}

// The words of t as one phrase (a fan name is padded to 18 characters).
QString parole(const QString& t) { return t.simplified(); }

class Strada : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        registrati.rispostaModale = [this](QDialog* d) { return dialogo(d); };
        vecchia = QDir::currentPath();
        // The program runs in its folder: the archives beside it, the library
        // of the build.
        fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(), fs::copy_options::recursive);
        const QString programma = QString::fromStdString(cartella.path().string());
        ASSERT_TRUE(QDir::setCurrent(programma));
        Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
        registra_finestre_scheda();
        stato_iniziale(s);
        s.cartella_programma = programma;
        prepara_stampante();
        const QString fuori = qEnvironmentVariable("SOFFIL_E2E_OUT");
        cartella_pdf = fuori.isEmpty() ? programma + QStringLiteral("/pdf") : fuori;
        ASSERT_TRUE(QDir().mkpath(cartella_pdf));
    }
    // Whatever this machine has, the program prints into PDF files and asks
    // for each file's name.
    virtual void prepara_stampante() {
        QPrinter& p = stampante_applicazione();
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::PdfFormat);
    }

    void TearDown() override {
        principale.reset();
        impostaServizi(precedenti);
        QDir::setCurrent(vecchia);
    }

    // ---- modal dialogs ---------------------------------------------------------------------

    // Each modal dialog is shown and driven by the script of its name; it
    // must be closed by then.
    int dialogo(QDialog* d) {
        const QString nome = d->objectName();
        dialoghi << nome;
        const auto copione = copioni.find(nome);
        if (copione == copioni.end()) {
            ADD_FAILURE() << "unexpected dialog " << nome.toStdString() << " (" << d->windowTitle().toStdString()
                          << ")";
            d->reject();
            return d->result();
        }
        d->show();
        QApplication::processEvents();
        copione->second(d);
        if (d->isVisible()) {
            ADD_FAILURE() << nome.toStdString() << " was left open";
            d->reject();
        }
        return d->result();
    }

    // The print dialog: the customer typed, Print pressed, the file named.
    virtual void stampa_dialogo(QDialog* d) {
        const int tipo = s.tipo_stampa;
        EXPECT_TRUE(tipo >= 1 && tipo <= 6) << tipo;
        auto* cliente = controllo<QLineEdit>(d, "Text2_0");
        ASSERT_NE(cliente, nullptr);
        cliente->selectAll();
        QTest::keyClicks(cliente, kCliente);
        // The data sheet alone takes notes.
        auto* note = controllo<QPlainTextEdit>(d, "Text1");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), tipo == 3);
        if (tipo == 3) {
            note->selectAll();
            QTest::keyClicks(note, kNotaScheda);
        }
        premi_stampa(d, tipo);
    }

    // Print pressed in the print dialog d for kind tipo.
    virtual void premi_stampa(QDialog* d, int tipo) {
        registrati.fileSalvataggio = pdf(tipo);
        QFile::remove(pdf(tipo));
        premi(d, "Command1");
        stampati.insert(tipo);
    }

    QString pdf(int tipo) const { return cartella_pdf + QStringLiteral("/kind%1.pdf").arg(tipo); }

    // The document of kind tipo as it came out.
    virtual pdfcheck::Documento documento(int tipo) { return pdfcheck::leggi_pdf(pdf(tipo)); }

    // Presses the window's Print; the PDF of the kind has its orientation,
    // one page (or pagine) and the texts.
    void stampa(QWidget* finestra, const char* pulsante, int tipo, const QStringList& testi, int pagine = 1) {
        SCOPED_TRACE(testing::Message() << "print kind " << tipo);
        premi(finestra, pulsante);
        ASSERT_TRUE(stampati.count(tipo));
        const pdfcheck::Documento doc = documento(tipo);
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        ASSERT_EQ(doc.pagine.size(), static_cast<std::size_t>(pagine));
        const bool orizzontale = tipo == 1 || tipo == 2 || tipo == 4;
        for (const pdfcheck::Pagina& p : doc.pagine) EXPECT_EQ(p.orizzontale(), orizzontale);
        for (const QString& t : testi) {
            bool trovato = false;
            for (std::size_t i = 0; i < doc.pagine.size() && !trovato; ++i)
                trovato = doc.frase(i, parole(t)).has_value();
            EXPECT_TRUE(trovato) << "\"" << t.toStdString() << "\" not printed; the page reads: "
                                 << doc.testi().join(' ').toStdString();
        }
    }

    // ---- the road --------------------------------------------------------------------------

    // The first start: English, the buyer's name, metric units, every fan.
    void avvio() {
        DialoghiAvvio d;
        d.licenza = [] {};
        d.lingua = [this] {
            frmLanguage f(s);
            f.Option1[1]->click();
            f.Command1->click();
        };
        d.utente = [this] {
            frmUserData f(s);
            for (int i = 0; i < 10; ++i) {
                if (i == 2)
                    QTest::keyClicks(f.Text1_indirizzo, kUtente[i]);
                else
                    QTest::keyClicks(f.Text1[static_cast<std::size_t>(i)], kUtente[i]);
            }
            f.Command1->click();
        };
        d.unita = [this] {
            frmUnitsData f(s);
            f.Option1[0]->click();
            f.Command1->click();
        };
        d.subset = [this] {
            frmSubset f(s);
            f.lst_subsets->setCurrentRow(f.lst_subsets->count() - 1);
            f.p_ok->click();
        };
        principale = avvia_programma(s, d);
        ASSERT_NE(principale, nullptr);
        principale->show();
        s.avvio_in_corso = false;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principale.get()));
        EXPECT_EQ(s.lingua, 2);
        EXPECT_GT(s.n_serie, 0);
    }

    // Types into a box of the selection window as a user does: focus in,
    // the keys, focus out.
    void scrivi(frmSelezione* f, int i, const QString& tasti) {
        QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(i)];
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(e, &entra);
        QTest::keyClicks(e, tasti);
        QFocusEvent esce(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &esce);
    }

    // 5000 m3/h at 400 Pa static over every series; the grid's rows are
    // fans that deliver that point.
    void selezione() {
        principale->mnu_Scelta->trigger();
        frmSelezione* f = principale->selezione();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        QTest::mouseClick(f->Press_opt[0], Qt::LeftButton);
        scrivi(f, 0, QStringLiteral("5000"));
        scrivi(f, 1, QStringLiteral("400"));
        EXPECT_DOUBLE_EQ(s.dati_input[0][0], 5000);
        EXPECT_DOUBLE_EQ(s.dati_input[1][0], 400);
        for (int k = 0; k < f->ListSoffil->count(); ++k) {
            if (s.lista_serie(f->serie_in_lista[static_cast<std::size_t>(k + 1)], 0).toInt() != 0) continue;
            QListWidgetItem* voce = f->ListSoffil->item(k);
            f->ListSoffil->scrollToItem(voce);
            QTest::mouseClick(f->ListSoffil->viewport(), Qt::LeftButton, {},
                              f->ListSoffil->visualItemRect(voce).center());
        }
        premi(f, "Command_Start");
        EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
        ASSERT_GE(s.ultimo_risultato, 2);
        ASSERT_EQ(f->Grid1->rowCount(), s.ultimo_risultato + 4);
        for (int r = 2; r <= s.ultimo_risultato + 2; ++r) {
            const int i = f->Grid1->item(r, 0)->data(Qt::UserRole).toInt();
            const FanRecord& v = s.risultati[static_cast<std::size_t>(i)];
            SCOPED_TRACE(cella(f->Grid1, r, 0).toStdString());
            EXPECT_EQ(parole(cella(f->Grid1, r, 0)), parole(v.nome));
            EXPECT_NEAR(v.portata, 5000, 1);
            EXPECT_NEAR(v.pressione_statica, 400, 0.5);
            // Efficiency in per cent and the absorbed power of that point.
            const double eta = cella(f->Grid1, r, 1).toDouble();
            const double kw = cella(f->Grid1, r, 3).toDouble();
            EXPECT_GT(eta, 30);
            EXPECT_LT(eta, 95);
            EXPECT_NEAR(kw, 5000.0 / 3600 * v.pressione_totale / (eta / 100) / 1000 / v.n_ventole, 0.01 * kw + 0.002);
            EXPECT_GT(cella(f->Grid1, r, 4).toDouble(), 100);  // rpm
        }
        // The best fan is highlighted for Details.
        EXPECT_EQ(f->Grid1->currentRow(), 2);
        ventola = s.risultati[static_cast<std::size_t>(f->Grid1->item(2, 0)->data(Qt::UserRole).toInt())];
    }

    // Details: the data sheet of the highlighted fan, with its belt drive,
    // curves and drawing, and its printed page.
    void scheda() {
        copioni[QStringLiteral("frmSoffil")] = [this](QDialog* d) { in_scheda(qobject_cast<frmSoffil*>(d)); };
        copioni[QStringLiteral("frmTrasmiss")] = [this](QDialog* d) { in_trasmissione(qobject_cast<frmTrasmiss*>(d)); };
        copioni[QStringLiteral("frmVcurves2")] = [this](QDialog* d) { in_curve(qobject_cast<frmVcurves2*>(d)); };
        copioni[QStringLiteral("frmDisegno")] = [this](QDialog* d) { in_disegno(qobject_cast<frmDisegno*>(d)); };
        copioni[QStringLiteral("frm_printbox")] = [this](QDialog* d) { stampa_dialogo(d); };
        const int prima = static_cast<int>(dialoghi.size());
        premi(principale->selezione(), "C_soffilatore");
        // Each window over the data sheet printed its page, then the data sheet its own.
        EXPECT_EQ(dialoghi.mid(prima), (QStringList{"frmSoffil", "frmTrasmiss", "frm_printbox", "frmVcurves2",
                                                    "frm_printbox", "frmDisegno", "frm_printbox", "frm_printbox"}));
    }

    void in_scheda(frmSoffil* f) {
        ASSERT_NE(f, nullptr);
        const DatiScheda& d = f->dati();
        EXPECT_EQ(parole(d.nome), parole(ventola.nome));
        EXPECT_TRUE(f->windowTitle().contains(parole(ventola.nome))) << f->windowTitle().toStdString();
        // The duty point as the user typed it.
        EXPECT_NEAR(f->Label2[7]->text().toDouble(), 5000, 1);
        EXPECT_NEAR(f->Label2[2]->text().toDouble(), 400, 1);
        EXPECT_TRUE(d.fuori_limiti.isEmpty());

        // Belt drive with the motor the design chooses, curves, drawing.
        premi(f, "Standard");
        premi(f, "C_curve");
        premi(f, "C_DIsegno");
        stampa(f, "C_stampa", 3,
               {d.nome, f->Label2[7]->text(), d.titolo_punto_lavoro, kCliente, kNotaScheda});
        premi(f, "C_Esci");
    }

    void in_trasmissione(frmTrasmiss* f) {
        ASSERT_NE(f, nullptr);
        // At least one drive, the first one shown.
        EXPECT_GT(f->Trasmis_Grid->rowCount(), frmTrasmiss::kRigheFisse + 1);
        EXPECT_EQ(f->soluzione_scelta, 1);
        const FoglioTrasmissione& foglio = f->foglio();
        EXPECT_TRUE(f->windowTitle().contains(parole(ventola.nome))) << f->windowTitle().toStdString();
        int valori = 0;
        for (const QString& v : foglio.valori) valori += v.trimmed().isEmpty() ? 0 : 1;
        EXPECT_GT(valori, 20);
        stampa(f, "C_stampa", 5, {foglio.titolo, foglio.valori[0], kCliente});
        premi(f, "C_Esci");
    }

    void in_curve(frmVcurves2* f) {
        ASSERT_NE(f, nullptr);
        const CurveVentola& c = f->dati();
        ASSERT_GE(c.riga_lavoro, 2);
        ASSERT_LT(c.riga_lavoro, RIGHE_CURVE);
        // The duty point's row in the table of 20 points.
        const auto& lavoro = c.tabella[static_cast<std::size_t>(c.riga_lavoro)];
        EXPECT_NEAR(lavoro[0].toDouble(), 5000, 5);
        EXPECT_NEAR(lavoro[1].toDouble(), 400, 2);
        EXPECT_EQ(f->Grid1->rowCount(), RIGHE_CURVE);
        EXPECT_EQ(c.giri, QString::number(s.giri_curve));
        stampa(f, "Command2", 4, {c.titolo, c.giri});
        premi(f, "Command3");
    }

    void in_disegno(frmDisegno* f) {
        ASSERT_NE(f, nullptr);
        const DisegnoVentola& d = f->dati();
        EXPECT_NE(d.disegno, nullptr);
        EXPECT_TRUE(d.riga_unita.contains(QStringLiteral("mm"))) << d.riga_unita.toStdString();
        EXPECT_FALSE(d.valori[0].trimmed().isEmpty());
        EXPECT_TRUE(d.titolo.contains(parole(ventola.nome))) << d.titolo.toStdString();
        stampa(f, "Command3", 2, {d.titolo, d.valori[0]});
        premi(f, "Command1");
    }

    // The catalogue: a certified fan's chart printed; two of that fan with
    // both its accessories and three of a second fan marked special, each
    // put on the list through the list window.
    void catalogo() {
        principale->mnu_Catalogo->trigger();
        frmExplore* f = principale->catalogo();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        copioni[QStringLiteral("frmConferma")] = [this](QDialog* d) { in_lista(qobject_cast<frmConferma*>(d)); };
        copioni[QStringLiteral("frmCertificazione")] = [this](QDialog* d) {
            in_certificazione(qobject_cast<frmCertificazione*>(d));
        };
        copioni[QStringLiteral("frmGrafico")] = [this](QDialog* d) { in_grafico(qobject_cast<frmGrafico*>(d)); };

        // Opening a certified series shows its certification first.
        const int prima = static_cast<int>(dialoghi.size());
        for (const char* chiave : {"V1-0-0", "V1-1-0", "V1-1-2"}) clic_nodo(f->tvSoffil, f->nodo(chiave));
        EXPECT_EQ(dialoghi.mid(prima), QStringList{QStringLiteral("frmCertificazione")});
        ASSERT_EQ(cella(f->Grid1, 1, 0), QStringLiteral("CBR 280 S"));
        // Its family chart, printed.
        premi(f, "Command2");
        EXPECT_EQ(dialoghi.mid(prima), (QStringList{"frmCertificazione", "frmGrafico", "frm_printbox"}));
        ASSERT_EQ(f->ListAccessori->topLevelItemCount(), 2);
        accessori = {f->ListAccessori->topLevelItem(0)->text(1), f->ListAccessori->topLevelItem(1)->text(1)};
        lista = {QStringLiteral("2"), true, false};
        premi(f, "Command3");

        for (const char* chiave : {"V3-0-0", "V3-1-0", "V3-1-1"}) clic_nodo(f->tvSoffil, f->nodo(chiave));
        ASSERT_EQ(cella(f->Grid1, 1, 0), QStringLiteral("PLR 400 S"));
        lista = {QStringLiteral("3"), false, true};
        premi(f, "Command3");

        ASSERT_EQ(s.n_selezionati, 2);
        EXPECT_EQ(s.lista_selezionati(1, 0), QStringLiteral("2"));
        EXPECT_EQ(s.lista_selezionati(2, 0), QStringLiteral("3"));
        EXPECT_EQ(s.lista_selezionati(2, 2), QStringLiteral("S"));
        EXPECT_EQ(s.lista_accessori(1, 0, 0).toInt(), 2);
    }

    void in_certificazione(frmCertificazione* f) {
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->testo().trimmed().isEmpty());
        premi(f, "Command1");
    }

    void in_grafico(frmGrafico* f) {
        ASSERT_NE(f, nullptr);
        const DatiGrafico& d = f->dati();
        EXPECT_EQ(parole(d.nome), QStringLiteral("CBR 280 S"));
        EXPECT_FALSE(d.grafico.isNull());
        // The statement wraps on the page: its first words.
        stampa(f, "Command2", 1, {d.titolo, d.dichiarazione.simplified().section(QLatin1Char(' '), 0, 5)});
        premi(f, "Command1");
    }

    struct Lista {
        QString quantita;
        bool con_accessori = false;
        bool speciale = false;
    };

    void in_lista(frmConferma* f) {
        ASSERT_NE(f, nullptr);
        premi(f, "Aggiungi");
        const int riga = s.n_selezionati - 1;
        // The editor is open on the new quantity, all of it selected.
        ASSERT_TRUE(f->txtEdit->aperto());
        QTest::keyClicks(f->txtEdit->editor(), lista.quantita);
        QTest::keyClick(f->txtEdit->editor(), Qt::Key_Return);
        EXPECT_EQ(cella(f->MSFlexGrid1, riga, 1), lista.quantita);
        if (lista.con_accessori) {
            for (int i = 0; i < f->ListView3->topLevelItemCount(); ++i)
                f->ListView3->topLevelItem(i)->setSelected(true);
            premi(f, "Add_acces");
            EXPECT_EQ(f->MSFlexGrid2->rowCount(), 2);
        }
        if (lista.speciale) {
            clic_cella(f->MSFlexGrid1, riga, 2);
            EXPECT_EQ(cella(f->MSFlexGrid1, riga, 2), QStringLiteral("S"));
        }
        premi(f, "Esci");
    }

    // The offer request: the list loaded, an office chosen, a note for the
    // special fan, then printed.
    void ordine() {
        ASSERT_NO_FATAL_FAILURE(compila_ordine());
        frmOrdine* f = principale->ordine();
        const DatiOrdine d = f->dati_ordine();
        // The page heads itself in capitals.
        stampa(f, "Command3", 6,
               {d.titolo.toUpper(), QStringLiteral("CBR 280 S"), QStringLiteral("PLR 400 S"), accessori[0], kNota,
                ufficio, d.compilatore, kUtente[0], d.data});
    }

    // The offer request filled in, ready to print.
    void compila_ordine() {
        principale->mnu_Ordine->trigger();
        frmOrdine* f = principale->ordine();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        premi(f, "Command1");
        // Standard: the fan and its two accessories; special: the other fan.
        ASSERT_EQ(f->MSFlexGrid1->rowCount(), 4);
        EXPECT_EQ(parole(cella(f->MSFlexGrid1, 0, 1)), QStringLiteral("CBR 280 S"));
        EXPECT_EQ(cella(f->MSFlexGrid1, 0, 2), QStringLiteral("2"));
        EXPECT_EQ(cella(f->MSFlexGrid1, 1, 0), accessori[0]);
        ASSERT_EQ(f->MSFlexGrid2->rowCount(), 2);
        EXPECT_EQ(parole(cella(f->MSFlexGrid2, 0, 1)), QStringLiteral("PLR 400 S"));
        EXPECT_EQ(cella(f->MSFlexGrid2, 0, 2), QStringLiteral("3"));

        // Another office: the next one of the list, with the keys.
        const int sede = f->Combo1->currentIndex();
        QTest::keyClick(f->Combo1, Qt::Key_Down);
        EXPECT_EQ(s.sede_scelta, sede + 1);
        ufficio = s.testi.nomi_sedi[sede + 1];
        EXPECT_TRUE(f->TextBox2->toPlainText().startsWith(ufficio));

        clic_cella(f->MSFlexGrid2, 0, 1);
        ASSERT_EQ(f->riga_nota(), 0);
        QTest::keyClicks(f->Text1, kNota);
        const DatiOrdine d = f->dati_ordine();
        EXPECT_EQ(d.note.value(0), kNota);
        EXPECT_EQ(d.compilatore, kUtente[1]);
        EXPECT_TRUE(d.mittente.startsWith(kUtente[0] + QLatin1Char('\n'))) << d.mittente.toStdString();
    }

    fixture::TempFolder cartella;
    Stato& s = stato();
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    QString vecchia;
    QString cartella_pdf;
    std::unique_ptr<MDIfrm> principale;

    std::map<QString, std::function<void(QDialog*)>> copioni;
    QStringList dialoghi;  // every modal dialog, in the order it opened
    std::set<int> stampati;
    FanRecord ventola;     // the fan of the data sheet
    Lista lista;           // what the list window does next
    QStringList accessori; // the codes of the catalogue fan's accessories
    QString ufficio;       // the office chosen in the offer request
};

}  // namespace strada
}  // namespace soffil
