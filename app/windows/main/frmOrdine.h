// The offer-request window: the list of selected fans and accessories turned
// into a request to one of the maker's branch offices, with the sender, the
// date, the compiler, standard and special products (dates, annual
// quantities, a note per special product), prescriptions and annexes. It
// lives for the whole run; closing it hides it. Print opens the print dialog
// on the offer request made from dati_ordine().
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

#include "DatiOrdine.h"
#include "Global.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace soffil {

class EditorGriglia;

class frmOrdine : public QWidget {
    Q_OBJECT
public:
    explicit frmOrdine(Stato& s = stato(), QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;
    QPlainTextEdit* TextBox2;
    QLabel* Label2;
    QPlainTextEdit* TextBox3;
    QLabel* Label8;
    QLineEdit* Data;
    QPushButton* Command4;
    QLabel* Label7;
    QLineEdit* Compilatore;
    QGroupBox* Frame2;
    QLabel* Label3;
    QTableWidget* MSFlexGrid1;
    EditorGriglia* txtEdit;
    QLabel* Label4;
    QTableWidget* MSFlexGrid2;
    EditorGriglia* txtEdit1;
    QLabel* Label6;
    QPlainTextEdit* Text1;
    QGroupBox* Frame3;
    std::array<QCheckBox*, 4> Check1{};
    QLabel* Label5;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command1;  // Load data
    QPushButton* Command2;  // Modify
    QPushButton* Command3;  // Print

    // Captions and grid titles in the current language; what the user typed stays.
    void load_testi();
    // Shows the note of special row i (0-based) in the notes box, open for typing.
    void update_note(int i);
    // Stores the open note with its product and locks the box.
    void save_note();

    void Combo1_Click(int indice);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Everything the printed offer request shows, as the window shows it now
    // (an edit or a note still being typed included).
    DatiOrdine dati_ordine() const;

    // The special row whose note is open, -1 when the box is locked.
    int riga_nota() const { return riga_nota_; }

protected:
    // Closing hides the window: it lives for the run.
    void closeEvent(QCloseEvent* evento) override;

private:
    void carica_mittente();
    // Both grids from the list. With tieni_digitate (after Modify) what the
    // user typed (dates, annual quantities) stays with each product listed
    // again, as its note does: in the same grid, or its date in the other
    // grid where Modify marked it special or standard; a product no longer
    // listed takes its cells with it. Load data lists afresh.
    void carica_lista(bool tieni_digitate = false);
    // Commits the grid editors and stores the open note, then closes the box.
    void chiudi_modifiche();
    QString chiave_nota(int riga) const;
    // "Notes for", with the product whose note the box shows.
    void didascalia_nota();

    Stato& s_;
    QStringList chiavi_standard_;  // the product of each standard row
    QStringList chiavi_speciali_;  // the product of each special row
    int riga_nota_ = -1;
    int riga_mostrata_ = -1;  // the special row whose note the box shows, open or locked; -1 none
    bool ricostruzione_ = false;
};

}  // namespace soffil
