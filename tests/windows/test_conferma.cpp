// The list window in its two modes: adding the catalogue fan and its
// accessories, duplicates and limits, removals with the flash, special
// marks, and what Done writes back compared with the window box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "AppQt.h"
#include "Finestre.h"
#include "LettoreSchermo.h"
#include "EditorGriglia.h"
#include "Global.h"
#include "ListaSelezionati.h"
#include "RegolaNumerica.h"
#include "Servizi.h"
#include "Testi.h"
#include "frmConferma.h"

namespace soffil {
namespace {

QList<Accessorio> accessori_catalogo() {
    return {{"Inlet guard", "IG-1", "2"}, {"Damper", "DM-1", "1"}, {"Feet", "FT-1", "4"}};
}

class Conferma : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        s.separatore_decimale = '.';
        carica_testi(2, QStringLiteral("Soffil"), s.testi);
        for (int k = 1; k <= 3; ++k) s.catalogo(1, 1, k) = QStringLiteral("FAN %1,C%1").arg(k);
        s.catalogo(1, 1, 0) = QStringLiteral("SERIES");
        scegli(1);
    }
    void TearDown() override {
        f.reset();
        impostaServizi(precedenti);
    }
    void scegli(int ventola) {
        s.indice_gamma = 1;
        s.indice_serie = 1;
        s.indice_ventola = static_cast<std::int16_t>(ventola);
    }
    frmConferma& apri(bool da_ordine = false) {
        f.reset();
        s.modifica_da_ordine = da_ordine;
        f = std::make_unique<frmConferma>(s, da_ordine ? QList<Accessorio>{} : accessori_catalogo());
        f->show();
        return *f;
    }
    // Adds catalogue fans 1..n through the window, one showing each.
    void aggiungi(int n) {
        for (int k = 1; k <= n; ++k) {
            scegli(k);
            apri().Aggiungi_Click();
            f->Esci_Click();
        }
        scegli(1);
    }
    QString cella(QTableWidget* g, int r, int c) {
        QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    }
    void digita(QTableWidget* g, EditorGriglia* e, int r, const char* testo) {
        g->setCurrentCell(r, 1);
        g->setFocus();
        e->apri(testo[0]);
        ASSERT_TRUE(e->aperto());
        e->editor()->setText(QString::fromLatin1(testo));
        e->conferma();
    }
    void scegli_accessori(std::initializer_list<int> righe) {
        f->ListView3->clearSelection();
        for (int r : righe) f->ListView3->topLevelItem(r)->setSelected(true);
    }
    bool accessori_abilitati() const {
        return f->ListView3->isEnabled() && f->MSFlexGrid2->isEnabled() && f->Add_acces->isEnabled() &&
               f->Rem_acces->isEnabled();
    }
    bool accessori_disabilitati() const {
        return !f->ListView3->isEnabled() && !f->MSFlexGrid2->isEnabled() && !f->Add_acces->isEnabled() &&
               !f->Rem_acces->isEnabled();
    }

    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    std::unique_ptr<Stato> p = std::make_unique<Stato>();
    Stato& s = *p;
    std::unique_ptr<frmConferma> f;
};

TEST_F(Conferma, CatalogueModeAddsTheCatalogueFan) {
    frmConferma& w = apri();
    EXPECT_EQ(w.windowTitle(), "Fan Selection");
    EXPECT_EQ(w.Label6->text(), " FAN 1");
    EXPECT_EQ(w.Label3->text(), " FAN 1");
    EXPECT_TRUE(w.Aggiungi->isEnabled());
    EXPECT_EQ(w.Aggiungi->toolTip(), "Add >");
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 0), "");
    ASSERT_EQ(w.ListView3->topLevelItemCount(), 3);
    EXPECT_EQ(w.ListView3->topLevelItem(0)->text(0), "Inlet guard");
    EXPECT_EQ(w.ListView3->topLevelItem(0)->text(1), "2");
    EXPECT_TRUE(accessori_disabilitati());

    w.Aggiungi_Click();
    EXPECT_EQ(s.n_selezionati, 1);
    EXPECT_EQ(s.lista_selezionati(1, 1), "FAN 1,C1");
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 0), "FAN 1");
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 1), "1");
    EXPECT_EQ(w.selezionato_corrente(), 1);
    EXPECT_TRUE(accessori_abilitati());
    // The editor is open on the new "1", all selected for overtyping.
    ASSERT_TRUE(w.txtEdit->aperto());
    EXPECT_EQ(w.txtEdit->cella().row(), 0);
    EXPECT_EQ(w.txtEdit->cella().column(), 1);
    EXPECT_EQ(w.txtEdit->editor()->selectedText(), "1");
    // The name cell of the fan shown below stands out.
    EXPECT_EQ(w.MSFlexGrid1->item(0, 0)->background().color(), QColor(0, 0, 255));
}

