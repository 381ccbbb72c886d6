// The offer-request window: load, branch office and settings, sender block,
// grids rebuilt from the list, notes kept with their products, Modify and
// Modify Sender through the services, the language change and the snapshot
// that the printed offer request reads.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAction>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "AppQt.h"
#include "CasellaLimitata.h"
#include "EditorGriglia.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "ListaSelezionati.h"
#include "Notifiche.h"
#include "Servizi.h"
#include "Testi.h"
#include "frmConferma.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmUserData.h"
#include "Stampante.h"
#include "frm_printbox.h"
#include "../print/PdfCheck.h"

namespace soffil {
namespace {

// Fixture for the offer-request window. Each test gets a fresh Stato on the heap, a temporary
// program folder that receives any settings the window writes, and the recording services in
// registrati in place of the registered ones. The tests answer modal dialogs through
// registrati.rispostaModale and inspect the results.
class Ordine : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        // The previous services are kept so that TearDown can put them back; every service call
        // the window makes during the test reaches registrati.
        precedenti = impostaServizi(&registrati);
        ASSERT_TRUE(cartella.isValid());
        s.cartella_programma = cartella.path();
        s.separatore_decimale = '.';
        s.lingua = 2;
        // With language 2 loaded, the tests expect the English captions, such as "Offer Request"
        // and "Actual Quantity".
        carica_testi(2, QStringLiteral("Soffil"), s.testi);
        // Ten user fields. The sender block uses fields 0 and 2 to 9 as company, address, city,
        // province, country, postcode, phone, fax and e-mail, so the expected text is "Acme
        // Air\nItaly - 20100 Milano (MI) \n...". Field 1 is shown only as the compiler's name.
        s.dati_utente = {"Acme Air", "Maria Rossi", "Via Roma 12", "Milano", "MI", "Italy", "20100", "02 1", "02 2", "m@acme.example"};
    }
    void TearDown() override {
        // The window goes first, undoing SetUp in reverse order, so it never outlives the services
        // it was built with.
        f.reset();
        impostaServizi(precedenti);
    }
    // Each call builds a new window on the same Stato, and the new one replaces any earlier
    // window. The loop tests rely on this to start every case afresh while keeping what they put
    // into s.
    frmOrdine& apri() {
        f = std::make_unique<frmOrdine>(s);
        f->show();
        return *f;
    }
    // Fan i of the list: quantity, cell, mark, then its accessories (cell, quantity, mark).
    void ventola(const char* quantita, const char* cella, const char* marca,
                 std::vector<std::array<const char*, 3>> acc = {}) {
        // The count is raised before use, so list rows are numbered from 1. Slot 0 of the
        // accessory table holds the accessory count as text. For two accessories,
        // lista_accessori(i, 0, 0) is "2", and the accessories sit at slots 1 and 2, each with
        // cell, quantity and mark.
        const int i = ++s.n_selezionati;
        s.lista_selezionati(i, 0) = quantita;
        s.lista_selezionati(i, 1) = cella;
        s.lista_selezionati(i, 2) = marca;
        s.lista_accessori(i, 0, 0) = QString::number(acc.size());
        for (std::size_t j = 0; j < acc.size(); ++j)
            for (int k = 0; k <= 2; ++k)
                s.lista_accessori(i, static_cast<int>(j) + 1, k) = acc[j][static_cast<std::size_t>(k)];
    }
    // A cell with no item reads as an empty string, which is how the blank last row of each grid
    // compares.
    static QString cella(const QTableWidget* g, int r, int c) {
        const QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    }
    // Covers every row, including the blank last one, so expected columns end in "".
    static QStringList colonna(const QTableWidget* g, int c) {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r) l << cella(g, r, c);
        return l;
    }
    // Enters special row r and types a note there.
    void nota(int r, const char* testo) {
        // Column 1 of the special grid. The assertion fails the test at once if r is not a product
        // row: the blank last row gives riga_nota() == -1.
        f->MSFlexGrid2->setCurrentCell(r, 1);
        ASSERT_EQ(f->riga_nota(), r);
        f->Text1->setPlainText(QString::fromUtf8(testo));
    }
    QString nota_di(int r) {
        // Parking on (-1, -1) first makes the move to r a real change of current cell even when r
        // is already current. The window then stores the box's text and shows the note it holds
        // for r.
        f->MSFlexGrid2->setCurrentCell(-1, -1);
        f->MSFlexGrid2->setCurrentCell(r, 0);
        return f->Text1->toPlainText();
    }
    void scrivi_data(QTableWidget* g, EditorGriglia* e, int r, int c, const char* testo) {
        // Whatever text apri puts in the editor is replaced by setText before conferma writes it
        // to the cell.
        g->setCurrentCell(r, c);
        e->apri(32);
        ASSERT_TRUE(e->aperto());
        e->editor()->setText(QString::fromUtf8(testo));
        e->conferma();
    }

    QTemporaryDir cartella;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    // The state lives on the heap and is reached through the reference s. Every window and helper
    // works on this one object.
    std::unique_ptr<Stato> p = std::make_unique<Stato>();
    Stato& s = *p;
    std::unique_ptr<frmOrdine> f;
};

