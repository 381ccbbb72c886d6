// Escape closes every dialog of the program that has a Cancel or an Exit, as
// that button does, wherever the focus is in it: no box, list or button keeps
// the key to itself. The dialogs that only OK ends (language, units, user
// data, chart options, About), and the list window (which would drop the
// quantities typed), stay open from every control and say so with the
// warning sound of a refused request.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "Finestre.h"
#include "FinestreProgramma.h"
#include "SchedaFixture.h"

namespace {

class TastoEsc : public fixture::Scheda {};

// The controls that take the focus from the keyboard, in creation order.
std::vector<QWidget*> controlli(QWidget* finestra) {
    std::vector<QWidget*> elenco;
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(finestra) && w->isEnabled() &&
            !w->focusProxy() && w->window() == finestra)
            elenco.push_back(w);
    return elenco;
}

TEST_F(TastoEsc, EscapeClosesEveryDialogFromEveryControl) {
    soffil::prepara_applicazione();
    ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    const soffil::FanRecord ventola = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    carica_curve_scheda(ventola);
    const QStringList restano = {"frmLanguage", "frmUnitsData", "frmUserData", "frmGraphOptions", "frmAbout",
                                 "frmConferma"};
    int dialoghi = 0;
    for (const fixture::FinestraProgramma& f : fixture::finestre_programma(s)) {
        std::unique_ptr<QWidget> prova(f.crea());
        // Qt's own message box closes by its own rules; the other windows are no dialogs.
        if (!qobject_cast<QDialog*>(prova.get()) || qobject_cast<QMessageBox*>(prova.get())) continue;
        ++dialoghi;
        prova->show();
        QApplication::processEvents();
        const std::size_t n = controlli(prova.get()).size();
        prova.reset();
        EXPECT_GT(n, 0u) << f.nome;
        // A fresh dialog for each control, since Escape closes it.
        for (std::size_t k = 0; k < n; ++k) {
            std::unique_ptr<QWidget> w(f.crea());
            auto* d = qobject_cast<QDialog*>(w.get());
            d->show();
            QApplication::processEvents();
            const std::vector<QWidget*> c = controlli(d);
            ASSERT_EQ(c.size(), n) << f.nome;
            SCOPED_TRACE(testing::Message() << f.nome << " " << c[k]->metaObject()->className() << " "
                                            << c[k]->objectName().toStdString());
            const QPointer<QDialog> vivo(d);
            c[k]->setFocus();
            const int segnali = script.segnali;
            QTest::keyClick(c[k], Qt::Key_Escape);
            QApplication::processEvents();
            if (!vivo) {
                // A window deleted when it closes.
                (void)w.release();
                EXPECT_FALSE(restano.contains(QString::fromStdString(f.nome)));
            } else if (restano.contains(QString::fromStdString(f.nome))) {
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(script.segnali, segnali + 1);
            } else {
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(d->result(), QDialog::Rejected);
            }
        }
    }
    EXPECT_GE(dialoghi, 15);
}

}  // namespace
