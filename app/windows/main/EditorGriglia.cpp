#include "EditorGriglia.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "Accessibile.h"
#include "FiltriTasti.h"
#include "Global.h"
#include "ListaSelezionati.h"
#include "RegolaNumerica.h"

namespace soffil {
namespace {

constexpr int kInvio = 13;
constexpr int kSpazio = 32;

// The character code of a key press, 0 when it types none.
int codice_carattere(const QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) return kInvio;
    const QString testo = evento->text();
    return testo.isEmpty() ? 0 : testo.at(0).unicode();
}

// The keypad's decimal key, which types the locale's separator in a quantity
// whatever the keyboard layout gives.
bool decimale_tastierino(const QKeyEvent* evento) {
    const QString testo = evento->text();
    return (evento->modifiers() & Qt::KeypadModifier) &&
           (testo == QLatin1String(".") || testo == QLatin1String(","));
}

}  // namespace

EditorGriglia::EditorGriglia(QTableWidget* griglia, Modo modo, QSet<int> colonne, Stato& s)
    : QStyledItemDelegate(griglia), griglia_(griglia), modo_(modo), colonne_(std::move(colonne)), s_(s) {
    griglia_->setItemDelegate(this);
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia_->installEventFilter(this);
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this](int, int colonna) {
        if (modificabile(colonna)) apri(kSpazio);
    });
}

void EditorGriglia::apri(int codice) {
    const int riga = griglia_->currentRow();
    const int colonna = griglia_->currentColumn();
    if (riga < 0 || !modificabile(colonna)) return;
    if (riga_modificabile && !riga_modificabile(riga)) return;
    conferma();
    if (!griglia_->item(riga, colonna)) griglia_->setItem(riga, colonna, new QTableWidgetItem);
    codice_ = codice;
    griglia_->edit(griglia_->model()->index(riga, colonna));
    // The view selects an editor's whole text as it opens; after a typed
    // first key the caret follows that key instead.
    if (editor_ && (codice < 0 || codice > kSpazio)) {
        editor_->deselect();
        editor_->setCursorPosition(static_cast<int>(editor_->text().size()));
    }
    codice_ = kSpazio;
}

void EditorGriglia::conferma() {
    if (!editor_) return;
    QLineEdit* e = editor_;
    emit commitData(e);
    emit closeEditor(e, QAbstractItemDelegate::NoHint);
}

void EditorGriglia::annulla() {
    if (!editor_) return;
    emit closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

QWidget* EditorGriglia::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("editor"));
    e->setFrame(false);
    // A screen reader names the box as the column's title names the cell.
    nomina(e, index.model()->headerData(index.column(), Qt::Horizontal).toString());
    if (modo_ == Modo::numerico) RegolaNumerica::applica(e, forma_quantita(s_.separatore_decimale), s_.testi, nome);
    editor_ = e;
    indice_ = index;
    return e;
}

void EditorGriglia::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_) {
        editor_ = nullptr;
        indice_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void EditorGriglia::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
    // The text stands where the cell shows it.
    const QVariant allineamento = index.data(Qt::TextAlignmentRole);
    if (allineamento.isValid()) e->setAlignment(Qt::Alignment(allineamento.toInt()) & Qt::AlignHorizontal_Mask);
    if (codice_ < 0 || codice_ > kSpazio) {
        // The first key is taken as typed, unfiltered.
        e->setText(QString(QChar(static_cast<char16_t>(codice_))));
    } else {
        e->setText(index.data(Qt::EditRole).toString());
        e->selectAll();
    }
    codice_ = kSpazio;
}