TEST_F(Ordine, LoadShowsOfficeSenderDateAndEmptyGrids) {
    // Index 3 of the 12 offices, so that the combo's choice, the receiver block and the saved
    // setting can be told apart from the default 0.
    s.sede_scelta = 3;
    frmOrdine& w = apri();
    EXPECT_EQ(w.windowTitle(), "Offer Request");
    EXPECT_EQ(w.Combo1->count(), 12);
    EXPECT_EQ(w.Combo1->currentIndex(), 3);
    // The receiver block is the office name, a newline and the office address, with any CRLF in
    // the texts turned into LF.
    EXPECT_EQ(w.TextBox2->toPlainText(),
              QString(s.testi.nomi_sedi[3] + "\n" + s.testi.indirizzi_sedi[3]).replace("\r\n", "\n"));
    EXPECT_EQ(w.TextBox3->toPlainText(),
              "Acme Air\nItaly - 20100 Milano (MI) \nVia Roma 12\nTel. 02 1 - Fax 02 2\nE-mail: m@acme.example\n");
    EXPECT_TRUE(w.TextBox2->isReadOnly());
    EXPECT_TRUE(w.TextBox3->isReadOnly());
    EXPECT_EQ(w.Compilatore->text(), "Maria Rossi");
    // The limits are kept by the rule of every limited box (a beep for a key
    // past them), not by the box's own silent limit.
    ASSERT_NE(regola_casella(w.Compilatore), nullptr);
    ASSERT_NE(regola_casella(w.Data), nullptr);
    EXPECT_EQ(regola_casella(w.Compilatore)->regole().limite, 30);
    EXPECT_EQ(regola_casella(w.Data)->regole().limite, 10);
    // The date box is filled on load, and its text fits the limit of 10.
    EXPECT_FALSE(w.Data->text().isEmpty());
    EXPECT_LE(w.Data->text().size(), 10);
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_EQ(w.Command4->text(), "Modify Sender");
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    EXPECT_EQ(w.MSFlexGrid2->rowCount(), 1);
    EXPECT_EQ(w.MSFlexGrid2->horizontalHeaderItem(2)->text(), "Actual Quantity");
    EXPECT_TRUE(w.Text1->isReadOnly());
    EXPECT_TRUE(w.Command3->isEnabled());
    // Loading writes the settings with the office in them.
    Stato letto;
    letto.cartella_programma = cartella.path();
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_EQ(letto.sede_scelta, 3);
}

TEST_F(Ordine, SenderBlockKeepsItsSeparatorsWhenUserDataAreEmpty) {
    s.dati_utente = {};
    // With every field empty, only the fixed separators remain, in the same layout as the full
    // block above.
    EXPECT_EQ(apri().TextBox3->toPlainText(), "\n -   () \n\nTel.  - Fax \nE-mail: \n");
}

TEST_F(Ordine, OfficeOutsideTheListSelectsTheFirst) {
    // Pairs of stored office and expected office. 0 and 11 are the ends of the 12-office list and
    // are kept. 12, -1 and 500 fall outside it and become 0, both in the combo and in
    // s.sede_scelta.
    const std::pair<int, int> casi[] = {{0, 0}, {11, 11}, {12, 0}, {-1, 0}, {500, 0}};
    for (const auto& [sede, attesa] : casi) {
        s.sede_scelta = static_cast<std::int16_t>(sede);
        frmOrdine& w = apri();
        EXPECT_EQ(w.Combo1->currentIndex(), attesa) << sede;
        EXPECT_EQ(s.sede_scelta, attesa) << sede;
        // A click with the out-of-range index leaves the office at its corrected value.
        w.Combo1_Click(sede);
        EXPECT_EQ(s.sede_scelta, attesa) << sede;
    }
}

TEST_F(Ordine, ChoosingAnOfficeWritesTheSettings) {
    frmOrdine& w = apri();
    w.Combo1_Click(7);
    EXPECT_EQ(w.Combo1->currentIndex(), 7);
    EXPECT_TRUE(w.TextBox2->toPlainText().startsWith(s.testi.nomi_sedi[7]));
    Stato letto;
    letto.cartella_programma = cartella.path();
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_EQ(letto.sede_scelta, 7);
}