TEST_F(Conferma, DuplicateFanAndFullListAreRefusedWithAMessage) {
    aggiungi(1);
    apri().Aggiungi_Click();
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo, "This fan has been already selected");
    EXPECT_EQ(registrati.messaggi[0].titolo, "WARNING!");
    EXPECT_EQ(s.n_selezionati, 1);
    EXPECT_EQ(f->MSFlexGrid1->rowCount(), 1);

    for (int k = 2; k <= 50; ++k) aggiungi_ventola(s, QStringLiteral("OTHER %1,X").arg(k), {});
    scegli(2);
    apri().Aggiungi_Click();
    ASSERT_EQ(registrati.messaggi.size(), 2);
    EXPECT_EQ(registrati.messaggi[1].testo, s.testi.testi_conferma[11]);
    EXPECT_EQ(s.n_selezionati, 50);
    EXPECT_EQ(f->MSFlexGrid1->rowCount(), 50);
}

TEST_F(Conferma, BlankRowsOpenNoEditor) {
    frmConferma& w = apri();
    w.MSFlexGrid1->setCurrentCell(0, 1);
    w.MSFlexGrid1->setFocus();
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_5);
    EXPECT_FALSE(w.txtEdit->aperto());
    w.Aggiungi_Click();
    w.txtEdit->conferma();
    w.MSFlexGrid2->setCurrentCell(0, 1);
    w.TxtEdit1->apri('5');
    EXPECT_FALSE(w.TxtEdit1->aperto());
    w.MSFlexGrid1->setCurrentCell(0, 1);
    w.txtEdit->apri('5');
    EXPECT_TRUE(w.txtEdit->aperto());
}

TEST_F(Conferma, OnlyAFanNodeCanBeAdded) {
    scegli(0);  // the series node: its cell has no comma
    frmConferma& w = apri();
    EXPECT_FALSE(w.Aggiungi->isEnabled());
    w.Aggiungi_Click();
    EXPECT_EQ(s.n_selezionati, 0);
    EXPECT_TRUE(registrati.messaggi.isEmpty());
}

TEST_F(Conferma, OrderModeEditsTheListOnly) {
    aggiungi(2);
    aggiungi_accessorio(s, 2, 3, 1);
    frmConferma& w = apri(true);
    EXPECT_FALSE(w.Aggiungi->isEnabled());
    EXPECT_EQ(w.Label6->text(), " ");
    EXPECT_EQ(w.Label3->text(), "");
    EXPECT_EQ(w.ListView3->topLevelItemCount(), 0);
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_TRUE(accessori_disabilitati());
    // The first click on a fan's name shows its accessories and enables them.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    w.MSFlexGrid1_Click(1, 0);
    EXPECT_EQ(w.selezionato_corrente(), 2);
    EXPECT_EQ(w.Label3->text(), " FAN 2");
    EXPECT_EQ(w.ListView3->topLevelItemCount(), 3);
    EXPECT_EQ(cella(w.MSFlexGrid2, 0, 0), "Feet");
    EXPECT_EQ(cella(w.MSFlexGrid2, 0, 1), "4");
    EXPECT_TRUE(accessori_abilitati());
}

