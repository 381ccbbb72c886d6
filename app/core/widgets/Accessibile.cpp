#include "Accessibile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

namespace soffil {

void nomina(QWidget* campo, const QString& didascalia) {
    if (!campo) return;
    QString nome = didascalia;
    // "&&" is an ampersand; a lone "&" marks the letter after it.
    nome.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    nome.remove(QLatin1Char('&'));
    nome.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    campo->setAccessibleName(nome.simplified());
}

namespace {

// A label as a screen reader reads it: the name given to it, else the text
// it shows (plain, where it shows rich text). Qt's own reads a label that
// shows no text as the title of the frame it lies in, a text the label does
// not show (an empty value's box read as "Sound Power Level"). A picture is a
// graphic.
class EtichettaAccessibile : public QAccessibleWidget {
public:
    explicit EtichettaAccessibile(QLabel* etichetta) : QAccessibleWidget(etichetta, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        const QLabel* l = etichetta();
        return l->text().isEmpty() && !l->pixmap().isNull() ? QAccessible::Graphic : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QLabel* l = etichetta();
        if (!l->accessibleName().isEmpty()) return l->accessibleName();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
            QTextDocument documento;
            documento.setHtml(l->text());
            return documento.toPlainText();
        }
        return l->text();
    }

private:
    QLabel* etichetta() const { return static_cast<QLabel*>(object()); }
};

QAccessibleInterface* etichetta_accessibile(const QString&, QObject* oggetto) {
    auto* l = qobject_cast<QLabel*>(oggetto);
    // A label that names another control (Qt's dialogs' own) keeps Qt's
    // reading, with its relation to that control.
    return l && !l->buddy() ? new EtichettaAccessibile(l) : nullptr;
}

// A window, a child window's frame or a window's content that gets the focus
// passes it on to one of its controls while its own focus is being set: the
// bus is told of the control first, then of the window. Once that is over it
// hears again of the control, the last it is told of.
class FuocoRiannunciato : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::FocusIn || !QAccessible::isActive() || !oggetto->isWidgetType()) return false;
        QMetaObject::invokeMethod(
            this, [preso = QPointer<QWidget>(static_cast<QWidget*>(oggetto))] { riannuncia(preso); },
            Qt::QueuedConnection);
        return false;
    }

private:
    static void riannuncia(const QPointer<QWidget>& preso) {
        QWidget* fuoco = QApplication::focusWidget();
        if (!preso || !fuoco || fuoco == preso || !preso->isAncestorOf(fuoco) || !QAccessible::isActive()) return;
        QAccessibleInterface* controllo = QAccessible::queryAccessibleInterface(fuoco);
        if (!controllo) return;
        // A table's current cell, as the table tells it.
        QAccessibleInterface* parte = controllo->focusChild();
        QAccessibleEvent detto(parte ? parte : controllo, QAccessible::Focus);
        QAccessible::updateAccessibility(&detto);
    }
};

}  // namespace

void bus_accessibile() {
    static const bool fatto = (QAccessible::installFactory(etichetta_accessibile), true);
    Q_UNUSED(fatto);
    static QPointer<FuocoRiannunciato> filtro;
    if (filtro || !qApp) return;
    filtro = new FuocoRiannunciato(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace soffil
