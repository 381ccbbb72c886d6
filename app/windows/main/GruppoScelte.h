// The option buttons of one choice, as the keyboard uses them.
#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace soffil {

// One group of choices: its chosen option (where that one cannot be reached,
// the first that can) is the group's only stop of Tab, so Tab enters and
// leaves the group there; the arrow keys on an option choose the one before
// (Up, Left) or after (Down, Right), past those that cannot be reached and
// never past the first or the last, by a click, so the option's own handler
// runs as for the mouse. An option is out of reach while it is greyed out or
// hidden. The group watches its options as their event filter and lives as
// long as its parent.
class GruppoScelte : public QObject {
    Q_OBJECT
public:
    GruppoScelte(const QList<QAbstractButton*>& opzioni, QObject* parent);

    // The group's stop of Tab.
    QAbstractButton* fermata() const;

    // The window opens with the focus on the group's stop and the focus frame
    // shown at once, not only after a first Tab. Called while the window is
    // built, before it is shown.
    void fuoco_all_apertura();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    static bool raggiungibile(const QAbstractButton* opzione);
    void segna_fermata();
    bool scegli_accanto(QObject* opzione, int passo);

    QList<QAbstractButton*> opzioni_;
    QWidget* finestra_ = nullptr;  // the window that opens with the focus here
};

}  // namespace soffil
