// In-place editing of chosen grid columns: an editor box laid exactly over
// the current cell, opened by a double click or a key on that cell and
// written back into the cell it was opened on when the editing ends.
//
// Keys on the grid: a printable first key replaces the cell's text; Space,
// Backspace and Enter keep the text, all selected. In the editor: Enter
// commits, Esc drops, Up and Down commit and move one row within the grid,
// Tab commits. Leaving the editor by the mouse (another cell, another
// control) commits too; a message shown over the window does not end it. In the numeric mode the cell holds a quantity of the
// list (digits and one decimal separator, up to 999999) under the numeric
// rule of every input box (RegolaNumerica): other keys are dropped, the first
// one too, the keypad's decimal key types the locale's separator; a value too
// large, and text put in without a key that is no quantity, is refused with
// the message that names the box, a pasted number cleaned to its digits; an
// emptied quantity commits 0.
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

#include <QLineEdit>
class QTableWidget;

namespace soffil {

struct Stato;

class EditorGriglia : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Modo { numerico, testo };

    // Edits the given columns of griglia; becomes its delegate and its child.
    EditorGriglia(QTableWidget* griglia, Modo modo, QSet<int> colonne, Stato& s);

    bool modificabile(int colonna) const { return colonne_.contains(colonna); }
    // The caption a refusal names the numeric cell by.
    std::function<QString()> nome;
    // Which rows hold something to edit (all when not set): a grid's blank
    // row is no product.
    std::function<bool(int riga)> riga_modificabile;
    // Opens the editor over the current cell with a character code, as a
    // key on the cell does (32 keeps the text); nothing on a column that is
    // not edited.
    void apri(int codice);
    bool aperto() const { return editor_ != nullptr; }
    QLineEdit* editor() const { return editor_; }
    // The cell the open editor writes to (row, column); invalid when closed.
    QModelIndex cella() const { return indice_; }
    // Writes an open editor's text into its cell and closes it.
    void conferma();
    // Closes an open editor; the cell keeps its text.
    void annulla();

signals:
    // A character typed on the grid (Enter is 13) that opened no editor.
    void carattere(int riga, int colonna, int codice);

protected:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool tasto_editor(QKeyEvent* evento);
    bool tasto_griglia(QKeyEvent* evento);

    QTableWidget* griglia_;
    Modo modo_;
    QSet<int> colonne_;
    Stato& s_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex indice_;
    mutable int codice_ = 32;
};

}  // namespace soffil