TEST_F(Conferma, AccessoryQuantityIsNumberPerFanTimesFanQuantity) {
    frmConferma& w = apri();
    w.Aggiungi_Click();
    digita(w.MSFlexGrid1, w.txtEdit, 0, "3");
    scegli_accessori({0, 1});
    w.Add_acces_Click();
    EXPECT_EQ(s.lista_accessori(1, 0, 0), "2");
    EXPECT_EQ(s.lista_accessori(1, 1, 1), "6");
    EXPECT_EQ(s.lista_accessori(1, 2, 1), "3");
    EXPECT_EQ(cella(w.MSFlexGrid2, 1, 0), "Damper");
    EXPECT_EQ(cella(w.MSFlexGrid2, 1, 1), "3");
    // The editor opens on the last added accessory's quantity.
    ASSERT_TRUE(w.TxtEdit1->aperto());
    EXPECT_EQ(w.TxtEdit1->cella().row(), 1);
    w.TxtEdit1->annulla();
    // A later change of the fan's quantity leaves them as they are.
    digita(w.MSFlexGrid1, w.txtEdit, 0, "5");
    EXPECT_EQ(cella(w.MSFlexGrid2, 0, 1), "6");
    // Duplicates: one message each, the others are added.
    scegli_accessori({0, 1, 2});
    w.Add_acces_Click();
    EXPECT_EQ(registrati.messaggi.size(), 2);
    EXPECT_EQ(registrati.messaggi[0].testo, "This accessory has been already selected");
    EXPECT_EQ(s.lista_accessori(1, 0, 0), "3");
    EXPECT_EQ(s.lista_accessori(1, 3, 1), "20");  // 4 per fan x 5
}

TEST_F(Conferma, EditedAccessoriesAreWrittenBackBeforeEveryReload) {
    aggiungi(3);
    for (int i = 1; i <= 3; ++i) aggiungi_accessorio(s, i, 1, 1);
    frmConferma& w = apri(true);
    w.MSFlexGrid1->setCurrentCell(0, 0);
    w.MSFlexGrid1_Click(0, 0);
    ASSERT_EQ(w.selezionato_corrente(), 1);
    digita(w.MSFlexGrid2, w.TxtEdit1, 0, "7");
    w.MSFlexGrid2->setCurrentCell(0, 2);
    w.MSFlexGrid2_Click(0, 2);
    // Another fan's name: fan 1's changes go into the list first.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(w.selezionato_corrente(), 2);
    EXPECT_EQ(s.lista_accessori(1, 1, 1), "7");
    EXPECT_EQ(s.lista_accessori(1, 1, 2), "S");
    // Back again: the changed quantity shows.
    w.MSFlexGrid1->setCurrentCell(0, 0);
    EXPECT_EQ(cella(w.MSFlexGrid2, 0, 1), "7");

    // Before a removal shifts the fans.
    w.MSFlexGrid1->setCurrentCell(2, 0);
    digita(w.MSFlexGrid2, w.TxtEdit1, 0, "9");
    w.MSFlexGrid1->setCurrentCell(1, 0);  // fan 2 removed; fan 3 was shown, then fan 2
    digita(w.MSFlexGrid2, w.TxtEdit1, 0, "8");
    w.Togli_Click();
    EXPECT_EQ(s.n_selezionati, 2);
    EXPECT_EQ(s.lista_selezionati(2, 1), "FAN 3,C3");
    EXPECT_EQ(s.lista_accessori(2, 1, 1), "9");

    // Before an addition.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    digita(w.MSFlexGrid2, w.TxtEdit1, 0, "4");
    scegli(2);
    frmConferma w2(s, accessori_catalogo());
    w2.MSFlexGrid1->setCurrentCell(1, 0);
    w2.MSFlexGrid1_Click(1, 0);
    digita(w2.MSFlexGrid2, w2.TxtEdit1, 0, "11");
    w2.Aggiungi_Click();
    EXPECT_EQ(s.lista_accessori(2, 1, 1), "11");
}