TEST_F(Ordine, LoadDataRebuildsBothGridsFromTheList) {
    // FAN A (quantity 2) is standard and its Guard too, while its Damper is marked special. FAN B
    // (0.5) is special. FAN C has quantity 0 and appears in neither grid. So the standard grid
    // reads CA, G1, blank, and the special grid reads Damper, FAN B, blank.
    ventola("2", "FAN A,CA", "", {{{"Guard,G1,1", "1", ""}, {"Damper,D1,1", "1", "S"}}});
    ventola("0.5", "FAN B,CB", "S");
    ventola("0", "FAN C,CC", "");
    frmOrdine& w = apri();
    // Two passes show that a rebuild starts from the list each time, not from what the grids
    // already hold.
    for (int volta = 0; volta < 2; ++volta) {
        w.Command1_Click();
        EXPECT_EQ(colonna(w.MSFlexGrid1, 0), (QStringList{"CA", "G1", ""}));
        EXPECT_EQ(colonna(w.MSFlexGrid1, 1), (QStringList{"FAN A", "Guard", ""}));
        EXPECT_EQ(colonna(w.MSFlexGrid1, 2), (QStringList{"2", "1", ""}));
        EXPECT_EQ(colonna(w.MSFlexGrid2, 1), (QStringList{"Damper", "FAN B", ""}));
        EXPECT_EQ(colonna(w.MSFlexGrid2, 2), (QStringList{"1", "0.5", ""}));
        // The special grid has five columns, all empty on its blank last row.
        for (int c = 0; c < 5; ++c) EXPECT_EQ(cella(w.MSFlexGrid2, 2, c), "") << c;
        // Typed dates go with the next rebuild.
        scrivi_data(w.MSFlexGrid1, w.txtEdit, 0, 3, "01/02/27");
        EXPECT_EQ(cella(w.MSFlexGrid1, 0, 3), "01/02/27");
    }
    // Load data drops the date typed in the second pass.
    w.Command1_Click();
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 3), "");
}

TEST_F(Ordine, OnlyDatesAndAnnualQuantitiesAreTyped) {
    ventola("1", "FAN A,CA", "");
    ventola("1", "FAN B,CB", "S");
    frmOrdine& w = apri();
    w.Command1_Click();
    struct Caso {
        QTableWidget* griglia;
        EditorGriglia* editor;
        int colonna;
        bool modificabile;
    };
    // Only column 3 of the standard grid (date) and columns 3 and 4 of the special grid (annual
    // quantity, date) open an editor. Code, description and quantity stay as built.
    const Caso casi[] = {{w.MSFlexGrid1, w.txtEdit, 0, false}, {w.MSFlexGrid1, w.txtEdit, 1, false},
                         {w.MSFlexGrid1, w.txtEdit, 2, false}, {w.MSFlexGrid1, w.txtEdit, 3, true},
                         {w.MSFlexGrid2, w.txtEdit1, 2, false}, {w.MSFlexGrid2, w.txtEdit1, 3, true},
                         {w.MSFlexGrid2, w.txtEdit1, 4, true}};
    for (const Caso& c : casi) {
        c.griglia->setCurrentCell(0, c.colonna);
        c.griglia->setFocus();
        // The key that opens the editor is its first character: "x" followed by "mas 27" gives
        // "xmas 27".
        QTest::keyClick(c.griglia, Qt::Key_X);
        EXPECT_EQ(c.editor->aperto(), c.modificabile) << c.griglia->objectName().toStdString() << ' ' << c.colonna;
        if (!c.editor->aperto()) continue;
        // Any text, letters included.
        QTest::keyClicks(c.editor->editor(), "mas 27");
        QTest::keyClick(c.editor->editor(), Qt::Key_Return);
        EXPECT_EQ(cella(c.griglia, 0, c.colonna), "xmas 27");
    }
    // The blank last row belongs to no product.
    w.MSFlexGrid1->setCurrentCell(1, 3);
    // Row 1 is the blank last row here, so apri refuses to open.
    w.txtEdit->apri(32);
    EXPECT_FALSE(w.txtEdit->aperto());
}

