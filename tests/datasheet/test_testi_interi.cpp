// Every caption and every value of the data-sheet windows lies whole in its
// control, measured with the font it is drawn in: the data sheet with its
// belt-drive input, the noise detail, the belt-drive results (every drive of
// the grid), the custom motor data, the performance curves and the dimension
// drawing. Captions in the five languages; values over the fans of the demo
// archive at several duty points in metric and imperial units, and the drive
// whose motor bearings last over a million hours (SPB belts, two poles).
// The settings dialogs are checked by windows_test_finestre.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <set>

#include "SchedaFixture.h"
#include "TestiInteri.h"
#include "frmCustom.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmTrasmiss.h"
#include "frmVcurves2.h"

namespace {

using namespace soffil;

// Which windows of the data sheet's commands to open as well.
struct Comandi {
    bool cinghie = true, curve = true, disegno = true;
};

class TestiInteri : public fixture::Scheda {
protected:
    void controlla(const QWidget& finestra, const std::string& dove) {
        for (const std::string& t : fixture::testi_tagliati(finestra))
            ADD_FAILURE() << dove << " " << finestra.objectName().toStdString() << " " << t;
        ++finestre;
    }

    // The data sheet of result i with its noise detail, then the windows its
    // commands open: the belt-drive results (each of its drives in turn),
    // the performance curves and the dimension drawing. Returns the most
    // digits of a motor bearing life that the drives showed.
    int controlla_scheda(int i, const std::string& dove, const QString& cinghia = QStringLiteral("SPA"),
                         const QString& poli = QStringLiteral("4"), Comandi comandi = {}) {
        auto w = apri(i);
        controlla(*w, dove);
        controlla(finestra_dettaglio_rumore(), dove);
        int cifre_durata = 0;
        script.rispostaModale = [&](QDialog* d) {
            if (auto* t = qobject_cast<frmTrasmiss*>(d)) {
                for (int r = frmTrasmiss::kRigheFisse; r < t->Trasmis_Grid->rowCount() - 1; ++r) {
                    t->Trasmis_Grid->setCurrentCell(r, 0);
                    controlla(*t, dove + " drive " + std::to_string(r - 1));
                    cifre_durata = std::max(cifre_durata, static_cast<int>(t->Label2[15]->text().size()));
                }
            } else {
                controlla(*d, dove);
            }
            return 1;
        };
        w->Tipo_cingh->setCurrentText(cinghia);
        w->Poli_mot->setCurrentText(poli);
        if (comandi.cinghie) w->Standard->click();
        if (comandi.curve) w->C_curve->click();
        if (comandi.disegno) w->C_DIsegno->click();
        script.rispostaModale = nullptr;
        script.messaggi.clear();  // a fan without a drive of that section is told so
        return cifre_durata;
    }