TEST_F(Conferma, RemovingFansAndAccessories) {
    aggiungi(3);
    aggiungi_accessorio(s, 3, 1, 1);
    frmConferma& w = apri(true);
    w.MSFlexGrid1->setCurrentCell(1, 1);
    w.Togli_Click();
    EXPECT_EQ(w.stato_lampeggio(), 1);
    EXPECT_FALSE(w.Image3->isHidden());
    EXPECT_TRUE(w.Image1->isHidden());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 200);
    w.Timer1_Timer();
    EXPECT_EQ(w.stato_lampeggio(), 0);
    EXPECT_TRUE(w.Image3->isHidden());
    EXPECT_FALSE(w.Image1->isHidden());
    EXPECT_FALSE(w.Timer1->isActive());
    // Fan 3 moved up with its accessory; fan 1 is current.
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(cella(w.MSFlexGrid1, 1, 0), "FAN 3");
    EXPECT_EQ(s.lista_accessori(2, 1, 0), "Inlet guard,IG-1,2");
    EXPECT_EQ(w.selezionato_corrente(), 1);
    EXPECT_EQ(w.MSFlexGrid1->currentRow(), 0);
    EXPECT_EQ(w.MSFlexGrid1->currentColumn(), 0);

    // Accessory removal with its own flash.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    w.MSFlexGrid1_Click(1, 0);
    w.MSFlexGrid2->setCurrentCell(0, 0);
    w.Rem_acces_Click();
    EXPECT_EQ(w.stato_lampeggio(), 2);
    EXPECT_FALSE(w.Image4->isHidden());
    EXPECT_EQ(s.lista_accessori(2, 0, 0), "0");
    EXPECT_EQ(w.MSFlexGrid2->rowCount(), 1);
    w.Rem_acces_Click();  // an empty accessory grid: nothing
    EXPECT_EQ(s.lista_accessori(2, 0, 0), "0");
}

TEST_F(Conferma, RemovingTheLastFanEmptiesTheWindow) {
    frmConferma& w = apri();
    w.Aggiungi_Click();
    w.Togli_Click();
    EXPECT_EQ(s.n_selezionati, 0);
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cella(w.MSFlexGrid1, 0, c), "") << c;
    EXPECT_EQ(w.selezionato_corrente(), 0);
    // The catalogue fan's accessories are back, once.
    EXPECT_EQ(w.ListView3->topLevelItemCount(), 3);
    // Nothing can be stored under fan 0.
    EXPECT_TRUE(accessori_disabilitati());
    scegli_accessori({0});
    w.Add_acces_Click();
    EXPECT_TRUE(s.lista_accessori(0, 1, 0).isEmpty());
    w.Togli_Click();  // an empty list: nothing
    EXPECT_EQ(w.stato_lampeggio(), 1);
    // Adding again works as from the start.
    w.Aggiungi_Click();
    EXPECT_EQ(s.n_selezionati, 1);
    EXPECT_TRUE(accessori_abilitati());
}

TEST_F(Conferma, SpecialMarkTogglesByClickAndEnter) {
    aggiungi(1);
    frmConferma& w = apri();
    w.MSFlexGrid1->setCurrentCell(0, 2);
    w.MSFlexGrid1_Click(0, 2);
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 2), "S");
    w.MSFlexGrid1_Click(0, 2);
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 2), "");
    w.MSFlexGrid1->setFocus();
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 2), "S");
    // The grid only: the list takes it at Done.
    EXPECT_EQ(s.lista_selezionati(1, 2), "");
    w.Esci_Click();
    EXPECT_EQ(s.lista_selezionati(1, 2), "S");
}