TEST_F(Ordine, NotesOfSpecialProducts) {
    ventola("1", "FAN A,CA", "S");
    // FAN B's Guard is also marked special, so it takes row 2 of the special grid, after its fan,
    // and row 3 is blank.
    ventola("1", "FAN B,CB", "S", {{{"Guard,G1,1", "1", "S"}}});
    frmOrdine& w = apri();
    w.Command1_Click();
    EXPECT_TRUE(w.Text1->isReadOnly());
    nota(1, "stainless steel");
    EXPECT_EQ(w.Label6->text(), "Notes for FAN B");
    EXPECT_FALSE(w.Text1->isReadOnly());
    // Moving to another row stores the note and shows that row's.
    w.MSFlexGrid2->setCurrentCell(2, 1);
    EXPECT_EQ(w.Label6->text(), "Notes for Guard");
    EXPECT_EQ(w.Text1->toPlainText(), "");
    EXPECT_EQ(nota_di(1), "stainless steel");
    // The blank last row takes no note.
    w.MSFlexGrid2->setCurrentCell(3, 1);
    EXPECT_EQ(w.riga_nota(), -1);
    EXPECT_TRUE(w.Text1->isReadOnly());
    // With no product row current, the caption is the bare title and the box is locked.
    EXPECT_EQ(w.Label6->text(), "Notes for");
}