    int finestre = 0;
};

TEST_F(TestiInteri, CaptionsLieWholeInEveryLanguageAndUnitSystem) {
    for (const bool imperiali : {false, true}) {
        unita(imperiali ? 3 : 0, imperiali ? 3 : 0, imperiali ? 1 : 0, imperiali);
        for (int l = 1; l <= 5; ++l) {
            lingua(l);
            const std::string dove = "language " + std::to_string(l) + (imperiali ? " imperial" : " metric");
            seleziona(fixture::kSerieDemo, 3000, 500);
            // Sound on all four rows, a drawing and drives of the default section.
            const int i = risultato("DDM", "S");
            ASSERT_GE(i, 0);
            controlla_scheda(i, dove);
            frmCustom custom(s);
            controlla(custom, dove);
        }
    }
    EXPECT_GE(finestre, 2 * 5 * 6);
}

// The names of one frame (of one column in the belt-drive window's drive
// frame) share one size: the design's, or the largest at which all of them
// fit, three pixels clear of their labels' edges (a quarter point more and
// one would not), on one line or, where the readable size is too wide for
// one, on two; never below the readable size.
TEST_F(TestiInteri, NamesOfAFrameShareTheLargestSizeThatFitsThemAll) {
    const auto uno_per_cornice = [](const std::vector<QLabel*>& nomi, double progetto, const std::string& dove) {
        std::set<double> misure;
        bool uno_non_entra = false;
        for (const QLabel* l : nomi) {
            if (l->text().isEmpty()) continue;
            misure.insert(l->font().pointSizeF());
            QFont piu = l->font();
            piu.setPointSizeF(piu.pointSizeF() + 0.25);
            if (fixture::riga_piu_larga(piu, l->text()) >
                std::min(fixture::larghezza_testo(*l, piu), l->width() - 6))
                uno_non_entra = true;
        }
        ASSERT_EQ(misure.size(), 1u) << dove;
        EXPECT_LE(*misure.begin(), progetto) << dove;
        EXPECT_GE(*misure.begin(), 7.0) << dove;
        EXPECT_TRUE(*misure.begin() == progetto || uno_non_entra) << dove << " " << *misure.begin();
    };
    std::set<double> scheda_punto_lavoro;
    for (int l = 1; l <= 5; ++l) {
        lingua(l);
        seleziona(fixture::kSerieDemo, 3000, 500);
        const int i = risultato("DDM", "S");
        ASSERT_GE(i, 0);
        auto w = apri(i);
        const auto nomi = [&](std::initializer_list<int> indici) {
            std::vector<QLabel*> v;
            for (int k : indici) v.push_back(w->Label1[static_cast<std::size_t>(k)]);
            return v;
        };
        const std::string dove = "language " + std::to_string(l);
        uno_per_cornice(nomi({10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20}), 8.25, dove + " working point");
        uno_per_cornice(nomi({11, 12, 13, 14}), 8.25, dove + " limits");
        uno_per_cornice(nomi({15, 16, 17, 18}), 8.25, dove + " sound");
        uno_per_cornice({w->Label5.begin(), w->Label5.end()}, 7.5, dove + " belt drive");
        scheda_punto_lavoro.insert(w->Label1[1]->font().pointSizeF());
        script.rispostaModale = [&](QDialog* d) {
            if (auto* t = qobject_cast<frmTrasmiss*>(d)) {
                const auto righe = [&](std::size_t primo, std::size_t ultimo) {
                    return std::vector<QLabel*>(t->Label1.begin() + primo, t->Label1.begin() + ultimo + 1);
                };
                uno_per_cornice(righe(0, 3), 8.25, dove + " drive, first column");
                uno_per_cornice(righe(4, 7), 8.25, dove + " drive, second column");
                uno_per_cornice(righe(8, 11), 8.25, dove + " drive, third column");
                uno_per_cornice(righe(12, 19), 8.25, dove + " motor");
                uno_per_cornice(righe(20, 26), 8.25, dove + " fan");
                uno_per_cornice(righe(27, 32), 8.25, dove + " new working point");
            }
            return 1;
        };
        w->Standard->click();
        script.rispostaModale = nullptr;
    }
    // Some language needs a smaller size than another: the rule was put to work.
    EXPECT_GE(scheda_punto_lavoro.size(), 2u);
}

TEST_F(TestiInteri, ValuesLieWholeOverTheDemoFans) {
    struct Punto {
        double portata, pressione;
    };
    const Punto punti[] = {{1000, 200}, {3000, 500}, {10000, 800}, {25000, 1500}};
    struct Unita {
        int portata, pressione, temperatura;
        bool imperiali;
        const char* nome;
    };
    const Unita sistemi[] = {{0, 0, 0, false, "m3/h Pa"}, {1, 2, 0, false, "m3/s mm wg"}, {3, 3, 1, true, "cfm in wg"}};
    std::set<QString> ventole;
    for (const Unita& u : sistemi) {
        unita(u.portata, u.pressione, u.temperatura, u.imperiali);
        std::set<QString> disegnate;  // a fan's drawing is the same at every duty point
        for (const Punto& p : punti) {
            seleziona(fixture::kSerieDemo, p.portata, p.pressione);
            for (int i = 0; i <= s.ultimo_risultato; ++i) {
                const QString nome = s.risultati[static_cast<std::size_t>(i)].nome.trimmed();
                ventole.insert(nome);
                const bool disegno = disegnate.insert(nome).second;
                controlla_scheda(i,
                                 std::string(u.nome) + " " + std::to_string(int(p.portata)) + " m3/h " +
                                     std::to_string(int(p.pressione)) + " Pa " + nome.toStdString(),
                                 QStringLiteral("SPA"), QStringLiteral("4"), {true, true, disegno});
            }
        }
    }
    // Every demo series shows up.
    std::set<QString> serie;
    for (const QString& v : ventole) serie.insert(v.section(' ', 0, 0) + v.section(' ', 2, 2));
    EXPECT_GE(serie.size(), 6u);

    // SPB belts on a two-pole motor: a motor bearing life of seven digits
    // keeps its first digit.
    unita(0, 0, 0, false);
    seleziona(fixture::kSerieDemo, 3000, 500);
    int cifre = 0;
    for (int i = 0; i <= s.ultimo_risultato; ++i) {
        const std::string dove = "SPB 2 poles " + s.risultati[static_cast<std::size_t>(i)].nome.toStdString();
        cifre = std::max(cifre,
                         controlla_scheda(i, dove, QStringLiteral("SPB"), QStringLiteral("2"), {true, false, false}));
    }
    EXPECT_GE(cifre, 7);
}

}  // namespace