TEST_F(Conferma, DoneWritesBackAndTheWindowBoxDoesNot) {
    aggiungi(2);
    aggiungi_accessorio(s, 1, 1, 1);
    struct Caso {
        const char* nome;
        bool fatto;
        const char* quantita;
        const char* marca;
        const char* accessorio;
    };
    const Caso casi[] = {{"window box", false, "1", "", "2"}, {"Done", true, "4", "S", "5"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        frmConferma& w = apri(true);
        w.MSFlexGrid1->setCurrentCell(0, 0);
        w.MSFlexGrid1_Click(0, 0);
        digita(w.MSFlexGrid2, w.TxtEdit1, 0, "5");
        digita(w.MSFlexGrid1, w.txtEdit, 1, "4");
        w.MSFlexGrid1->setCurrentCell(1, 2);
        w.MSFlexGrid1_Click(1, 2);
        // An editor still open when the window ends.
        w.MSFlexGrid1->setCurrentCell(0, 1);
        w.txtEdit->apri('8');
        if (c.fatto)
            w.Esci_Click();
        else
            w.close();
        EXPECT_EQ(s.lista_selezionati(2, 0), c.quantita);
        EXPECT_EQ(s.lista_selezionati(2, 2), c.marca);
        EXPECT_EQ(s.lista_accessori(1, 1, 1), c.accessorio);
        EXPECT_EQ(s.lista_selezionati(1, 0), c.fatto ? "8" : "1");
    }
}

// Esc has no closing role in the list window: with no cell editor open it
// leaves the window up and what was typed in place; with an editor open it
// drops that edit only.
TEST_F(Conferma, EscNeverClosesTheWindow) {
    aggiungi(2);
    aggiungi_accessorio(s, 1, 1, 1);
    for (const bool da_ordine : {false, true}) {
        frmConferma& w = apri(da_ordine);
        w.MSFlexGrid1->setCurrentCell(0, 0);
        w.MSFlexGrid1_Click(0, 0);
        digita(w.MSFlexGrid1, w.txtEdit, 1, "7");
        digita(w.MSFlexGrid2, w.TxtEdit1, 0, "9");
        w.MSFlexGrid1->setCurrentCell(1, 2);
        w.MSFlexGrid1_Click(1, 2);
        struct Caso {
            const char* nome;
            QWidget* dove;
        } casi[] = {{"fan grid", w.MSFlexGrid1}, {"accessory grid", w.MSFlexGrid2}, {"Done", w.Esci},
                    {"accessory list", w.ListView3}, {"window", &w}};
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            QTest::keyClick(c.dove, Qt::Key_Escape);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.result(), QDialog::Rejected);  // nothing ended it
        }
        // An open editor: Esc drops the edit, the window stays.
        w.MSFlexGrid1->setCurrentCell(0, 1);
        w.MSFlexGrid1->setFocus();
        w.txtEdit->apri('5');
        ASSERT_TRUE(w.txtEdit->aperto());
        QTest::keyClick(w.txtEdit->editor(), Qt::Key_Escape);
        EXPECT_FALSE(w.txtEdit->aperto());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(cella(w.MSFlexGrid1, 0, 1), "1");
        // Everything typed is still there for Done.
        w.Esci_Click();
        EXPECT_EQ(s.lista_selezionati(2, 0), "7");
        EXPECT_EQ(s.lista_selezionati(2, 2), "S");
        EXPECT_EQ(s.lista_accessori(1, 1, 1), "9");
        // The next showing starts from the list as Done left it.
        s.lista_selezionati(2, 0) = QStringLiteral("1");
        s.lista_selezionati(2, 2).clear();
        s.lista_accessori(1, 1, 1) = QStringLiteral("1");
    }
}

