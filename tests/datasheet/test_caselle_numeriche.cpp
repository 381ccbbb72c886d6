// Every numeric box of the program under its own context menu: the menu takes
// the focus while it is open and gives it back as it closes, and the box's
// Paste and Undo then work at the caret the user left, as their keys do. A
// menu that closes is not the user entering the box.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "CasellaNumerica.h"
#include "EditorGriglia.h"
#include "SchedaFixture.h"
#include "Subset.h"
#include "frmConferma.h"
#include "frmCustom.h"
#include "frmSelezione.h"

namespace {

using namespace soffil;

class CaselleNumeriche : public fixture::Scheda {
protected:
    void TearDown() override {
        finestra.reset();
        fixture::Scheda::TearDown();
    }
    // Shows the window active, as the user has it in front of him.
    void mostra(std::unique_ptr<QWidget> w) {
        finestra = std::move(w);
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    }
    std::unique_ptr<QWidget> finestra;
};

// The box's own context menu, opened as Qt opens it on a right click at the
// caret (the menu is a real popup that takes the focus), and the command
// chosen in it with the mouse: the menu closes and gives the focus back,
// then runs the command.
void comando_dal_menu(QLineEdit* e, const QString& comando) {
    const QPoint punto = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, e->mapToGlobal(punto));
    QCoreApplication::sendEvent(e, &evento);
    QCoreApplication::processEvents();  // the user takes his time to choose
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu opened";
    QAction* voce = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().section(QLatin1Char('\t'), 0, 0) == comando) voce = a;
    ASSERT_NE(voce, nullptr) << comando.toStdString();
    ASSERT_TRUE(voce->isEnabled()) << comando.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(voce).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(e->hasFocus());
    // The menu deletes itself when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "1234", the caret after "12", "5" pasted from the box's menu: "12534";
// Undo from the same menu: "1234". The box, in its window, is entered as the
// user enters it (Tab, a click, the program's focus), which selects its whole
// text, before the caret is put. (The selection's air-volume reduction opens
// only for a series whose name ends in I, which the demo archive has not.)
TEST_F(CaselleNumeriche, ThePasteAndUndoOfTheBoxsMenuWorkAtTheCaret) {
    struct Caso {
        const char* nome;
        // Opens the box's window and gives the box the focus; the box.
        std::function<QLineEdit*()> apri;
        const char* testo = "1234";
        int cursore = 2;
        const char* incollato = "5";
        const char* atteso = "12534";
    };
    const auto selezione = [this](int i, std::function<void(frmSelezione&)> prepara = {}) {
        return [this, i, prepara]() -> QLineEdit* {
            s.subset_corrente = SUBSET_TUTTI;
            s.avvio_in_corso = false;
            auto w = std::make_unique<frmSelezione>(s);
            frmSelezione* f = w.get();
            if (prepara) prepara(*f);
            mostra(std::move(w));
            QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(i)];
            EXPECT_TRUE(e->isEnabled());
            e->setFocus(Qt::TabFocusReason);
            return e;
        };
    };
    const auto scheda = [this](int i) {
        return [this, i]() -> QLineEdit* {
            s.risultati[0] = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
            auto w = apri(0);
            frmSoffil* f = w.get();
            mostra(std::move(w));
            QLineEdit* e = f->Trasm_in[static_cast<std::size_t>(i)];
            e->setFocus(Qt::TabFocusReason);
            return e;
        };
    };
    const auto motore = [this](int k) {
        return [this, k]() -> QLineEdit* {
            auto w = std::make_unique<frmCustom>(s);
            frmCustom* f = w.get();
            mostra(std::move(w));
            QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(k)];
            QTest::mouseClick(e, Qt::LeftButton);
            return e;
        };
    };
    // A quantity of the list: the cell's editor, opened with the quantity
    // all selected.
    const auto quantita = [this](bool accessorio) {
        return [this, accessorio]() -> QLineEdit* {
            s.indice_gamma = 1;
            s.indice_serie = 1;
            // Another fan for each row: the list keeps the earlier ones.
            s.indice_ventola = accessorio ? 2 : 1;
            s.modifica_da_ordine = false;
            auto w = std::make_unique<frmConferma>(s, QList<Accessorio>{{"Inlet guard", "IG-1", "2"}});
            frmConferma* f = w.get();
            mostra(std::move(w));
            f->Aggiungi_Click();
            if (accessorio) {
                f->ListView3->topLevelItem(0)->setSelected(true);
                f->Add_acces_Click();
            }
            EditorGriglia* editor = accessorio ? f->TxtEdit1 : f->txtEdit;
            EXPECT_TRUE(editor->aperto());
            return editor->aperto() ? editor->editor() : nullptr;
        };
    };
    const Caso casi[] = {
        {"selection: air volume", selezione(0)},
        {"selection: pressure", selezione(1)},
        {"selection: temperature", selezione(2)},
        {"selection: altitude", selezione(3)},
        {"selection: fixed density", selezione(4, [](frmSelezione& f) { f.RO_opt_Click(1); })},
        {"selection: motor efficiency", selezione(6), "4", 0, "1", "14"},
        {"selection: power correction", selezione(7, [](frmSelezione& f) { f.FCP_opt_Click(1); }), "4", 0, "1", "14"},
        {"belt drive: bearing life", scheda(0)},
        {"belt drive: speed change", scheda(1)},
        {"belt drive: centre distance", scheda(2)},
        {"custom motor: speed", motore(0)},
        {"custom motor: power", motore(1)},
        {"custom motor: shaft diameter", motore(2)},
        {"custom motor: service factor", motore(3)},
        {"custom motor: radial load", motore(4)},
        {"custom motor: bearing life", motore(5)},
        {"list: a fan's quantity", quantita(false)},
        {"list: an accessory's quantity", quantita(true)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QLineEdit* e = c.apri();
        ASSERT_NE(e, nullptr);
        QCoreApplication::processEvents();  // the entry's own selection done
        ASSERT_TRUE(e->hasFocus());
        // Entering the box selects its whole text, so that typing replaces it.
        EXPECT_FALSE(e->text().isEmpty());
        EXPECT_EQ(e->selectedText(), e->text());
        e->setText(QString::fromLatin1(c.testo));
        e->setCursorPosition(c.cursore);
        script.messaggi.clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.incollato));
        comando_dal_menu(e, QLineEdit::tr("&Paste"));
        QCoreApplication::processEvents();
        EXPECT_EQ(e->text().toStdString(), c.atteso);
        comando_dal_menu(e, QLineEdit::tr("&Undo"));
        QCoreApplication::processEvents();
        EXPECT_EQ(e->text().toStdString(), c.testo);
        for (const auto& m : script.messaggi) ADD_FAILURE() << m.testo.toStdString();
        finestra.reset();
    }
}

}  // namespace