TEST_F(Ordine, AnOpenNoteIsKeptByEveryAction) {
    ventola("1", "FAN A,CA", "S");
    ventola("1", "FAN B,CB", "S");
    struct Caso {
        const char* nome;
        std::function<void(frmOrdine&)> azione;
    };
    // Each action must first store the note still being typed. The language change is sent as the
    // same notification the language dialog raises.
    const Caso casi[] = {
        {"Load data", [](frmOrdine& w) { w.Command1_Click(); }},
        {"Modify", [](frmOrdine& w) { w.Command2_Click(); }},
        {"Print", [](frmOrdine& w) { w.Command3_Click(); }},
        {"language change", [](frmOrdine&) { emit Notifiche::istanza().testi_cambiati(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no stored notes and a new window, so only the action under test
        // can have stored the note.
        s.note_speciali.clear();
        frmOrdine& w = apri();
        w.Command1_Click();
        nota(1, "typed, not stored yet");
        c.azione(w);
        // Notes are stored under "F|" followed by the fan's list cell.
        EXPECT_EQ(s.note_speciali.value("F|FAN B,CB"), "typed, not stored yet");
        EXPECT_EQ(nota_di(1), "typed, not stored yet");
    }
}

TEST_F(Ordine, PrintNeverErasesAStoredNote) {
    ventola("1", "FAN A,CA", "S");
    frmOrdine& w = apri();
    int stampe = 0;
    // Every modal answer is 0, which closes the print dialog without printing. Only print dialogs
    // are counted.
    registrati.rispostaModale = [&](QDialog* d) {
        stampe += qobject_cast<frm_printbox*>(d) != nullptr;
        return 0;
    };
    w.Command1_Click();
    nota(0, "painted RAL 5010");
    w.Command3_Click();
    // Print sets print type 6 before showing its dialog.
    EXPECT_EQ(s.tipo_stampa, 6);
    EXPECT_TRUE(w.Text1->isReadOnly());
    // The box is locked now; emptied or not, a second Print keeps the note.
    w.Text1->clear();
    w.Command3_Click();
    EXPECT_EQ(stampe, 2);
    EXPECT_EQ(s.note_speciali.value("F|FAN A,CA"), "painted RAL 5010");
}

TEST_F(Ordine, NotesFollowTheirProductsThroughModify) {
    ventola("1", "FAN A,CA", "S");
    ventola("1", "FAN B,CB", "S");
    frmOrdine& w = apri();
    w.Command1_Click();
    nota(0, "note of A");
    nota(1, "note of B");
    // Modify removes fan A.
    bool in_ordine = false;
    // While Modify's list is open, s.modifica_da_ordine is set and Add is disabled. The answer
    // removes the list's first row (FAN A) and closes it.
    registrati.rispostaModale = [&](QDialog* d) {
        auto* lista = qobject_cast<frmConferma*>(d);
        EXPECT_NE(lista, nullptr);
        in_ordine = s.modifica_da_ordine && !lista->Aggiungi->isEnabled();
        lista->MSFlexGrid1->setCurrentCell(0, 0);
        lista->Togli_Click();
        lista->Esci_Click();
        return 1;
    };
    w.Command2_Click();
    EXPECT_TRUE(in_ordine);
    // The flag is cleared once Modify returns.
    EXPECT_FALSE(s.modifica_da_ordine);
    EXPECT_EQ(colonna(w.MSFlexGrid2, 1), (QStringList{"FAN B", ""}));
    EXPECT_EQ(nota_di(0), "note of B");
    // A's note went with A.
    EXPECT_FALSE(s.note_speciali.contains("F|FAN A,CA"));
    // The snapshot's notes follow the special rows, so only B's is left.
    EXPECT_EQ(w.dati_ordine().note, (QStringList{"note of B"}));
}

// What the user typed (dates, annual quantities) stays with each product
// that Modify lists again, as its note does, closed with or without a
// change; a product that Modify marks special or standard takes its date to
// the other grid; a product that Modify removes takes its cells with it.
TEST_F(Ordine, TypedCellsFollowTheirProductsThroughModify) {
    struct Caso {
        const char* nome;
        int riga, colonna;  // the list's cell Modify clicks (column 2: the special mark), -1 none
        bool togli;         // then Remove on that row's fan
        QStringList standard, speciali_annue, speciali_date;
        int riga_c;  // fan C's special row, which holds its note
    };
    // Worked case "fan A marked special": A moves to special row 0 with no annual quantity and
    // keeps its date 3/27. B and C follow it with 40/4/27 and 25/5/27. The standard grid is left
    // with only its blank row, and C's note moves to row 2.
    const Caso casi[] = {
        {"nothing changed", -1, -1, false, {"3/27", ""}, {"40", "25", ""}, {"4/27", "5/27", ""}, 1},
        {"fan B removed", 1, 0, true, {"3/27", ""}, {"25", ""}, {"5/27", ""}, 0},
        {"fan A marked special", 0, 2, false, {""}, {"", "40", "25", ""}, {"3/27", "4/27", "5/27", ""}, 2},
        {"fan B marked standard", 1, 2, false, {"3/27", "4/27", ""}, {"25", ""}, {"5/27", ""}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The list is rebuilt for each case because ventola appends.
        s.n_selezionati = 0;
        s.note_speciali.clear();
        ventola("1", "FAN A,CA", "");
        ventola("1", "FAN B,CB", "S");
        ventola("1", "FAN C,CC", "S");
        frmOrdine& w = apri();
        w.Command1_Click();
        // Standard row 0 is FAN A. Special rows 0 and 1 are FAN B and FAN C before Modify.
        scrivi_data(w.MSFlexGrid1, w.txtEdit, 0, 3, "3/27");
        scrivi_data(w.MSFlexGrid2, w.txtEdit1, 0, 3, "40");
        scrivi_data(w.MSFlexGrid2, w.txtEdit1, 0, 4, "4/27");
        scrivi_data(w.MSFlexGrid2, w.txtEdit1, 1, 3, "25");
        scrivi_data(w.MSFlexGrid2, w.txtEdit1, 1, 4, "5/27");
        nota(1, "note of C");
        // The lambda reads c by reference. It is cleared after Modify so that no later dialog gets
        // this answer.
        registrati.rispostaModale = [&](QDialog* d) {
            auto* lista = qobject_cast<frmConferma*>(d);
            EXPECT_NE(lista, nullptr);
            if (lista && c.riga >= 0) {
                lista->MSFlexGrid1->setCurrentCell(c.riga, c.colonna);
                if (c.togli) lista->Togli_Click();
                else lista->MSFlexGrid1_Click(c.riga, c.colonna);
            }
            if (lista) lista->Esci_Click();
            return 1;
        };
        w.Command2_Click();
        registrati.rispostaModale = {};
        // Joining each column into one string shows the whole column when a check fails.
        const auto celle = [](const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); };
        EXPECT_EQ(celle(colonna(w.MSFlexGrid1, 3)), celle(c.standard));
        EXPECT_EQ(celle(colonna(w.MSFlexGrid2, 3)), celle(c.speciali_annue));
        EXPECT_EQ(celle(colonna(w.MSFlexGrid2, 4)), celle(c.speciali_date));
        EXPECT_EQ(nota_di(c.riga_c).toStdString(), "note of C");
        // The print reads what the grids show.
        const DatiOrdine d = w.dati_ordine();
        QStringList date_standard, date_speciali;
        // The snapshot's rows leave out the blank last row, so an empty entry is appended before
        // comparing with the grid columns.
        for (const QStringList& r : d.standard.righe) date_standard << r.value(3);
        for (const QStringList& r : d.speciali.righe) date_speciali << r.value(4);
        EXPECT_EQ(celle(date_standard + QStringList{""}), celle(c.standard));
        EXPECT_EQ(celle(date_speciali + QStringList{""}), celle(c.speciali_date));
    }
}

TEST_F(Ordine, EverySpecialRowHoldsItsNote) {
    // 50 special fans, each with 10 special accessories, give 50 × 11 = 550 special rows plus the
    // blank one, which makes 551.
    for (int k = 1; k <= 50; ++k) {
        QList<Accessorio> acc;
        for (int j = 1; j <= 10; ++j) acc.append({QStringLiteral("Acc %1").arg(j), QStringLiteral("A%1").arg(j), "1"});
        ASSERT_EQ(aggiungi_ventola(s, QStringLiteral("FAN %1,C%1").arg(k), acc), EsitoLista::fatto);
        s.lista_selezionati(k, 2) = "S";
        for (int j = 1; j <= 10; ++j) {
            aggiungi_accessorio(s, k, j, 1);
            s.lista_accessori(k, j, 2) = "S";
        }
    }
    frmOrdine& w = apri();
    w.Command1_Click();
    ASSERT_EQ(w.MSFlexGrid2->rowCount(), 551);
    nota(549, "last accessory");
    nota(500, "row 501");
    // Moving to row 500 stored the note typed at row 549, and moving to row 0 stores the one at
    // row 500.
    w.MSFlexGrid2->setCurrentCell(0, 0);
    const DatiOrdine d = w.dati_ordine();
    // One note per special row, indexed as the grid rows are.
    ASSERT_EQ(d.note.size(), 550);
    EXPECT_EQ(d.note[549], "last accessory");
    EXPECT_EQ(d.note[500], "row 501");
}

TEST_F(Ordine, ModifySenderRebuildsTheSenderBlockOnly) {
    frmOrdine& w = apri();
    w.Compilatore->setText("Someone Else");
    registrati.rispostaModale = [](QDialog* d) {
        auto* utente = qobject_cast<frmUserData*>(d);
        EXPECT_NE(utente, nullptr);
        // Fields 0 and 1 change. The sender block starts with the new company, but the compiler
        // box keeps what was typed, although field 1 now differs.
        utente->impostaTesto(0, "Beta Fans");
        utente->impostaTesto(1, "Luca Bianchi");
        utente->Command1_Click();
        return 1;
    };
    w.Command4_Click();
    EXPECT_TRUE(w.TextBox3->toPlainText().startsWith("Beta Fans\n"));
    EXPECT_EQ(w.Compilatore->text(), "Someone Else");
    // Modify Sender opens exactly one modal dialog.
    EXPECT_EQ(registrati.dialoghiModali, 1);
}

TEST_F(Ordine, LanguageChangeRecaptionsAndKeepsWhatWasTyped) {
    ventola("1", "FAN A,CA", "");
    ventola("1", "FAN B,CB", "S");
    frmOrdine& w = apri();
    w.Command1_Click();
    w.Data->setText("01/03/27");
    w.Compilatore->setText("Luca");
    w.Check1[2]->setChecked(true);
    w.Option1[0]->setChecked(true);
    scrivi_data(w.MSFlexGrid1, w.txtEdit, 0, 3, "asap");
    nota(0, "two-speed motor");
    // Language 5's texts are loaded before the notification, as a language change would load them.
    carica_testi(5, QStringLiteral("Soffil"), s.testi);
    emit Notifiche::istanza().testi_cambiati();
    EXPECT_EQ(w.windowTitle(), s.testi.testi_ordine[-1]);
    EXPECT_NE(w.windowTitle(), "Offer Request");
    EXPECT_EQ(w.Command1->text(), s.testi.testi_ordine[14]);
    EXPECT_EQ(w.MSFlexGrid2->horizontalHeaderItem(3)->text(), s.testi.testi_ordine[23]);
    // Special row 0 is FAN B, since FAN A is standard. The caption is title 17 plus the product.
    EXPECT_EQ(w.Label6->text(), s.testi.testi_ordine[17] + " FAN B");
    EXPECT_EQ(w.Data->text(), "01/03/27");
    EXPECT_EQ(w.Compilatore->text(), "Luca");
    EXPECT_TRUE(w.Check1[2]->isChecked());
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_EQ(cella(w.MSFlexGrid1, 0, 3), "asap");
    EXPECT_EQ(w.Text1->toPlainText(), "two-speed motor");
    EXPECT_FALSE(w.Text1->isReadOnly());
}

// The notes caption names the product whose note the box shows, in the
// language now in force: after a change of language (through the language
// dialog) with the note open for typing, or locked by Print; with no product
// noted it is the caption alone.
TEST_F(Ordine, NotesCaptionNamesItsProductAfterALanguageChange) {
    ventola("1", "FAN A,CA", "S");
    ventola("1", "FAN B,CB", "S");
    // Every modal answer is 0, so Print's dialog closes without printing.
    registrati.rispostaModale = [](QDialog*) { return 0; };  // the print dialog closed at once
    struct Caso {
        const char* nome;
        std::function<void(frmOrdine&)> prima;
        const char* prodotto;  // named in the caption; empty: none
        const char* nota;
        bool aperta;
    };
    const Caso casi[] = {
        {"note open", [this](frmOrdine&) { nota(1, "two-speed motor"); }, "FAN B", "two-speed motor", true},
        {"note locked by Print",
         [this](frmOrdine& w) {
             nota(1, "two-speed motor");
             w.Command3_Click();
         },
         "FAN B", "two-speed motor", false},
        {"empty note open", [](frmOrdine& w) { w.MSFlexGrid2->setCurrentCell(0, 1); }, "FAN A", "", true},
        {"blank last row", [](frmOrdine& w) { w.MSFlexGrid2->setCurrentCell(2, 1); }, "", "", false},
        {"Load data again", [this](frmOrdine& w) {
             nota(1, "two-speed motor");
             w.Command1_Click();
         }, "", "", false},
    };
    s.avvio_in_corso = false;
    for (int lingua = 1; lingua <= 5; ++lingua) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(testing::Message() << c.nome << ", language " << lingua);
            s.note_speciali.clear();
            // From the language before it in the list.
            s.lingua = static_cast<std::int16_t>(lingua == 1 ? 5 : lingua - 1);
            carica_testi(s.lingua, QStringLiteral("Soffil"), s.testi);
            frmOrdine& w = apri();
            w.Command1_Click();
            c.prima(w);
            frmLanguage dialogo(s);
            // Option index lingua - 1 picks the language. The assertion below checks that the
            // dialog applied it.
            dialogo.Option1_Click(lingua - 1);
            dialogo.Command1_Click();
            ASSERT_EQ(s.lingua, lingua);
            const QString titolo = s.testi.testi_ordine[17];
            const QString prodotto = QString::fromLatin1(c.prodotto);
            // The caption is title 17 of the new language, plus a space and the product when one
            // is noted.
            EXPECT_EQ(w.Label6->text(), prodotto.isEmpty() ? titolo : titolo + QLatin1Char(' ') + prodotto);
            EXPECT_EQ(w.Text1->toPlainText(), QString::fromLatin1(c.nota));
            EXPECT_EQ(w.Text1->isReadOnly(), !c.aperta);
        }
    }
}

// The column titles of both product grids wrap between words only: in every
// language each word fits its column.
TEST_F(Ordine, ColumnTitlesFitTheirColumnsInEveryLanguage) {
    frmOrdine& w = apri();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
        emit Notifiche::istanza().testi_cambiati();
        for (QTableWidget* g : {w.MSFlexGrid1, w.MSFlexGrid2}) {
            // Each word of a title, split at spaces, must be at least 6 pixels narrower than its
            // column, measured with the header's font.
            const QFontMetrics m(g->horizontalHeader()->font());
            for (int c = 0; c < g->columnCount(); ++c)
                for (const QString& parola : g->horizontalHeaderItem(c)->text().split(QLatin1Char(' ')))
                    EXPECT_LE(m.horizontalAdvance(parola), g->columnWidth(c) - 6)
                        << lingua << " " << parola.toStdString();
        }
    }
}