// Quantities are decimals (digits and the locale's separator) up to 999999
// where they are typed, by the numeric rule of every input box, whatever put
// the text in: out of that form the cell keeps its quantity and the message
// of every box names the column, in the window's language (no beep alone);
// within it every accessory's quantity (number per fan x fan quantity) stays
// a plain number and every product with a quantity above 0, however small,
// reaches the offer request.
TEST_F(Conferma, TypedQuantitiesAreDecimalsAndEveryProductStaysListed) {
    struct Caso {
        const char* digitato;
        const char* cella;  // the fan's quantity afterwards
        RifiutoNumero perche;
        bool rifiutato;
        char separatore = '.';
    };
    const RifiutoNumero no = RifiutoNumero::non_numero;
    const Caso casi[] = {
        {"999999", "999999", no, false},
        {"1000000", "1", RifiutoNumero::troppo_grande, true},
        {"999999.5", "1", RifiutoNumero::troppo_grande, true},
        {"1e16", "1", no, true},
        {"0.001", "0.001", no, false},
        {"0.00000001", "0.00000001", no, false},
        {"0", "0", no, false},
        {"2.5", "2.5", no, false},
        {"12345.678", "12345.678", no, false},
        {"99999999999999999999", "1", RifiutoNumero::troppo_grande, true},
        {"0.000000001", "1", RifiutoNumero::troppo_lungo, true},
        {"", "0", no, false},
        {".", "0", no, false},
        {"2,5", "2,5", no, false, ','},
        {"0,5", "0,5", no, false, ','},
        {"2.5", "1", no, true, ','},
        {"999999,5", "1", RifiutoNumero::troppo_grande, true, ','},
    };
    // English, then German and Italian, which write the decimal comma.
    for (int lingua : {2, 1, 5}) {
        carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::to_string(lingua) + " " + c.digitato + " with '" + c.separatore + "'");
            f.reset();
            while (s.n_selezionati > 0) togli_ventola(s, 1);
            s.separatore_decimale = c.separatore;
            registrati.segnali = 0;
            frmConferma& w = apri();
            w.Aggiungi_Click();
            w.txtEdit->annulla();
            w.MSFlexGrid1->setCurrentCell(0, 1);
            w.MSFlexGrid1->setFocus();
            w.txtEdit->apri(32);
            ASSERT_TRUE(w.txtEdit->aperto());
            registrati.messaggi.clear();
            w.txtEdit->editor()->setText(QString::fromLatin1(c.digitato));
            w.txtEdit->conferma();
            QCoreApplication::processEvents();
            EXPECT_EQ(cella(w.MSFlexGrid1, 0, 1), c.cella);
            EXPECT_EQ(registrati.segnali, 0);
            if (c.rifiutato) {
                ASSERT_EQ(registrati.messaggi.size(), 1);
                const CampoRifiutato campo{s.testi.testi_conferma[9], QString::fromLatin1(c.digitato), c.perche,
                                           forma_quantita(c.separatore)};
                EXPECT_EQ(registrati.messaggi[0].testo, testo_rifiuti(s.testi, {campo}));
                EXPECT_TRUE(registrati.messaggi[0].testo.contains(s.testi.testi_conferma[9] + QStringLiteral(": ")));
            } else {
                EXPECT_TRUE(registrati.messaggi.isEmpty());
            }
            // All three accessories (2, 1 and 4 per fan) at the fan's quantity.
            scegli_accessori({0, 1, 2});
            w.Add_acces_Click();
            w.TxtEdit1->annulla();
            w.Esci_Click();
            EXPECT_EQ(s.lista_selezionati(1, 0), c.cella);
            const double q = leggi_quantita(QString::fromLatin1(c.cella), c.separatore).value();
            const ProdottiOrdine prodotti = prodotti_ordine(s);
            EXPECT_EQ(prodotti.standard.size(), q > 0 ? 4 : 0);
            for (int j = 1; j <= 3; ++j) {
                const QString testo = s.lista_accessori(1, j, 1);
                ASSERT_TRUE(leggi_quantita(testo, c.separatore)) << testo.toStdString();
                const double per_ventola = numero_accessorio(s.lista_accessori(1, j, 0)).toDouble();
                EXPECT_NEAR(leggi_quantita(testo, c.separatore).value(), q * per_ventola, q * per_ventola * 1e-12);
            }
        }
    }
}

// A screen reader that read the fan grid is told of each part of it that
// goes when a fan is removed or added (rows go or come, and the parts of the
// grid with them): it never holds a part that is gone without a word.
TEST_F(Conferma, AScreenReaderIsToldOfEveryPartOfTheGridThatGoes) {
    prepara_applicazione();
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    aggiungi(2);
    const struct {
        const char* nome;
        bool da_ordine;
        std::function<void(frmConferma&)> fai;
    } casi[] = {
        {"a fan removed", true,
         [](frmConferma& w) {
             w.MSFlexGrid1->setCurrentCell(1, 1);
             QTest::mouseClick(w.Togli, Qt::LeftButton);
         }},
        {"a fan added", false, [](frmConferma& w) { QTest::mouseClick(w.Aggiungi, Qt::LeftButton); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scegli(3);
        frmConferma& w = apri(c.da_ordine);
        const int righe = w.MSFlexGrid1->rowCount();
        lettore.leggi(QAccessible::queryAccessibleInterface(w.MSFlexGrid1));
        c.fai(w);
        QApplication::processEvents();
        EXPECT_NE(w.MSFlexGrid1->rowCount(), righe) << "no row came or went";
        EXPECT_EQ(lettore.morte_taciute(), 0) << "parts the reader read are gone and it was never told";
        w.Esci_Click();
    }
}

}  // namespace
}  // namespace soffil
