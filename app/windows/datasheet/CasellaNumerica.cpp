#include "CasellaNumerica.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "FiltriTasti.h"
#include "RegolaNumerica.h"

namespace soffil {

CasellaNumerica::CasellaNumerica(std::function<int(int)> filtro, FormaNumero forma, const Testi& testi,
                                 std::function<QString()> nome, QWidget* parent)
    : QLineEdit(parent), filtro_(std::move(filtro)), lunghezza_(forma.lunghezza) {
    RegolaNumerica::applica(this, forma, testi, std::move(nome));
}

CasellaNumerica* CasellaNumerica::intera(int lunghezza, const Testi& testi, std::function<QString()> nome,
                                         QWidget* parent) {
    FormaNumero forma;
    forma.intero = true;
    forma.lunghezza = lunghezza;
    return new CasellaNumerica(filtro_tasto_intero, forma, testi, std::move(nome), parent);
}

CasellaNumerica* CasellaNumerica::decimale(int lunghezza, int separatore_decimale, const Testi& testi,
                                           std::function<QString()> nome, QWidget* parent) {
    FormaNumero forma;
    forma.separatore_decimale = static_cast<std::int16_t>(separatore_decimale);
    forma.lunghezza = lunghezza;
    return new CasellaNumerica([separatore_decimale](int tasto) { return filtro_tasto_decimale(tasto, separatore_decimale); },
                               forma, testi, std::move(nome), parent);
}

void CasellaNumerica::keyPressEvent(QKeyEvent* evento) {
    const QString testo = evento->text();
    const bool scorciatoia = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Keys without a character (arrows, Delete, Home) edit as usual; Escape,
    // which the box ignores, goes on to the dialog that it cancels.
    if (scorciatoia || testo.isEmpty() || evento->key() == Qt::Key_Escape) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    const int codice = evento->key() == Qt::Key_Backspace ? TASTO_BACKSPACE : testo.at(0).unicode();
    if (testo.size() != 1 || filtro_(codice) == 0) {
        evento->accept();  // dropped, Enter included
        return;
    }
    if (codice != TASTO_BACKSPACE && text().size() - selectedText().size() >= lunghezza_) {
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void CasellaNumerica::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // Back from the box's own menu, whose command (a paste at the caret)
    // runs next: the text stays as the user left it.
    if (!entra_o_esce_davvero(evento)) return;
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] { selectAll(); });
    selectAll();
}

}  // namespace soffil
