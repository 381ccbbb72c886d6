/*
 * Builds the fixed-size window that holds a fan's certification statement. It has a read-only text
 * box, four seal pictures stacked in one place with at most one of them shown, and a button that
 * closes the dialog through accept. The constructor asks certificazione_info for the data sheet's
 * code and outlet, then shows that seal index. When the code is certified it also shows the
 * statement, with CR LF turned into LF. Otherwise the text stays empty.
 */
#include "frmSoffil_info.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Accessibile.h"
#include "Certificazione.h"
#include "Sigilli.h"
#include "Twips.h"

namespace soffil {

// All N_SIGILLI labels share rectangle r, so they overlap. Each picture is drawn at r less one
// frame width on every side: with a frame of 1 pixel, an r of 100x150 gives 98x148 images.
std::array<QLabel*, 4> crea_sigilli(QWidget* genitore, const QRect& r, bool bordo) {
    std::array<QLabel*, 4> immagini{};
    for (int i = 0; i < N_SIGILLI; ++i) {
        auto* l = new QLabel(genitore);
        l->setObjectName(QStringLiteral("Immagine_1(%1)").arg(i));
        l->setGeometry(r);
        if (bordo) l->setFrameShape(QFrame::Box);
        // The frame width is read after the box shape is set, so it is the box's own width.
        // Without a border the picture fills the whole of r.
        const int margine = bordo ? l->frameWidth() : 0;
        l->setPixmap(QPixmap::fromImage(immagine_sigillo(i, r.size() - QSize(2 * margine, 2 * margine))));
        l->setAlignment(Qt::AlignCenter);
        // Every seal starts hidden, so only mostra_sigillo decides which one appears.
        l->hide();
        immagini[static_cast<std::size_t>(i)] = l;
    }
    return immagini;
}

void mostra_sigillo(const std::array<QLabel*, 4>& immagini, int indice) {
    // Each label is shown only when its index equals indice, so -1, or any index outside 0 to
    // N_SIGILLI - 1, leaves every seal hidden.
    for (int i = 0; i < N_SIGILLI; ++i) immagini[static_cast<std::size_t>(i)]->setVisible(i == indice);
}

frmSoffil_info::frmSoffil_info(Stato& s, bool canalizzata, const QString& titolo_esci, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSoffil_info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(6330), tw(4920));
    Testo = new QPlainTextEdit(this);
    Testo->setObjectName(QStringLiteral("Testo"));
    Testo->setGeometry(tw(120, 120, 4332, 4588));
    Testo->setReadOnly(true);
    // The window shows no caption; a screen reader names it, and the
    // statement it holds, as the data sheet's button that opens it.
    nomina(this, s.testi.testi_scheda[43]);
    nomina(Testo, s.testi.testi_scheda[43]);
    Immagine_1 = crea_sigilli(this, tw(4560, 918, 1695, 2655), true);
    Bottone_1 = new QPushButton(this);
    Bottone_1->setObjectName(QStringLiteral("Bottone_1"));
    Bottone_1->setGeometry(tw(4680, 4130, 1452, 372));
    Bottone_1->setText(titolo_esci);
    connect(Bottone_1, &QPushButton::clicked, this, &QDialog::accept);

    const Certificazione c = certificazione_info(s.codice_amca_scheda, canalizzata);
    // Only a certified data sheet opens this window; anything else shows nothing.
    sigillo_ = c.sigillo;
    mostra_sigillo(Immagine_1, sigillo_);
    // Building a new QString lets replace work on that copy, and the shared text table keeps its
    // CR LF.
    Testo->setPlainText(
        c.certificata() ? QString(s.testi.testi_scheda[c.testo]).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        : QString());
    // Without a parent the window keeps the position Qt gives it.
    if (parent) move(parent->geometry().center() - rect().center());
}

}  // namespace soffil
