// A label for a value the user can make as long as the system lets him (a
// file's name, up to 255 bytes): where the whole value does not fit the
// width the label is given, it shows shortened in the middle, its start and
// its end kept ("Printer: PDF file offerta_…_2026.pdf"), and the whole value
// in its tooltip; given another width, it shortens the value afresh. It asks
// for the width of the whole value, yet never for more than two thirds of
// its screen's free width, so that its window, with what it holds beside
// the label, opens inside the screen with its buttons in reach; it can be
// laid out narrower, down to a few characters.
#pragma once

#include <QLabel>
#include <QString>

namespace soffil {

class EtichettaAccorciata : public QLabel {
    Q_OBJECT
public:
    explicit EtichettaAccorciata(QWidget* parent = nullptr);

    // The whole value; the label shows what of it fits.
    void impostaTesto(const QString& testo);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void accorcia();
    int larghezzaIntera() const;

    QString intero_;
};

}  // namespace soffil
