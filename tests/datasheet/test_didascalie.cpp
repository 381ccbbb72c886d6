// No caption of the data-sheet windows is drawn below the readable size (7
// points, or the window's own font less one and a half points when that is
// larger) and none is cut: every line lies whole in its control, a caption on
// two lines has the height for them, its ink (the descenders of its
// last line) wholly inside its cell, and the whole text is shown (elided only
// where the window already fills the screen). In every language (the custom
// one read from its file with the German texts), on a demo
// fan with a designed belt drive: the data sheet, its noise detail, the
// belt-drive results, the custom motor data, the performance curves and the
// dimension drawing. Values are left to the values' own test.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>

#include "SchedaFixture.h"
#include "TestiInteri.h"
#include "frmCustom.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmTrasmiss.h"
#include "frmVcurves2.h"

namespace {

using namespace soffil;

// The value controls of each window, by name: what is not one is a caption.
const std::map<QString, QRegularExpression> kValori = {
    {QStringLiteral("frmSoffil"), QRegularExpression(QStringLiteral(R"(^(Label2\(\d+\)|Label4\(1\))$)"))},
    {QStringLiteral("frmDettRum"), QRegularExpression(QStringLiteral(R"(^Label1[0-3]\(\d+\)$)"))},
    {QStringLiteral("frmTrasmiss"), QRegularExpression(QStringLiteral(R"(^Label2_\d+$)"))},
    {QStringLiteral("frmDisegno"), QRegularExpression(QStringLiteral(R"(^Label2\(\d+\)$)"))},
    {QStringLiteral("frmVcurves2"), QRegularExpression(QStringLiteral(R"(^Label2$)"))},
    {QStringLiteral("frmCustom"), QRegularExpression(QStringLiteral(R"(^$)"))},
};

struct Didascalia {
    std::string nome;
    QString testo;
    QFont carattere;
};

// The captions the window shows: labels, buttons, frame titles, list items
// and the title and unit rows of its tables, each with the font it is drawn in.
std::vector<Didascalia> didascalie(const QWidget& finestra) {
    const QRegularExpression& valori = kValori.at(finestra.objectName());
    std::vector<Didascalia> v;
    for (const QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&finestra) || valori.match(w->objectName()).hasMatch()) continue;
        const std::string nome = w->objectName().toStdString();
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (!l->text().isEmpty()) v.push_back({nome, l->text(), l->font()});
        } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
            if (!b->text().isEmpty()) v.push_back({nome, b->text(), b->font()});
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (!g->title().isEmpty()) v.push_back({nome, g->title(), g->font()});
        } else if (auto* t = qobject_cast<const QTableWidget*>(w)) {
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (const QTableWidgetItem* cella = t->item(r, c); cella && !cella->text().trimmed().isEmpty())
                        v.push_back({nome + " (" + std::to_string(r) + ", " + std::to_string(c) + ")", cella->text(),
                                     cella->data(Qt::FontRole).isValid() ? cella->font() : t->font()});
        }
    }
    return v;
}

class Didascalie : public fixture::Scheda {
protected:
    // Every caption of the window at the readable size or larger, whole.
    void controlla(const QWidget& finestra, const std::string& dove) {
        const double minimo = std::max(7.0, finestra.font().pointSizeF() - 1.5);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const bool a_schermo_pieno = finestra.width() + 8 >= area.width();
        const std::string chi = dove + " " + finestra.objectName().toStdString() + " ";
        const std::vector<Didascalia> tutte = didascalie(finestra);
        EXPECT_GE(tutte.size(), 3u) << chi;
        for (const Didascalia& d : tutte) {
            EXPECT_GE(d.carattere.pointSizeF(), minimo) << chi << d.nome << ": " << d.testo.toStdString();
            if (!a_schermo_pieno) {
                EXPECT_FALSE(d.testo.contains(QChar(0x2026))) << chi << d.nome << ": " << d.testo.toStdString();
            }
        }
        for (const std::string& t : fixture::testi_tagliati(finestra)) ADD_FAILURE() << chi << "cut: " << t;
        ++finestre[finestra.objectName()];
    }

    std::map<QString, int> finestre;
};

TEST_F(Didascalie, NoCaptionBelowTheReadableSizeNorCutInAnyLanguage) {
    struct Lingua {
        int numero;
        char separatore;
    };
    const Lingua lingue[] = {{1, ','}, {2, '.'}, {3, ','}, {4, ','}, {5, ','}, {kLinguaCustom, ','}};
    const QTemporaryDir cartella_custom;
    ASSERT_FALSE(fixture::file_lingua_custom(cartella_custom.path()).isEmpty());
    for (const Lingua& l : lingue) {
        lingua(l.numero);
        if (l.numero == kLinguaCustom) {
            ASSERT_TRUE(carica_testi_custom(cartella_custom.path(), s.testi).ok());
            ASSERT_EQ(s.testi.testi_cinghie[9], QStringLiteral("Statische Riemenvorspannung"));
        }
        s.separatore_decimale = l.separatore;
        const std::string dove = "language " + std::to_string(l.numero);
        seleziona(fixture::kSerieDemo, 3000, 500);
        // Sound on all four rows, a drawing and drives of the default section.
        const int i = risultato("DDM", "S");
        ASSERT_GE(i, 0);
        auto scheda = apri(i);
        controlla(*scheda, dove);
        controlla(finestra_dettaglio_rumore(), dove);
        script.rispostaModale = [&](QDialog* d) {
            controlla(*d, dove);
            return 0;  // the custom motor dialog is cancelled: no design follows
        };
        scheda->Standard->click();
        scheda->Custom->click();
        scheda->C_curve->click();
        scheda->C_DIsegno->click();
        script.rispostaModale = nullptr;
        EXPECT_TRUE(script.messaggi.isEmpty()) << dove;
    }
    for (const char* nome : {"frmSoffil", "frmDettRum", "frmTrasmiss", "frmCustom", "frmVcurves2", "frmDisegno"})
        EXPECT_EQ(finestre[QString::fromLatin1(nome)], 6) << nome;
}

}  // namespace