TEST_F(Ordine, SnapshotHoldsWhatTheWindowShows) {
    ventola("3", "FAN A,CA", "", {{{"Guard,G1,1", "3", ""}}});
    ventola("1", "FAN B,CB", "S");
    frmOrdine& w = apri();
    w.Combo1_Click(2);
    w.Command1_Click();
    // The date box accepts any text up to its limit, and the snapshot takes it as typed.
    w.Data->setText("2027-01-05");
    w.Check1[1]->setChecked(true);
    scrivi_data(w.MSFlexGrid2, w.txtEdit1, 0, 3, "40");
    // An edit and a note still being typed are part of what shows.
    w.MSFlexGrid1->setCurrentCell(1, 3);
    w.txtEdit->apri('7');
    nota(0, "IP55");

    const DatiOrdine d = w.dati_ordine();
    EXPECT_EQ(d.titolo, "Offer Request");
    EXPECT_EQ(d.etichetta_destinatario, "Receiver");
    EXPECT_EQ(d.destinatario, w.TextBox2->toPlainText());
    EXPECT_EQ(d.etichetta_mittente, "Sender");
    EXPECT_EQ(d.mittente, w.TextBox3->toPlainText());
    EXPECT_EQ(d.etichetta_compilatore, "User Name");
    EXPECT_EQ(d.compilatore, "Maria Rossi");
    EXPECT_EQ(d.etichetta_data, "Date");
    EXPECT_EQ(d.data, "2027-01-05");
    EXPECT_EQ(d.titolo_prodotti, "Requested Products");
    EXPECT_EQ(d.standard.titolo, "Standard Products");
    EXPECT_EQ(d.standard.intestazioni, (QStringList{"Code", "Description", "Quantity", "Date"}));
    // FAN A and its Guard, both with quantity 3. The special product FAN B has its own table with
    // the annual quantity 40.
    EXPECT_EQ(d.standard.righe, (QList<QStringList>{{"CA", "FAN A", "3", ""}, {"G1", "Guard", "3", "7"}}));
    EXPECT_EQ(d.speciali.titolo, "Special Products");
    EXPECT_EQ(d.speciali.intestazioni,
              (QStringList{"Code", "Description", "Actual Quantity", "Annual Quantity", "Date"}));
    EXPECT_EQ(d.speciali.righe, (QList<QStringList>{{"CB", "FAN B", "1", "40", ""}}));
    EXPECT_EQ(d.note, (QStringList{"IP55"}));
    EXPECT_EQ(d.titolo_prescrizioni, "Prescription");
    const char* caselle[] = {"Accompanying Documents", "Product with S/N", "Customised Packaging", "Tests"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.prescrizioni[i].didascalia, caselle[i]);
        // Only Check1[1] was ticked, so only the second prescription is chosen.
        EXPECT_EQ(d.prescrizioni[i].scelta, i == 1);
    }
    EXPECT_EQ(d.titolo_allegati, "Annexes");
    EXPECT_EQ(d.allegati[0].didascalia, "Yes");
    EXPECT_FALSE(d.allegati[0].scelta);
    EXPECT_EQ(d.allegati[1].didascalia, "No");
    // No annexes is the choice from load.
    EXPECT_TRUE(d.allegati[1].scelta);
    EXPECT_EQ(d.firma, "Signature");
    EXPECT_EQ(d.titolo_note, "Notes");
    EXPECT_EQ(d.continua, "continue next page");
    // Reading the snapshot changes nothing.
    EXPECT_TRUE(w.txtEdit->aperto());
    EXPECT_TRUE(s.note_speciali.isEmpty());
}

