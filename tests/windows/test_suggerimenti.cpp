// Every tooltip of the program inside the screen that shows it: a text with
// a word wider than the screen (a file's name, a path) has its lines broken
// within the screen's width, after a "/" or a blank where the line has one,
// else between characters; one that would still be taller than the screen is
// shortened in the middle, its start and its end kept. Whatever shows the
// tooltip: a control's own, a table's cell, a window's own call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

#include "AppQt.h"
#include "Suggerimenti.h"

using namespace soffil;

namespace {

TEST(Suggerimenti, OgniRigaEntraNellaLarghezza) {
    fixture::appQt();
    const QFontMetrics m(QToolTip::font());
    const int larghezza = m.horizontalAdvance(QString(20, QLatin1Char('W')));
    const struct {
        const char* caso;
        QString testo;
        QStringList righe;  // where known
    } casi[] = {
        {"short: one line", QStringLiteral("Printer:  PDF file"), {QStringLiteral("Printer:  PDF file")}},
        {"its own line breaks stay", QStringLiteral("one\ntwo"), {QStringLiteral("one"), QStringLiteral("two")}},
        {"a path: after its last \"/\" that fits",
         QStringLiteral("/WWWWWWWWWW/WWWWWWWWWW/WWWWW.pdf"),
         {QStringLiteral("/WWWWWWWWWW/"), QStringLiteral("WWWWWWWWWW/WWWWW.pdf")}},
        {"one word: between characters", QString(50, QLatin1Char('W')),
         {QString(20, QLatin1Char('W')), QString(20, QLatin1Char('W')), QString(10, QLatin1Char('W'))}},
        {"a \"/\" too near the start is passed by", QStringLiteral("/W") + QString(40, QLatin1Char('W')),
         {QStringLiteral("/W") + QString(18, QLatin1Char('W')), QString(20, QLatin1Char('W')), QStringLiteral("WW")}},
        {"a pair of surrogates stays whole", QString(19, QLatin1Char('W')) + QStringLiteral("\U0001F600\U0001F600"), {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QStringList righe = righe_suggerimento(c.testo, m, larghezza);
        if (!c.righe.isEmpty()) {
            EXPECT_EQ(righe, c.righe);
        }
        EXPECT_EQ(righe.join(QString()), QString(c.testo).remove(QLatin1Char('\n')));
        for (const QString& r : righe) {
            EXPECT_LE(m.horizontalAdvance(r), larghezza) << r.toStdString();
            EXPECT_FALSE(!r.isEmpty() && r.back().isHighSurrogate()) << r.toStdString();
        }
    }
}

// The text laid out for the room a screen gives: every line within its
// width, as many lines as its height holds; a text that needs more is
// shortened in the middle, its start and its end kept.
TEST(Suggerimenti, UnTestoTroppoAltoSiAccorciaNelMezzo) {
    fixture::appQt();
    const QFontMetrics m(QToolTip::font());
    const QString lungo = QStringLiteral("/start") + QString(5000, QLatin1Char('W')) + QStringLiteral("end.pdf");
    for (const QSize spazio : {QSize(780, 580), QSize(1004, 748), QSize(300, 100)}) {
        SCOPED_TRACE(std::to_string(spazio.width()) + "x" + std::to_string(spazio.height()));
        QTextDocument d;
        d.setHtml(suggerimento_nello_spazio(lungo, m, spazio));
        const QStringList righe = d.toPlainText().split(QLatin1Char('\n'));
        EXPECT_LE(righe.size() * m.lineSpacing(), std::max(spazio.height(), m.lineSpacing()));
        for (const QString& r : righe) EXPECT_LE(m.horizontalAdvance(r), std::max(spazio.width(), m.horizontalAdvance(r.left(1))));
        const QString letto = righe.join(QString());
        EXPECT_TRUE(letto.startsWith(QStringLiteral("/st"))) << letto.left(20).toStdString();
        EXPECT_TRUE(letto.endsWith(QStringLiteral(".pdf"))) << letto.right(20).toStdString();
        EXPECT_TRUE(letto.contains(QChar(0x2026)));
    }
    // Where it fits, whole; a "<" and blanks read as typed.
    QTextDocument d;
    const QString corto = QStringLiteral("a <b>  c");
    d.setHtml(suggerimento_nello_spazio(corto, m, QSize(780, 580)));
    EXPECT_EQ(d.toPlainText().replace(QChar(0x00A0), QLatin1Char(' ')), corto);
}

// Tooltips shown by Qt for every kind of caller, at the screen's corners:
// each inside the screen, its text whole where it fits.
TEST(Suggerimenti, OgniSuggerimentoStaNelloSchermo) {
    fixture::appQt();
    suggerimenti_nello_schermo();
    QLabel sotto(QStringLiteral("x"));
    sotto.resize(100, 30);
    sotto.show();
    // Its window active, as the user points at it: an activation arriving
    // later would close the tooltip.
    sotto.activateWindow();
    QApplication::processEvents();
    const QRect schermo = sotto.screen()->availableGeometry();
    const QString nome = QStringLiteral("Printer:  PDF file ") + QString(251, QLatin1Char('W')) + QStringLiteral(".pdf");
    const QString frase = QStringLiteral("word ").repeated(200).trimmed();
    for (const QString& testo : {nome, frase, QStringLiteral("short")})
        for (const QPoint dove : {schermo.topLeft(), schermo.center(), schermo.bottomRight(),
                                  QPoint(schermo.right(), schermo.top()), QPoint(schermo.left(), schermo.bottom())}) {
            SCOPED_TRACE(testo.left(20).toStdString() + " at " + std::to_string(dove.x()) + "," + std::to_string(dove.y()));
            QToolTip::showText(dove, testo, &sotto);
            QApplication::processEvents();
            QLabel* mostrato = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) mostrato = qobject_cast<QLabel*>(w);
            ASSERT_NE(mostrato, nullptr);
            EXPECT_TRUE(schermo.contains(mostrato->geometry())) << testo.size() << ": " << mostrato->geometry().x() << ","
                                                                << mostrato->geometry().y() << " " << mostrato->width()
                                                                << "x" << mostrato->height();
            QTextDocument d;
            if (Qt::mightBeRichText(mostrato->text()))
                d.setHtml(mostrato->text());
            else
                d.setPlainText(mostrato->text());
            QString letto = d.toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
            if (testo == frase) letto.replace(QLatin1Char('\n'), QLatin1Char(' '));
            else letto.remove(QLatin1Char('\n'));
            EXPECT_EQ(letto, testo);
            QToolTip::hideText();
            mostrato->hide();
        }
}

}  // namespace
