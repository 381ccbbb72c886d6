// The captions' rule on a small window drawn like the data-sheet windows: a
// frame with a column of names, their values beside them and a button to the
// right. A caption keeps its size when it fits, else shrinks to no less than
// the readable size, else takes two lines in a taller row, else widens its
// column and the window, never past the screen, where it is elided at last.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <array>
#include <memory>

#include "AppQt.h"
#include "Caratteri.h"
#include "TestiInteri.h"
#include "TestoAdattato.h"

namespace {

using namespace soffil;

// Three rows of name and value in a frame, a button beside the frame.
struct Finestra {
    Finestra() {
        finestra.setFont(carattere_scheda());
        finestra.setFixedSize(300, 120);
        cornice = new QGroupBox(&finestra);
        cornice->setGeometry(0, 0, 220, 80);
        for (int r = 0; r < 3; ++r) {
            nomi[r] = new QLabel(cornice);
            nomi[r]->setGeometry(8, 16 + 16 * r, 110, 16);
            nomi[r]->setFrameShape(QFrame::Box);
            nomi[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            valori[r] = new QLabel(QStringLiteral("123"), cornice);
            valori[r]->setGeometry(118, 16 + 16 * r, 50, 16);
        }
        pulsante = new QPushButton(&finestra);
        pulsante->setGeometry(230, 10, 60, 25);
        sotto = new QPushButton(&finestra);
        sotto->setGeometry(10, 90, 60, 25);
    }
    void nomi_a(const std::array<QString, 3>& testi) {
        std::vector<std::pair<QLabel*, QString>> colonna;
        for (int r = 0; r < 3; ++r) colonna.emplace_back(nomi[r], testi[r]);
        testi_adattati(colonna, 8.25);
    }
    QDialog finestra;
    QGroupBox* cornice;
    std::array<QLabel*, 3> nomi{};
    std::array<QLabel*, 3> valori{};
    QPushButton* pulsante;
    QPushButton* sotto;
};

class TestoAdattato : public ::testing::Test {
protected:
    void SetUp() override { fixture::appQt(); }
    static int larghezza_schermo() { return QGuiApplication::primaryScreen()->availableGeometry().width(); }
};

TEST_F(TestoAdattato, ACaptionShrinksThenWrapsThenWidensItsColumn) {
    const QString corta = QStringLiteral(" Belt Type");
    const QString lunga = QStringLiteral(" Max. zulässige Leistung der Welle");
    const QString parola = QStringLiteral(" Riemengeschwindigkeitsmessung");
    struct Caso {
        const char* nome;
        QString testo;
        bool piu_piccolo, due_righe, colonna_piu_larga;
    };
    const Caso casi[] = {
        {"fits as drawn", corta, false, false, false},
        {"fits smaller", QStringLiteral(" Riemengeschwindigkeit"), true, false, false},
        // Too long for one line even at the readable size: two lines, as large as they fit.
        {"two lines", lunga, false, true, false},
        // Its last line reaches below the baseline (a "g"): the row holds its descenders too.
        {"two lines with a descender below", QStringLiteral(" Dynamische Wellenbelastung"), false, true, false},
        {"one long word", parola, true, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Finestra f;
        const QSize prima = f.finestra.size();
        f.nomi_a({corta, c.testo, corta});
        const QLabel* l = f.nomi[1];
        EXPECT_EQ(l->font().pointSizeF() < 8.25, c.piu_piccolo) << l->font().pointSizeF();
        EXPECT_GE(l->font().pointSizeF(), 7.0);
        // One size for the column.
        EXPECT_EQ(f.nomi[0]->font().pointSizeF(), l->font().pointSizeF());
        EXPECT_EQ(l->text().contains(QLatin1Char('\n')), c.due_righe) << l->text().toStdString();
        EXPECT_EQ(QString(l->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), c.testo);
        EXPECT_LE(riga_piu_larga(l->font(), l->text()), spazio_testo(l, l->font()));
        EXPECT_TRUE(l->toolTip().isEmpty());
        if (c.due_righe) {
            // The row holds both lines; its value grows with it, the rows below and the window make way.
            EXPECT_GE(spazio_verticale(l), altezza_righe(l->font(), 2));
            const auto [in_alto, in_basso] = fixture::righe_inchiostro(*l);
            EXPECT_GE(in_alto, l->contentsRect().top());
            EXPECT_LE(in_basso, l->contentsRect().bottom());
            EXPECT_EQ(f.valori[1]->height(), l->height());
            EXPECT_GE(f.nomi[2]->y(), l->geometry().bottom() - 3);
            EXPECT_GT(f.finestra.height(), prima.height());
            EXPECT_EQ(f.sotto->y() - 90, f.finestra.height() - prima.height());
        } else {
            EXPECT_EQ(f.finestra.height(), prima.height());
        }
        if (c.colonna_piu_larga) {
            // Names widen together; values, the frame, the button beside it and the window make way.
            const int di_piu = l->width() - 110;
            EXPECT_GT(di_piu, 0);
            EXPECT_EQ(f.nomi[0]->width(), l->width());
            EXPECT_EQ(f.valori[1]->x(), 118 + di_piu);
            EXPECT_EQ(f.cornice->width(), 220 + di_piu);
            EXPECT_EQ(f.pulsante->x(), 230 + di_piu);
            EXPECT_EQ(f.sotto->geometry(), QRect(10, 90, 60, 25));
            EXPECT_EQ(f.finestra.width(), prima.width() + di_piu);
        } else {
            EXPECT_EQ(l->width(), 110);
            EXPECT_EQ(f.finestra.width(), prima.width());
        }
    }
}

// A word longer than the screen: the window grows to the screen's edge, no
// further, and the caption is elided at the readable size, whole in its tool tip.
TEST_F(TestoAdattato, AtTheScreensEdgeTheCaptionIsElided) {
    Finestra f;
    const QString enorme = QString(larghezza_schermo() / 4, QLatin1Char('W'));
    f.nomi_a({QStringLiteral(" A"), enorme, QStringLiteral(" B")});
    const QLabel* l = f.nomi[1];
    EXPECT_GE(l->font().pointSizeF(), 7.0);
    EXPECT_LE(f.finestra.width(), larghezza_schermo());
    EXPECT_GE(f.finestra.width(), larghezza_schermo() - 40);
    EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << l->text().toStdString();
    EXPECT_LE(riga_piu_larga(l->font(), l->text()), spazio_testo(l, l->font()));
    EXPECT_EQ(l->toolTip(), enorme);
    // The other names are whole.
    EXPECT_EQ(f.nomi[0]->text(), QStringLiteral(" A"));
}

// A button's caption: one line, else two lines, else a wider button; never
// below the readable size.
TEST_F(TestoAdattato, AButtonWidensWhenItsCaptionFitsNoOtherWay) {
    struct Caso {
        QString testo;
        bool due_righe, piu_largo;
    };
    const Caso casi[] = {{QStringLiteral("Exit"), false, false},
                         {QStringLiteral("Berechnen Sie"), true, false},
                         {QStringLiteral("Riemenberechnungsprogramm"), false, true}};
    for (const Caso& c : casi) {
        Finestra f;
        f.pulsante->setFixedHeight(34);
        testo_pulsante_adattato(f.pulsante, c.testo);
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_GE(f.pulsante->font().pointSizeF(), 7.0);
        EXPECT_EQ(f.pulsante->text().contains(QLatin1Char('\n')), c.due_righe);
        EXPECT_EQ(QString(f.pulsante->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), c.testo);
        EXPECT_LE(riga_piu_larga(f.pulsante->font(), f.pulsante->text()), f.pulsante->width() - 8);
        EXPECT_EQ(f.pulsante->width() > 60, c.piu_largo);
        EXPECT_EQ(f.finestra.width() - 300, f.pulsante->width() - 60);
    }
}

// Fitted again after the window was put back as drawn, short captions leave
// no trace of the long ones before them.
TEST_F(TestoAdattato, TheWindowGoesBackToItsLayoutForAnotherLanguage) {
    Finestra f;
    ripristina_disegno(&f.finestra);
    f.nomi_a({QStringLiteral(" Riemengeschwindigkeitsmessung"), QStringLiteral(" Statische Riemenvorspannung an"),
              QStringLiteral(" B")});
    ASSERT_NE(f.finestra.size(), QSize(300, 120));
    ripristina_disegno(&f.finestra);
    f.nomi_a({QStringLiteral(" Belt Type"), QStringLiteral(" Belt Speed"), QStringLiteral(" Test Force")});
    EXPECT_EQ(f.finestra.size(), QSize(300, 120));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(f.nomi[r]->geometry(), QRect(8, 16 + 16 * r, 110, 16));
        EXPECT_EQ(f.valori[r]->geometry(), QRect(118, 16 + 16 * r, 50, 16));
        EXPECT_EQ(f.nomi[r]->font().pointSizeF(), 8.25);
    }
    EXPECT_EQ(f.pulsante->geometry(), QRect(230, 10, 60, 25));
}

}  // namespace
