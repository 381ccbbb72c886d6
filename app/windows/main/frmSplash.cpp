/*
 * Builds a frameless splash window of fixed size that deletes itself when closed. A framed column
 * holds a banner, the product title, a subtitle, a platform line, the version line and a notice.
 * The width is fixed at 520 pixels and the height is fitted to the texts at that width. Any key or
 * mouse press closes the window, so the caller's pointer to it is invalid after either.
 */
#include "frmSplash.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "Banner.h"
#include "Versione.h"

namespace soffil {
namespace {

// Creates a label, owned by padre, with the given object name and text and a font of the given
// point size and weight; every splash label shares this font family.
QLabel* etichetta(const QString& nome, const QString& testo, qreal punti, bool grassetto, QWidget* padre) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    l->setFont(f);
    return l;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Closing by key or click frees the window, so no owner has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    // The filled Window-role background makes the frame paint opaque behind the labels.
    Frame1->setBackgroundRole(QPalette::Window);

    Image1 = new Banner(Frame1);
    lblProductName = etichetta(QStringLiteral("lblProductName"), versione::titolo, 32.25, true, Frame1);
    lblProductName->setStyleSheet(QStringLiteral("background: white; padding: 0 6px;"));
    // The fixed size policy keeps the label as wide as its text, so the white strip hugs the title
    // instead of spanning the frame.
    lblProductName->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lblCompanyProduct =
        etichetta(QStringLiteral("lblCompanyProduct"), QStringLiteral("Fan Selection Program"), 18, true, Frame1);
    lblPlatform =
        etichetta(QStringLiteral("lblPlatform"), QStringLiteral("Win 95, 98, 2000, NT e XP"), 12, true, Frame1);
    lblPlatform->setWordWrap(true);
    // The text reads "Version ", then the numbers, then " - " and the comments from versione.
    lblVersion = etichetta(QStringLiteral("lblVersion"),
                           QStringLiteral("Version ") + versione::numeri() + QStringLiteral(" - ") + versione::commenti,
                           12, true, Frame1);
    lblAvviso = etichetta(QStringLiteral("lblAvviso"),
                          QStringLiteral("Copyright ORVESTA Morsland. Data of the demonstration archive."), 8.25,
                          false, Frame1);
    lblAvviso->setStyleSheet(QStringLiteral("background: white; padding: 0 3px;"));
    lblAvviso->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* contenuto = new QVBoxLayout(Frame1);
    contenuto->addWidget(Image1);
    contenuto->addSpacing(10);
    contenuto->addWidget(lblProductName, 0, Qt::AlignHCenter);
    contenuto->addWidget(lblCompanyProduct, 0, Qt::AlignHCenter);
    contenuto->addSpacing(10);
    contenuto->addWidget(lblPlatform, 0, Qt::AlignRight);
    contenuto->addWidget(lblVersion, 0, Qt::AlignRight);
    contenuto->addSpacing(10);
    contenuto->addWidget(lblAvviso, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Frame1);
    // The width is fixed before the height is taken. The height is the larger of the size hint and
    // the layout's height at 520 pixels, which counts the word-wrapped platform line.
    setFixedWidth(520);
    // A fixed frame: as high as its texts need at that width.
    setFixedHeight(std::max(sizeHint().height(), layout->hasHeightForWidth() ? layout->heightForWidth(520) : 0));
}

// The key is not inspected: any key closes the splash.
void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

void frmSplash::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace soffil