void EditorGriglia::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString testo = static_cast<QLineEdit*>(editor)->text();
    if (modo_ == Modo::numerico) {
        const QString cella = index.data(Qt::EditRole).toString();
        if (testo == cella) return;
        // The box's rule has judged every edit; the whole change is judged
        // once more by the same rule, whatever put the text in.
        const FormaNumero forma = forma_quantita(s_.separatore_decimale);
        const GiudizioModifica g = giudica_modifica(cella, testo, forma);
        if (!g.preso) {
            // Said once the editing has ended; the cell keeps its quantity.
            const CampoRifiutato campo{nome ? nome() : QString(), testo, g.perche, forma};
            QMetaObject::invokeMethod(
                griglia_, [&testi = s_.testi, campo] { avvisa_rifiuti(testi, {campo}); }, Qt::QueuedConnection);
            return;
        }
        // An emptied quantity is none: 0, as every numeric box reads it.
        model->setData(index, quantita_confermata(g.testo, s_.separatore_decimale), Qt::EditRole);
        return;
    }
    model->setData(index, testo, Qt::EditRole);
}

void EditorGriglia::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

bool EditorGriglia::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (oggetto == griglia_) return tasto_griglia(tasto);
        if (editor_ && oggetto == editor_.data() && tasto_editor(tasto)) return true;
    }
    if (oggetto == griglia_) return false;
    // A message over the window (a refused entry's) leaves the edit open:
    // what is typed so far is not committed behind it, and the editor has
    // the focus back when the message closes.
    if (evento->type() == QEvent::FocusOut && editor_ && oggetto == editor_.data()) {
        const QWidget* modale = QApplication::activeModalWidget();
        if (modale && modale != editor_->window()) return false;
    }
    return QStyledItemDelegate::eventFilter(oggetto, evento);
}

bool EditorGriglia::tasto_griglia(QKeyEvent* evento) {
    int codice = codice_carattere(evento);
    if (modo_ == Modo::numerico && decimale_tastierino(evento)) codice = s_.separatore_decimale;
    // Control characters other than Backspace and Enter (Tab, Esc) keep
    // their usual meaning in the window.
    if (codice == 0 || (codice < kSpazio && codice != 8 && codice != kInvio) || codice == 127) return false;
    const int riga = griglia_->currentRow();
    const int colonna = griglia_->currentColumn();
    if (riga >= 0 && modificabile(colonna)) {
        // The first key of a quantity passes its key filter as the next ones do.
        if (modo_ == Modo::testo || codice <= kSpazio || filtro_tasto_decimale(codice, s_.separatore_decimale) != 0)
            apri(codice);
        return true;  // also on a row with nothing to edit: the key does nothing else
    }
    emit carattere(riga, colonna, codice);
    // Enter stays in the grid rather than pressing the window's default button.
    return codice == kInvio;
}

bool EditorGriglia::tasto_editor(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Escape:
        annulla();
        griglia_->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        conferma();
        griglia_->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int riga = indice_.row();
        const int colonna = indice_.column();
        conferma();
        griglia_->setFocus();
        const int nuova = evento->key() == Qt::Key_Up ? riga - 1 : riga + 1;
        if (nuova >= 0 && nuova < griglia_->rowCount()) griglia_->setCurrentCell(nuova, colonna);
        return true;
    }
    default:
        break;
    }
    if (modo_ == Modo::numerico) {
        const QChar separatore(static_cast<char16_t>(s_.separatore_decimale));
        const bool tastierino = decimale_tastierino(evento);
        const QString testo = tastierino ? QString(separatore) : evento->text();
        const bool scorciatoia = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!scorciatoia && !testo.isEmpty() && testo.at(0).isPrint()) {
            // Digits and one separator; typing stops at the quantity's length.
            // Whatever the key makes of the text is then judged by the rule
            // (a value too large is refused with its message).
            if (testo.size() != 1 || filtro_tasto_decimale(testo.at(0).unicode(), s_.separatore_decimale) == 0)
                return true;
            QString resto = editor_->text();
            if (editor_->hasSelectedText()) resto.remove(editor_->selectionStart(), editor_->selectedText().size());
            if (testo.at(0) == separatore && resto.contains(separatore)) return true;
            if (resto.size() >= CARATTERI_QUANTITA) return true;
            if (tastierino) {
                editor_->insert(testo);
                return true;
            }
        }
    }
    return false;
}

}  // namespace soffil