TEST_F(Ordine, PrintPrintsTheRequestAsTheWindowShowsIt) {
    // No printer here: the print dialog's Print writes the file that the save question names.
    ventola("2", "FAN A,CA", "");
    ventola("1", "FAN B,CB", "S");
    ventola("4", "FAN C,CC", "");
    frmOrdine& w = apri();
    w.Command1_Click();
    w.Check1[3]->setChecked(true);
    nota(0, "stainless impeller");
    QPrinter& stampante = stampante_applicazione();
    // An empty output name and PDF format. The save question answered through fileSalvataggio then
    // names the file Print writes.
    stampante.setOutputFileName(QString());
    stampante.setOutputFormat(QPrinter::PdfFormat);
    registrati.fileSalvataggio = pdfcheck::pdf_temporaneo("finestra_ordine");
    int dialoghi = 0;
    registrati.rispostaModale = [&](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        EXPECT_NE(box, nullptr);
        if (!box) return 0;
        ++dialoghi;
        EXPECT_EQ(s.tipo_stampa, 6);
        // The dialog's Command1 prints. Its result is passed back as the dialog's answer.
        box->Command1->click();
        return box->result();
    };
    w.Command3_Click();
    EXPECT_EQ(dialoghi, 1);
    const auto doc = pdfcheck::leggi_pdf(registrati.fileSalvataggio);
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    // Three products and a note fit on one portrait page.
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_FALSE(doc.pagine[0].orizzontale());
    for (const char* frase : {"OFFER REQUEST", "Maria Rossi", "STANDARD PRODUCTS", "CA", "FAN A", "FAN C",
                              "SPECIAL PRODUCTS", "FAN B", "stainless impeller", "PRESCRIPTION", "Signature"})
        EXPECT_TRUE(doc.frase(0, frase)) << frase;
    // The note stays stored with its product.
    EXPECT_EQ(s.note_speciali.value("F|FAN B,CB"), "stainless impeller");
}

