// A group of choices with hidden options, driven by real keys: a hidden option
// is out of the keyboard's reach as a greyed-out one is. The arrow keys pass
// it by, and where the chosen option is hidden the group's one stop of Tab is
// on the first option that can be reached, so that Tab still enters the group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <ostream>
#include <vector>

#include "AppQt.h"
#include "GruppoScelte.h"

using namespace soffil;

// Texts readable in a failure.
void PrintTo(const QString& testo, std::ostream* os) { *os << '"' << testo.toStdString() << '"'; }

namespace {

// A window of a box, four options A to D and a button, in this Tab order.
struct Finestra {
    Finestra() {
        auto* colonna = new QVBoxLayout(&w);
        casella = new QLineEdit(&w);
        casella->setObjectName(QStringLiteral("casella"));
        colonna->addWidget(casella);
        QList<QAbstractButton*> elenco;
        for (std::size_t i = 0; i < opzioni.size(); ++i) {
            opzioni[i] = new QRadioButton(QString(QChar(u'A' + static_cast<char16_t>(i))), &w);
            opzioni[i]->setObjectName(opzioni[i]->text());
            colonna->addWidget(opzioni[i]);
            elenco << opzioni[i];
        }
        pulsante = new QPushButton(QStringLiteral("OK"), &w);
        pulsante->setObjectName(QStringLiteral("OK"));
        colonna->addWidget(pulsante);
        gruppo = new GruppoScelte(elenco, &w);
    }
    QString scelta() const {
        for (const QRadioButton* o : opzioni)
            if (o->isChecked()) return o->objectName();
        return {};
    }
    QWidget w;
    QLineEdit* casella;
    std::array<QRadioButton*, 4> opzioni{};
    QPushButton* pulsante;
    GruppoScelte* gruppo;
};

struct Tasto {
    Qt::Key tasto;
    Qt::KeyboardModifiers modificatori = Qt::NoModifier;
};

TEST(GruppoScelte, AHiddenOptionIsOutOfReach) {
    fixture::appQt();
    struct Caso {
        const char* nome;
        int scelta;                  // the option chosen before the window opens
        std::vector<int> nascoste;   // hidden before the window opens
        std::vector<int> nascoste_poi;  // hidden once it is open
        std::vector<int> mostrate_poi;  // shown again once it is open
        const char* da;              // the control the keys start in
        std::vector<Tasto> tasti;
        const char* fuoco;           // where the focus ends
        const char* scelta_dopo;
    };
    const Tasto tab{Qt::Key_Tab}, indietro{Qt::Key_Tab, Qt::ShiftModifier}, giu{Qt::Key_Down}, su{Qt::Key_Up},
        destra{Qt::Key_Right}, sinistra{Qt::Key_Left};
    const Caso casi[] = {
        {"the chosen option hidden: Tab enters on the first shown", 1, {1}, {}, {}, "casella", {tab}, "A", "B"},
        {"the chosen option hidden: Shift+Tab enters on the first shown", 1, {1}, {}, {}, "OK", {indietro}, "A",
         "B"},
        {"the chosen and the first hidden: Tab enters on the next shown", 0, {0, 1}, {}, {}, "casella", {tab}, "C",
         "A"},
        {"Down passes a hidden option by", 0, {1}, {}, {}, "A", {giu}, "C", "C"},
        {"Right passes two hidden options by", 0, {1, 2}, {}, {}, "A", {destra}, "D", "D"},
        {"Up passes a hidden option by", 3, {2}, {}, {}, "D", {su}, "B", "B"},
        {"Left on the first shown: none", 2, {0, 1}, {}, {}, "C", {sinistra}, "C", "C"},
        {"Down on the last shown: none", 1, {2, 3}, {}, {}, "B", {giu}, "B", "B"},
        {"the chosen option hidden while open: Tab enters on the first shown", 2, {}, {2}, {}, "casella", {tab}, "A",
         "C"},
        {"hidden while open: Down passes it by", 0, {}, {1}, {}, "A", {giu}, "C", "C"},
        {"hidden and shown again: Tab enters on the chosen option", 2, {2}, {}, {2}, "casella", {tab}, "C", "C"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Finestra f;
        f.opzioni[static_cast<std::size_t>(c.scelta)]->setChecked(true);
        for (int i : c.nascoste) f.opzioni[static_cast<std::size_t>(i)]->hide();
        f.w.show();
        f.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
        for (int i : c.nascoste_poi) f.opzioni[static_cast<std::size_t>(i)]->hide();
        for (int i : c.mostrate_poi) f.opzioni[static_cast<std::size_t>(i)]->show();
        auto* da = f.w.findChild<QWidget*>(QString::fromLatin1(c.da));
        ASSERT_NE(da, nullptr);
        da->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(da->hasFocus());
        for (const Tasto& t : c.tasti) {
            QWidget* fuoco = QApplication::focusWidget();
            ASSERT_NE(fuoco, nullptr);
            QTest::keyClick(fuoco, t.tasto, t.modificatori);
            QApplication::processEvents();
        }
        QWidget* fuoco = QApplication::focusWidget();
        EXPECT_EQ(fuoco ? fuoco->objectName() : QString(), QString::fromLatin1(c.fuoco));
        EXPECT_EQ(f.scelta(), QString::fromLatin1(c.scelta_dopo));
        // The group's stop is an option the keyboard can reach.
        QAbstractButton* fermata = f.gruppo->fermata();
        ASSERT_NE(fermata, nullptr);
        EXPECT_TRUE(fermata->isVisible()) << fermata->objectName().toStdString();
    }
}

}  // namespace