TEST_F(Ordine, ClosingHidesTheWindow) {
    frmOrdine& w = apri();
    w.Data->setText("kept");
    // Closing is refused and the window only hides, so showing it again finds the typed date.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isHidden());
    w.show();
    EXPECT_EQ(w.Data->text(), "kept");
}

TEST_F(Ordine, OrderCommandShowsTheHiddenWindow) {
    MDIfrm principale(s);
    // The Order command stays disabled until the main window is given the offer-request window.
    EXPECT_FALSE(principale.mnu_Ordine->isEnabled());
    auto* w = new frmOrdine(s);
    principale.aggiungi_figlia(w);
    principale.imposta_ordine(w);
    EXPECT_TRUE(principale.mnu_Ordine->isEnabled());
    w->Compilatore->setText("typed");
    // The window is placed in an MDI subwindow, which is what the Order command shows again.
    auto* finestra = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(finestra, nullptr);
    finestra->close();
    EXPECT_TRUE(finestra->isHidden());
    principale.mnu_Ordine->trigger();
    // The command shows the hidden subwindow, makes it the active one, and keeps what was typed.
    EXPECT_FALSE(finestra->isHidden());
    EXPECT_EQ(principale.area->activeSubWindow(), finestra);
    EXPECT_EQ(w->Compilatore->text(), "typed");
}

}  // namespace
}  // namespace soffil
