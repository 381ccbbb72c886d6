// The selection window: input formats and key filtering, units, automatic
// density, the paste of a duty point, the input vector, the refusals of
// Start, a run on the demo archive with its grid, sorting, units and marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "AnnullaRipeti.h"
#include "AppQt.h"
#include "StatoDemo.h"
#include "Calcolo2.h"
#include "Catalogo.h"
#include "FinestreCollegate.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Notifiche.h"
#include "Programma.h"
#include "RecordDat.h"
#include "RegolaNumerica.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Subset.h"
#include "Testi.h"
#include "Unita.h"
#include "frmLanguage.h"
#include "frmSelezione.h"
#include "frmUnitsData.h"

namespace soffil {
namespace {

const QString kCartella = QStringLiteral(SOFFIL_BIN_DIR);

class Selezione : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        fixture::appQt();
        ASSERT_TRUE(fixture::libreriaDemo());
        ASSERT_TRUE(QDir::setCurrent(kCartella));
    }
    void SetUp() override {
        precedenti = impostaServizi(&registrati);
        // The unit boxes write the settings: into a folder of the test.
        ASSERT_TRUE(fixture::statoDemo(s, impostazioni.path()));
        scheda_precedente = finestre_collegate().scheda;
        finestre_collegate().scheda = [this](Stato&, int indice) { schede << indice; };
    }
    void TearDown() override {
        f.reset();
        finestre_collegate().scheda = scheda_precedente;
        impostaServizi(precedenti);
        if (locale_precedente) QLocale::setDefault(*locale_precedente);
    }
    // The program's own start-up state under the user's locale, which gives
    // the decimal separator.
    void avvia_con_locale(const QLocale& locale) {
        if (!locale_precedente) locale_precedente = QLocale();
        QLocale::setDefault(locale);
        stato_iniziale(s);
        s.avvio_in_corso = false;
        s.subset_corrente = SUBSET_TUTTI;
    }
    frmSelezione& apri() {
        f = std::make_unique<frmSelezione>(s);
        return *f;
    }
    // Keys as the box reports them: key down, key press (through the
    // window's filter), key up.
    void digita(int i, const QString& tasti, bool tastierino = false) {
        QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(i)];
        for (QChar c : tasti) {
            f->MaskEdBox1_KeyDown(i, tastierino ? 110 : c.unicode());
            const int k = f->MaskEdBox1_KeyPress(i, c.unicode());
            if (k == 8) e->backspace();
            else if (k != 0) e->insert(QString(QChar(static_cast<char16_t>(k))));
            if (k != 0) emit e->textEdited(e->text());
            f->MaskEdBox1_KeyUp(i);
        }
    }
    // Focus in, everything selected (typing replaces it), the keys, focus out.
    void scrivi(int i, const QString& tasti) {
        f->MaskEdBox1_GotFocus(i);
        digita(i, tasti);
        f->MaskEdBox1_LostFocus(i);
    }
    QString box(int i) const { return f->MaskEdBox1[static_cast<std::size_t>(i)]->text(); }
    double valore(int i) const { return s.dati_input[static_cast<std::size_t>(i)][0]; }
    void spunta_tutte() {
        for (int k = 0; k < f->ListSoffil->count(); ++k) {
            f->ListSoffil->setCurrentRow(k);
            if (s.lista_serie(f->serie_in_lista[static_cast<std::size_t>(k + 1)], 0).toInt() == 0)
                f->ListSoffil_Click();
        }
    }
    QString cella(int r, int c) const {
        const QTableWidgetItem* i = f->Grid1->item(r, c);
        return i ? i->text() : QString();
    }

    Stato s;
    QTemporaryDir impostazioni;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    std::unique_ptr<frmSelezione> f;
    std::function<void(Stato&, int)> scheda_precedente;
    QList<int> schede;
    std::optional<QLocale> locale_precedente;
};

TEST_F(Selezione, DisplayFormatsOfTheInputs) {
    apri();
    struct Caso {
        int i;
        double x;
        char sep;
        const char* atteso;
    } casi[] = {
        {0, 10000 / 1.6990107955, '.', "5885.78"},
        {1, 500 / 249.089, '.', "2.01"},
        {2, 20.544 * 1.8 + 32, '.', "69."},
        {3, 0, '.', "0."},
        {4, 1.2 / 16.018, '.', "0.07492"},
        {0, 12.125, '.', "12.13"},  // half away from zero
        {0, 5, '.', "5."},
        {0, 10000, ',', "10000,"},
        {0, 12.125, ',', "12,13"},
        {2, -0.04, '.', "0."},      // no "-0"
        {6, 85, '.', "85"},
        {7, 14.5, '.', "15"},
        {0, std::nan(""), '.', ""},  // never "nan"
    };
    for (const Caso& c : casi) {
        s.separatore_decimale = c.sep;
        EXPECT_EQ(f->formato(c.i, c.x), QString::fromLatin1(c.atteso)) << c.i << " " << c.x;
    }
}

TEST_F(Selezione, LoadInImperialUnitsShowsTheDefaultsConverted) {
    s.unita_scelte = {3, 3, 1, 1, 1};
    apri();
    EXPECT_EQ(box(0), "5885.78");
    EXPECT_EQ(box(1), "2.01");
    EXPECT_EQ(box(2), "69.");
    EXPECT_EQ(box(3), "0.");
    EXPECT_EQ(box(4), "0.07492");
    EXPECT_EQ(f->Label3->text(), " cfm");
    // Back to m3/h: not exactly 10000 (values are stored unrounded), shown as 10000.
    f->Combo1[0]->setCurrentIndex(0);
    f->Combo1_Click(0);
    EXPECT_NEAR(valore(0), 10000, 1e-9);
    EXPECT_EQ(box(0), "10000.");
    // The settings were written with each change.
    Stato letto;
    letto.cartella_programma = s.cartella_programma;
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_EQ(letto.unita_scelte, (std::array<std::int16_t, 5>{0, 3, 1, 1, 1}));
}

TEST_F(Selezione, TypingFilteredAndStored) {
    struct Caso {
        const char* nome;
        int i;
        char sep;
        const char* tasti;
        bool tastierino;
        const char* testo;  // box text while typing
        double valore;      // stored
    } casi[] = {
        {"two decimals", 0, '.', "2.01", false, "2.01", 2.01},
        {"a second separator is refused", 0, '.', "12.3.", false, "12.3", 12.3},
        {"trailing separator", 3, '.', "69.", false, "69.", 69},
        {"zero and separator", 0, '.', "0.", false, "0.", 0},
        {"separator alone", 0, '.', ".", false, ".", 0},
        {"letters refused", 1, '.', "4a0b0", false, "400", 400},
        {"minus refused for air volume", 0, '.', "-5", false, "5", 5},
        {"minus after a digit leaves the digit", 2, '.', "5-", false, "5", 5},
        {"minus alone", 2, '.', "-", false, "-", 0},
        {"minus first", 2, '.', "-5", false, "-5", -5},
        {"a second minus is refused", 3, '.', "-5-", false, "-5", -5},
        {"keypad decimal types the comma", 0, ',', "12.5", true, "12,5", 12.5},
        {"comma locale refuses the point", 0, ',', "12.5", false, "125", 125},
        {"ten characters at most", 0, '.', "123456789012", false, "1234567890", 1234567890},
        {"two characters for the efficiency", 6, '.', "955", false, "95", 95},
        {"backspace", 1, '.', "45\b", false, "4", 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.separatore_decimale = c.sep;
        apri();
        f->RO_opt_Click(0);
        f->MaskEdBox1[static_cast<std::size_t>(c.i)]->setEnabled(true);
        f->MaskEdBox1[static_cast<std::size_t>(c.i)]->clear();
        if (c.tastierino) {
            // Digits from the main keys, the separator from the keypad.
            for (const char* p = c.tasti; *p; ++p) digita(c.i, QString(QChar(*p)), *p == '.');
        } else {
            digita(c.i, QString::fromLatin1(c.tasti));
        }
        EXPECT_EQ(box(c.i), QString::fromLatin1(c.testo));
        EXPECT_DOUBLE_EQ(valore(c.i), c.valore);
    }
}

TEST_F(Selezione, FocusShowsTheWholeStoredValueAndLeavingFormatsIt) {
    apri();
    scrivi(0, "12.125");
    EXPECT_EQ(box(0), "12.13");
    EXPECT_DOUBLE_EQ(valore(0), 12.125);
    f->MaskEdBox1_GotFocus(0);
    EXPECT_EQ(box(0), "12.125");
    // No exponent and no cut digits on entering a box.
    s.dati_input[0][0] = 0.000012345678;
    f->MaskEdBox1_GotFocus(0);
    EXPECT_EQ(box(0), "0.000012345678");
    s.dati_input[0][0] = 10000 / 1.6990107955;
    f->MaskEdBox1_GotFocus(0);
    EXPECT_DOUBLE_EQ(f->leggi_numero(box(0)).value(), 10000 / 1.6990107955);
    // A key release without an edit (an arrow key) stores nothing.
    f->MaskEdBox1_KeyUp(0);
    EXPECT_DOUBLE_EQ(valore(0), 10000 / 1.6990107955);
    // Select all and type over it.
    f->MaskEdBox1[0]->selectAll();
    digita(0, "7.5");
    EXPECT_DOUBLE_EQ(valore(0), 7.5);
}

TEST_F(Selezione, UnitChangesConvertStoredValuesBothWays) {
    apri();
    s.dati_input[5][0] = 100;
    struct Caso {
        int i, unita;
        int controllo;  // the input that must follow
        double atteso;
    } casi[] = {
        {0, 1, 0, 10000 / 3600.0}, {0, 1, 5, 100 / 3600.0}, {1, 2, 1, 500 / 9.80665},
        {2, 1, 2, 20.544 * 1.8 + 32}, {3, 1, 3, 0}, {4, 1, 4, 1.2 / 16.018},
    };
    for (const Caso& c : casi) {
        f->Combo1[static_cast<std::size_t>(c.i)]->setCurrentIndex(c.unita);
        f->Combo1_Click(c.i);
        EXPECT_NEAR(valore(c.controllo), c.atteso, 1e-9) << c.i;
        EXPECT_EQ(s.dati_input[static_cast<std::size_t>(c.controllo)][1], c.unita);
        EXPECT_EQ(s.unita_scelte[static_cast<std::size_t>(c.i)], c.unita);
    }
    for (int i = 0; i < 5; ++i) {
        f->Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(0);
        f->Combo1_Click(i);
    }
    const double attesi[6] = {10000, 500, 20.544, 0, 1.2, 100};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(valore(i), attesi[i], 1e-9) << i;
    EXPECT_EQ(box(2), "20.5");
}

TEST_F(Selezione, TheUnitsDialogGoesThroughTheUnitBoxes) {
    apri();
    s.unita_scelte = {3, 3, 1, 1, 1};
    s.unita_imperiali = true;
    emit Notifiche::istanza().unita_cambiate();
    EXPECT_EQ(f->Combo1[0]->currentText(), "cfm");
    EXPECT_NEAR(valore(0), 10000 / 1.6990107955, 1e-9);
    EXPECT_NEAR(valore(2), 20.544 * 1.8 + 32, 1e-9);
    EXPECT_EQ(cella(1, 3), "    hp");
    EXPECT_FALSE(f->Grid1->horizontalHeader()->isSortIndicatorShown());  // the rows are no longer sorted
    f->Ordina_Click(4);
    EXPECT_EQ(cella(1, 5), "    fpm");
}

// The units dialog's OK runs the five unit-box handlers only with "All
// units" ticked: cleared, a value being typed keeps its text and no unit,
// value or saved choice changes.
TEST_F(Selezione, UnitsDialogWithAllUnitsClearedLeavesTheUnitBoxes) {
    struct Caso {
        bool tutte;
        const char* testo;   // box 0 afterwards
        double valore;       // stored air volume
        int unita;           // unit of the air volume
    } casi[] = {{false, "12.125", 12.125, 0}, {true, "7.14", 12.125 / 1.6990107955, 3}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tutte);
        s.sistema_unita = 0;
        s.unita_scelte = {0, 0, 0, 0, 0};
        s.unita_imperiali = false;
        apri();
        f->MaskEdBox1_GotFocus(0);
        digita(0, "12.125");  // still in the box, not yet formatted
        frmUnitsData d(s);
        d.chk_all->setChecked(c.tutte);
        d.Option1_Click(1);
        d.Command1_Click();
        EXPECT_EQ(box(0), QString::fromLatin1(c.testo));
        EXPECT_NEAR(valore(0), c.valore, 1e-9);
        EXPECT_EQ(s.dati_input[0][1], c.unita);
        EXPECT_EQ(f->Combo1[0]->currentIndex(), c.unita);
        EXPECT_EQ(s.unita_scelte[0], c.unita);
    }
}

TEST_F(Selezione, AutomaticDensityAndTheFixedDensity) {
    apri();
    scrivi(2, "30");
    const double ro = charts::densita_aria(30.0f, 0.0f).value();
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(ro)));
    EXPECT_DOUBLE_EQ(valore(4), 1.2);  // the fixed density is untouched
    // In lbm/ft3 the automatic density is divided by 16.018.
    f->Combo1[4]->setCurrentIndex(1);
    f->Combo1_Click(4);
    scrivi(3, "100");
    const double ro_lb = charts::densita_aria(30.0f, 100.0f).value() / 16.018;
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(charts::densita_aria(30.0f, 100.0f).value()) / 16.018));
    EXPECT_NEAR(box(4).toDouble(), ro_lb, 1e-5);
    // Outside the formula's range the last density computed stays (typed
    // digit by digit, 50000 m passes 5000 m on the way); the run refuses.
    scrivi(3, "50000");
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(charts::densita_aria(30.0f, 5000.0f).value()) / 16.018));
    scrivi(3, "0");
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(charts::densita_aria(30.0f, 0.0f).value()) / 16.018));
    scrivi(2, "-300");
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(charts::densita_aria(-30.0f, 0.0f).value()) / 16.018));
    // Fixed shows the density the run will use, not the automatic one.
    f->RO_opt[1]->setChecked(true);
    f->RO_opt_Click(1);
    EXPECT_EQ(box(4), f->formato(4, valore(4)));
    EXPECT_TRUE(f->MaskEdBox1[4]->isEnabled());
    EXPECT_FALSE(f->MaskEdBox1[2]->isEnabled());
}

// With automatic density the density box shows the density the run derives
// from temperature and altitude, in the unit shown, after every unit change:
// never the fixed density kept for Fixed; the printed data sheet reads the box
// through the window's snapshot.
TEST_F(Selezione, AutomaticDensityFollowsEveryUnitChange) {
    apri();
    scrivi(2, "40");
    scrivi(3, "1500");
    const double ro = static_cast<float>(charts::densita_aria(40.0f, 1500.0f).value());
    const auto imposta = [this](int i, int unita) {
        f->Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(unita);
        f->Combo1_Click(i);
    };
    const auto sistema = [this](std::array<std::int16_t, 5> unita, bool imperiali) {
        s.unita_scelte = unita;
        s.unita_imperiali = imperiali;
        emit Notifiche::istanza().unita_cambiate();
    };
    struct Caso {
        const char* nome;
        std::function<void()> cambio;
        bool libbre;  // density shown in lbm/ft3
    } casi[] = {
        {"density unit to lbm/ft3", [&] { imposta(4, 1); }, true},
        {"temperature unit to degrees F", [&] { imposta(2, 1); }, true},
        {"altitude unit to ft", [&] { imposta(3, 1); }, true},
        {"density unit back to kg/m3", [&] { imposta(4, 0); }, false},
        {"unit system imperial", [&] { sistema({3, 3, 1, 1, 1}, true); }, true},
        {"unit system metric", [&] { sistema({0, 0, 0, 0, 0}, false); }, false},
        {"unit system imperial again", [&] { sistema({3, 3, 1, 1, 1}, true); }, true},
        {"Fixed, then Auto again", [&] { f->RO_opt_Click(1); f->RO_opt_Click(0); }, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.cambio();
        const QString atteso = f->formato(4, c.libbre ? ro / 16.018 : ro);
        EXPECT_EQ(box(4), atteso);
        EXPECT_EQ(s.vista_selezione.densita, atteso);
        EXPECT_TRUE(s.vista_selezione.densita_auto);
        EXPECT_EQ(s.vista_selezione.indice_unita_densita, c.libbre ? 1 : 0);
    }
    // About 0.0586 lbm/ft3 at 40 degrees C and 1500 m, where the fixed 1.2 kg/m3 would show 0.07492.
    EXPECT_EQ(box(4), "0.05863");
    // The fixed density stays what it was, in the unit shown, for Fixed.
    EXPECT_NEAR(valore(4), 1.2 / 16.018, 1e-12);
    f->RO_opt_Click(1);
    EXPECT_EQ(box(4), "0.07492");
}

// Loaded with the imperial unit choices and Auto density, the density box
// shows the automatic density of the default temperature and altitude.
TEST_F(Selezione, LoadShowsTheAutomaticDensity) {
    for (const std::int16_t unita : {0, 1}) {
        SCOPED_TRACE(unita);
        s.unita_scelte = {0, 0, unita, unita, unita};
        apri();
        const double ro = static_cast<float>(charts::densita_aria(20.544f, 0.0f).value());
        EXPECT_EQ(box(4), f->formato(4, unita ? ro / 16.018 : ro));
        EXPECT_EQ(s.vista_selezione.densita, box(4));
    }
}

// The density box writes the user's decimal separator whatever the language,
// on every road that fills it. Densities from the air-density formula at
// 101325 Pa and 287.5 J/(kg K), worked out apart: 20.544 degrees C at 0 m
// 1.2000068, 30 at 0 m 1.1625756, 30 at 1500 m 0.9701676 (0.0605673 lbm/ft3).
TEST_F(Selezione, DensityBoxWritesTheLocaleSeparatorOnEveryRoad) {
    struct Lingua {
        int lingua;
        QLocale locale;
        QChar separatore;
    } lingue[] = {
        {1, QLocale(QLocale::German, QLocale::Germany), u','},
        {2, QLocale(QLocale::English, QLocale::UnitedStates), u'.'},
        {3, QLocale(QLocale::Spanish, QLocale::Spain), u','},
        {4, QLocale(QLocale::French, QLocale::France), u','},
        {5, QLocale(QLocale::Italian, QLocale::Italy), u','},
        // The separator is the locale's, not the language's.
        {5, QLocale(QLocale::English, QLocale::UnitedKingdom), u'.'},
        {2, QLocale(QLocale::German, QLocale::Switzerland), u'.'},
    };
    const auto imposta = [this](int i, int unita) {
        f->Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(unita);
        f->Combo1_Click(i);
    };
    for (const Lingua& l : lingue) {
        SCOPED_TRACE(l.locale.name().toStdString() + " language " + std::to_string(l.lingua));
        avvia_con_locale(l.locale);
        s.lingua = static_cast<std::int16_t>(l.lingua);
        carica_testi(l.lingua, QStringLiteral("Soffil"), s.testi);
        s.unita_scelte = {0, 0, 0, 0, 0};
        ASSERT_EQ(s.separatore_decimale, l.separatore.unicode());
        const QString sep(l.separatore);
        struct Strada {
            const char* nome;
            std::function<void()> azione;
            const char* atteso;  // with "." for the separator
        } strade[] = {
            {"load", [&] { apri(); }, "1.20001"},
            {"temperature typed", [&] { scrivi(2, "30"); }, "1.16258"},
            {"altitude typed", [&] { scrivi(3, "1500"); }, "0.97017"},
            {"density unit lbm/ft3", [&] { imposta(4, 1); }, "0.06057"},
            {"temperature unit degrees F", [&] { imposta(2, 1); }, "0.06057"},
            {"altitude unit ft", [&] { imposta(3, 1); }, "0.06057"},
            {"Fixed shows the fixed density", [&] { f->RO_opt_Click(1); }, "0.07492"},
            {"fixed density typed", [&] { scrivi(4, QStringLiteral("0") + sep + QStringLiteral("075")); }, "0.075"},
            {"Auto again", [&] { f->RO_opt_Click(0); }, "0.06057"},
            {"metric unit system",
             [&] {
                 s.unita_scelte = {0, 0, 0, 0, 0};
                 emit Notifiche::istanza().unita_cambiate();
             },
             "0.97017"},
            {"language change",
             [&] {
                 frmLanguage dialogo(s);
                 dialogo.Option1_Click(l.lingua % 5);
                 dialogo.Command1_Click();
             },
             "0.97017"},
            {"reload of a subset switch", [&] { emit Notifiche::istanza().subset_cambiato(); }, "1.20001"},
            {"load with the density unit read from the settings",
             [&] {
                 imposta(4, 1);
                 s.unita_scelte = {0, 0, 0, 0, 0};
                 ASSERT_TRUE(leggi_default(s));
                 ASSERT_EQ(s.unita_scelte[4], 1);
                 apri();
             },
             "0.07492"},
        };
        for (const Strada& st : strade) {
            SCOPED_TRACE(st.nome);
            st.azione();
            const QString atteso = QString::fromLatin1(st.atteso).replace(QLatin1Char('.'), l.separatore);
            EXPECT_EQ(box(4), atteso);
            EXPECT_EQ(s.vista_selezione.densita, atteso);
        }
        // The other boxes, for the same locale.
        EXPECT_EQ(box(0), QStringLiteral("10000") + sep);
        EXPECT_EQ(box(2), QStringLiteral("20") + sep + QStringLiteral("5"));
        EXPECT_EQ(box(3), QStringLiteral("0") + sep);
    }
}

// A temperature or altitude outside the range in which the density is
// computed: the box keeps the last density computed while it is edited, and
// nothing is said until Start, which names the input and the range in the
// input's unit and runs nothing: the results of the last density stay. An
// input in range brings the computed density back.
TEST_F(Selezione, InputsOutsideTheDensityRange) {
    const auto imposta = [this](int i, int unita) {
        f->Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(unita);
        f->Combo1_Click(i);
    };
    // Put in whole, as from the box's menu, then left.
    const auto incolla = [this](int i, const QString& testo) {
        QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(i)];
        e->setText(testo);
        emit e->textEdited(testo);
        f->MaskEdBox1_LostFocus(i);
    };
    struct Caso {
        const char* nome;
        int unita;       // 0 degrees C, m, kg/m3; 1 degrees F, ft, lbm/ft3
        char sep;        // the decimal separator
        int campo;       // 2 temperature, 3 altitude
        const char* testo;
        const char* estremi;  // the range's ends as the message gives them, "|" between
        const char* di_nuovo; // an input in range again
        float t, h;           // ... in degrees C and m
    } casi[] = {
        {"temperature below absolute zero", 0, '.', 2, "-300", "-273 \u00B0C", "-273", -273.0f, 304.8f},
        {"altitude of 50000 m", 0, '.', 3, "50000", "-2000 m|11000 m", "11000", 30.0f, 11000.0f},
        {"altitude just above the range", 0, '.', 3, "11000.5", "-2000 m|11000 m", "-2000", 30.0f, -2000.0f},
        {"altitude below the range", 0, '.', 3, "-2500", "-2000 m|11000 m", "500", 30.0f, 500.0f},
        {"temperature below absolute zero, in F", 1, '.', 2, "-460", "-459.4 \u00B0F", "-459.4", -273.0f, 304.8f},
        {"altitude above the range, in ft", 1, '.', 3, "36090", "-6561 ft|36089 ft", "36089", 30.0f, 10999.9272f},
        {"altitude below the range, in ft", 1, '.', 3, "-6562", "-6561 ft|36089 ft", "-6561", 30.0f, -1999.7928f},
        {"the locale's separator", 1, ',', 2, "-459,5", "-459,4 \u00B0F", "212", 100.0f, 304.8f},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.separatore_decimale = static_cast<std::int16_t>(c.sep);
        apri();
        for (int i = 2; i <= 4; ++i) imposta(i, c.unita);
        spunta_tutte();
        scrivi(0, "5000");
        scrivi(1, "400");
        scrivi(2, c.unita ? "86" : "30");
        scrivi(3, c.unita ? "1000" : "304.8");
        const QString sep(QChar(static_cast<char16_t>(c.sep)));
        const double ro = static_cast<float>(charts::densita_aria(30.0f, 304.8f).value());
        const QString valida = f->formato(4, c.unita ? ro / 16.018 : ro);
        ASSERT_EQ(box(4), valida);
        registrati.messaggi.clear();
        f->Command_Start_Click();
        ASSERT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
        ASSERT_GE(s.ultimo_risultato, 0);
        const int righe = f->Grid1->rowCount();
        const auto vettore = s.vettore_input;

        incolla(c.campo, QString::fromUtf8(c.testo));
        EXPECT_TRUE(registrati.messaggi.isEmpty());
        EXPECT_EQ(box(4), valida);
        EXPECT_EQ(s.vista_selezione.densita, valida);  // what the printed data sheet gives
        // Fixed and back, or another density unit, still show it.
        f->RO_opt_Click(1);
        f->RO_opt_Click(0);
        EXPECT_EQ(box(4), valida);
        imposta(4, 1 - c.unita);
        EXPECT_EQ(box(4), f->formato(4, c.unita ? ro : ro / 16.018));
        imposta(4, c.unita);
        EXPECT_EQ(box(4), valida);

        f->Command_Start_Click();
        ASSERT_EQ(registrati.messaggi.size(), 1);
        const QStringList estremi = QString::fromUtf8(c.estremi).split(QLatin1Char('|'));
        const QString atteso = estremi.size() == 1 ? s.testi.testi_messaggi[30].arg(estremi[0])
                                                   : s.testi.testi_messaggi[31].arg(estremi[0], estremi[1]);
        EXPECT_EQ(registrati.messaggi[0].testo, atteso);
        EXPECT_EQ(registrati.messaggi[0].titolo, "WARNING!");
        EXPECT_EQ(s.vettore_input, vettore);  // nothing reached the library
        EXPECT_EQ(f->Grid1->rowCount(), righe);
        EXPECT_NEAR(s.risultati[0].densita, ro, 1e-5);  // the results are those of the density shown
        EXPECT_EQ(box(4), valida);

        // In range again: its density shows, and the run takes it.
        incolla(c.campo, QString::fromUtf8(c.di_nuovo).replace(QLatin1Char('.'), sep));
        const double nuova = static_cast<float>(charts::densita_aria(c.t, c.h).value());
        EXPECT_NEAR(f->leggi_numero(box(4)).value(), c.unita ? nuova / 16.018 : nuova, 1e-5);
        registrati.messaggi.clear();
        f->Command_Start_Click();
        for (const auto& m : registrati.messaggi) EXPECT_NE(m.titolo, "WARNING!") << m.testo.toStdString();
        EXPECT_NEAR(s.vettore_input[3], c.t, 0.01);
        EXPECT_NEAR(s.vettore_input[4], c.h, 0.01);
    }
    // The English texts in full.
    EXPECT_EQ(s.testi.testi_messaggi[31].arg("-2000 m", "11000 m"),
              "The Altitude is outside the range in which the Air Density is computed (-2000 m to 11000 m).");
    EXPECT_EQ(s.testi.testi_messaggi[30].arg("-273 \u00B0C"),
              "The Temperature is outside the range in which the Air Density is computed (-273 \u00B0C or above).");
}

// Typing an altitude digit by digit says nothing on the way, whatever the
// digits pass through; the box keeps the density of the last altitude in
// range (5000 m on the way to 50000 m).
TEST_F(Selezione, TypingOutOfTheDensityRangeSaysNothing) {
    apri();
    scrivi(2, "30");
    scrivi(3, "50000");
    scrivi(2, "-3000");
    EXPECT_TRUE(registrati.messaggi.isEmpty());
    EXPECT_EQ(box(4), f->formato(4, static_cast<float>(charts::densita_aria(30.0f, 5000.0f).value())));
}

TEST_F(Selezione, PasteOfADutyPoint) {
    // Only a plain number is taken from a field: digits, one decimal
    // separator, blanks around them and between thousands groups; the box
    // shows its digits and separator. Any other field leaves the stored value
    // as it was and shows it, and one message names each such field; an
    // empty field is no value.
    struct Caso {
        const char* nome;
        char sep;
        const char* appunti;
        const char* box0;
        const char* box1;
        double v0, v1;
        const char* rifiutati;  // the inputs the message names
    } casi[] = {
        {"spreadsheet row", '.', "1234\t500\r\n", "1234", "500", 1234, 500, ""},
        {"no line break: the pressure runs to the end", '.', "1234\t500", "1234", "500", 1234, 500, ""},
        {"blanks and a line feed around the numbers", '.', " 8500.5 \t 450\n", "8500.5", "450", 8500.5, 450, ""},
        {"the locale's comma", ',', "8500,5\t12,25\r\n", "8500,5", "12,25", 8500.5, 12.25, ""},
        {"a line break first: the pressure stays", '.', "1234\r\n", "1234", "500.", 1234, 500, ""},
        {"one value alone", '.', "1234", "1234", "500.", 1234, 500, ""},
        {"empty fields are no values", '.', "\t\r\n", "10000.", "500.", 10000, 500, ""},
        // Once these became 85005 (ten times too large), 12343, 15 and 5000.
        {"a comma with the separator '.'", '.', "8500,5\t400\r\n", "10000.", "400", 10000, 400, "0"},
        {"a point with the separator ','", ',', "8500.5\t400\r\n", "10000,", "400", 10000, 400, "0"},
        {"units around the numbers", '.', "1234 m3/h\t450.5 Pa\r\n", "10000.", "500.", 10000, 500, "01"},
        {"an exponent", '.', "1e5\t300\r\n", "10000.", "300", 10000, 300, "0"},
        {"a sign", '.', "-5000\t+300\r\n", "10000.", "500.", 10000, 500, "01"},
        {"thousands separators", '.', "8,500.5\t400", "10000.", "400", 10000, 400, "0"},
        {"digit groups with blanks", '.', "12 345\t1 250\r\n", "12345", "1250", 12345, 1250, ""},
        {"digit groups with no-break spaces", ',', "12\u00A0345\t400", "12345", "400", 12345, 400, ""},
        {"digit groups with narrow no-break spaces", ',', "12\u202F345,5\t400", "12345,5", "400", 12345.5, 400, ""},
        {"groups and decimals in a comma locale", ',', "1 234,5\t 450 \r\n", "1234,5", "450", 1234.5, 450, ""},
        // Once these became 1000500 and 12.34.
        {"two numbers with a blank between", '.', "1000 500", "10000.", "500.", 10000, 500, "0"},
        {"blanks inside the decimals", ',', "1 2,3 4\t400", "10000,", "400", 10000, 400, "0"},
        {"a unit after a number", '.', "12 m3/h\t400", "10000.", "400", 10000, 400, "0"},
        {"a minus", '.', "-5\t400", "10000.", "400", 10000, 400, "0"},
        {"an exponent without a sign", '.', "1e3\t400", "10000.", "400", 10000, 400, "0"},
        {"two commas", ',', "1,2,3\t400", "10000,", "400", 10000, 400, "0"},
        {"a letter after a group", '.', "12 3a\t400", "10000.", "400", 10000, 400, "0"},
        {"no digits", '.', "abc\txyz", "10000.", "500.", 10000, 500, "01"},
        {"two separators", '.', "1.2.3\t7", "10000.", "7", 10000, 7, "0"},
        {"the separator alone", '.', ".\t7", "10000.", "7", 10000, 7, "0"},
        {"the pressure alone refused", '.', "2000\t12a", "2000", "500.", 2000, 500, "1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.separatore_decimale = c.sep;
        apri();
        registrati.segnali = 0;
        registrati.messaggi.clear();
        registrati.appunti = QString::fromUtf8(c.appunti);
        f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box(0), QString::fromLatin1(c.box0));
        EXPECT_EQ(box(1), QString::fromLatin1(c.box1));
        EXPECT_DOUBLE_EQ(valore(0), c.v0);
        EXPECT_DOUBLE_EQ(valore(1), c.v1);
        const QString rifiutati = QString::fromLatin1(c.rifiutati);
        if (rifiutati.isEmpty()) {
            EXPECT_TRUE(registrati.messaggi.isEmpty());
            continue;
        }
        // One message for the paste, one line after its heading per field refused.
        ASSERT_EQ(registrati.messaggi.size(), 1);
        const QStringList righe = registrati.messaggi[0].testo.split(QStringLiteral("\r\n"));
        ASSERT_EQ(righe.size(), 1 + rifiutati.size());
        EXPECT_EQ(righe[0], s.testi.testi_messaggi[23]);
        for (qsizetype k = 0; k < rifiutati.size(); ++k)
            EXPECT_TRUE(righe[k + 1].startsWith(f->nome_ingresso(rifiutati[k].digitValue()) + QStringLiteral(": ")))
                << righe[k + 1].toStdString();
        EXPECT_EQ(registrati.messaggi[0].titolo, s.testi.titolo_avviso);
    }
    // Ctrl+Shift+V does nothing.
    s.separatore_decimale = '.';
    apri();
    registrati.appunti = QStringLiteral("1\t2\r\n");
    f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(valore(0), 10000);
}

// The message of a refused paste names each field with its reason, in the
// user's language.
TEST_F(Selezione, RefusedPasteSaysWhichFieldAndWhyInEachLanguage) {
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(lingua);
        carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
        apri();
        registrati.messaggi.clear();
        registrati.appunti = QStringLiteral("12a\t1000 500\r\n");
        f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier);
        const QString& t23 = s.testi.testi_messaggi[23];
        const QString atteso = t23 + QStringLiteral("\r\n") +
                               s.testi.testi_messaggi[24].arg(s.testi.testi_selezione[4], QStringLiteral("12a"),
                                                              QStringLiteral(".")) +
                               QStringLiteral("\r\n") +
                               s.testi.testi_messaggi[25].arg(s.testi.testi_selezione[7], QStringLiteral("1000 500"));
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].testo, atteso);
        EXPECT_EQ(registrati.messaggi[0].titolo, s.testi.titolo_avviso);
        for (int k : {23, 24, 25, 26, 27, 28, 29, 38}) EXPECT_FALSE(s.testi.testi_messaggi[k].isEmpty()) << k;
        // Each reason names the box and quotes what was put in.
        for (int k : {24, 25, 26, 27, 28, 29, 38}) {
            EXPECT_TRUE(s.testi.testi_messaggi[k].contains(QStringLiteral("%1"))) << k;
            EXPECT_TRUE(s.testi.testi_messaggi[k].contains(QStringLiteral("%2"))) << k;
        }
        EXPECT_TRUE(s.testi.testi_messaggi[24].contains(QStringLiteral("%3")));
        EXPECT_TRUE(s.testi.testi_messaggi[27].contains(QStringLiteral("%3")));
        EXPECT_TRUE(s.testi.testi_messaggi[38].contains(QStringLiteral("%3")));
    }
}

// Values copied from a program that writes the French locale's numbers, with
// its digit groups, pasted into the program started under that locale.
TEST_F(Selezione, PasteOfNumbersWrittenInTheFrenchLocale) {
    const QLocale francese(QLocale::French, QLocale::France);
    avvia_con_locale(francese);
    apri();
    registrati.segnali = 0;
    const QString portata = francese.toString(12345.5, 'f', 1), pressione = francese.toString(12500.0, 'f', 0);
    ASSERT_EQ(portata, QStringLiteral("12") + francese.groupSeparator() + QStringLiteral("345,5"));
    registrati.appunti = portata + QStringLiteral("\t") + pressione + QStringLiteral("\r\n");
    f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(0), "12345,5");
    EXPECT_EQ(box(1), "12500");
    EXPECT_DOUBLE_EQ(valore(0), 12345.5);
    EXPECT_DOUBLE_EQ(valore(1), 12500);
    EXPECT_EQ(registrati.segnali, 0);
    // Leaving a box shows the value in its display format.
    f->MaskEdBox1_GotFocus(0);
    f->MaskEdBox1_LostFocus(0);
    EXPECT_EQ(box(0), "12345,5");
}

// How text reaches an input box without a key: the box's own Paste (its
// context menu), a drop, the mouse's selection paste. Each puts it in at the
// caret: the drop and the middle button where the pointer stands, here over
// the caret; only the Paste replaces a selection.
struct Strada {
    const char* nome;
    std::function<void(QLineEdit*, const QString&)> metti;
    bool sostituisce;  // replaces the selection
};
QPoint punto_del_cursore(QLineEdit* e) { return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center(); }
const std::vector<Strada>& strade_senza_tasti() {
    static const std::vector<Strada> strade = [] {
        std::vector<Strada> v = {
            // The slot the Paste of the box's context menu calls (the menu
            // itself is not built: its theme icons would outlive the test's
            // application at exit).
            {"the box's Paste",
             [](QLineEdit* e, const QString& t) {
                 QGuiApplication::clipboard()->setText(t);
                 e->paste();
             },
             true},
            {"a drop",
             [](QLineEdit* e, const QString& t) {
                 QMimeData dati;
                 dati.setText(t);
                 const QPoint punto = punto_del_cursore(e);
                 // As a drag brings it: it enters the box, moves over it, falls.
                 QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(e, &entra);
                 QDragMoveEvent muove(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(e, &muove);
                 QDropEvent rilascio(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(e, &rilascio);
                 EXPECT_TRUE(rilascio.isAccepted());
             },
             false},
        };
        // The selection paste exists where the platform has a selection (X11),
        // not on the offscreen platform: the test runs on an X server too.
        if (QGuiApplication::clipboard()->supportsSelection())
            v.push_back({"the middle button",
                         [](QLineEdit* e, const QString& t) {
                             QGuiApplication::clipboard()->setText(t, QClipboard::Selection);
                             QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, punto_del_cursore(e));
                         },
                         false});
        return v;
    }();
    return strade;
}

// What a box shows is the value the run uses: a number put in by any road is
// taken as a paste takes it, anything else is refused with one message
// naming the box, and the box keeps its value.
TEST_F(Selezione, TextPutIntoABoxWithoutAKey) {
    struct Caso {
        const char* nome;
        int i;
        const char* testo;
        const char* mostrato;  // after leaving the box
        double valore;
        RifiutoNumero perche;
        bool rifiutato;
    };
    const RifiutoNumero no = RifiutoNumero::non_numero;
    const Caso casi[] = {
        {"a number", 0, "2500", "2500.", 2500, no, false},
        {"thousands groups", 0, "12 345", "12345.", 12345, no, false},
        {"a cell with its line break", 1, "450\r\n", "450.", 450, no, false},
        {"an exponent", 0, "1e3", "10000.", 10000, no, true},
        {"letters", 1, "12a", "500.", 500, no, true},
        {"a minus where none is typed", 0, "-5", "10000.", 10000, RifiutoNumero::segno, true},
        {"a minus in the temperature", 2, "-5", "-5.", -5, no, false},
        {"two numbers", 1, "1000 500", "500.", 500, RifiutoNumero::gruppi, true},
        {"more characters than typing takes", 0, "12345678901", "10000.", 10000, RifiutoNumero::troppo_lungo, true},
        {"three digits in the efficiency", 6, "150", "85", 85, RifiutoNumero::troppo_lungo, true},
    };
    // On the X server of its own the middle button is among the roads.
    if (qEnvironmentVariableIsSet("SOFFIL_PROVA_X11")) {
        ASSERT_EQ(strade_senza_tasti().size(), 3u);
    }
    for (const Strada& strada : strade_senza_tasti()) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(strada.nome) + ": " + c.nome);
            apri();
            spunta_tutte();
            QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(c.i)];
            ASSERT_TRUE(e->isEnabled());
            registrati.messaggi.clear();
            f->MaskEdBox1_GotFocus(c.i);
            // Where the text goes in beside the value: onto an emptied box.
            if (!strada.sostituisce) e->clear();
            strada.metti(e, QString::fromLatin1(c.testo));
            QCoreApplication::processEvents();  // the message follows the edit
            f->MaskEdBox1_LostFocus(c.i);
            EXPECT_EQ(box(c.i), QString::fromLatin1(c.mostrato));
            EXPECT_DOUBLE_EQ(valore(c.i), c.valore);
            if (c.rifiutato) {
                ASSERT_EQ(registrati.messaggi.size(), 1);
                FormaNumero forma;
                forma.segno = c.i == 2 || c.i == 3;
                forma.lunghezza = c.i >= 6 ? 2 : 10;
                const CampoRifiutato campo{f->nome_ingresso(c.i), QString::fromLatin1(c.testo), c.perche, forma};
                EXPECT_EQ(registrati.messaggi[0].testo, testo_rifiuti(s.testi, {campo}));
                registrati.messaggi.clear();
            } else {
                EXPECT_TRUE(registrati.messaggi.isEmpty());
            }
            // Start runs with the value shown.
            f->Command_Start_Click();
            for (const auto& m : registrati.messaggi) EXPECT_NE(m.titolo, s.testi.titolo_avviso) << m.testo.toStdString();
            EXPECT_EQ(s.vettore_input[0], 1);
            const std::optional<double> mostrato = f->leggi_numero(box(c.i));
            ASSERT_TRUE(mostrato);
            EXPECT_DOUBLE_EQ(*mostrato, valore(c.i));
            if (c.i == 0) {
                EXPECT_DOUBLE_EQ(s.vettore_input[5], c.valore);
            }
        }
    }
}

// Put in at the caret of a box that holds a number, a text that makes no
// number with it: the box keeps its text and the message quotes where the
// fault lies: the text put in when it is refused alone too, else the whole
// text the box would have held (a number put in after a separator is taken
// alone, so quoting it alone would make no sense).
TEST_F(Selezione, ARefusalQuotesWhereTheFaultLies) {
    struct Caso {
        const char* nome;
        char sep;
        const char* prima;   // the box's text, the caret at its end or its start
        bool in_fondo;
        const char* messo;
        const char* citato;
        RifiutoNumero perche;
    };
    const Caso casi[] = {
        {"an exponent before a number", '.', "10000.", false, "1e3", "1e3", RifiutoNumero::non_numero},
        {"groups after the separator", ',', "12345,", true, "12 345", "12345,12 345", RifiutoNumero::gruppi},
        {"digits that make it too long", '.', "123456", true, "78901", "12345678901", RifiutoNumero::troppo_lungo},
        {"a second separator", '.', "12.5", true, "0.5", "12.50.5", RifiutoNumero::non_numero},
        {"letters after a number", '.', "12", true, "3 m", "3 m", RifiutoNumero::non_numero},
    };
    for (const Strada& strada : strade_senza_tasti()) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(strada.nome) + ": " + c.nome);
            s.separatore_decimale = c.sep;
            apri();
            QLineEdit* e = f->MaskEdBox1[0];
            e->setText(QString::fromLatin1(c.prima));
            e->setCursorPosition(c.in_fondo ? static_cast<int>(e->text().size()) : 0);
            registrati.messaggi.clear();
            strada.metti(e, QString::fromLatin1(c.messo));
            QCoreApplication::processEvents();
            EXPECT_EQ(box(0), QString::fromLatin1(c.prima));
            ASSERT_EQ(registrati.messaggi.size(), 1);
            FormaNumero forma;
            forma.separatore_decimale = c.sep;
            const CampoRifiutato campo{f->nome_ingresso(0), QString::fromLatin1(c.citato), c.perche, forma};
            EXPECT_EQ(registrati.messaggi[0].testo, testo_rifiuti(s.testi, {campo}));
        }
    }
}

// A number dropped on a box that has not the focus is stored at once: no key
// release and no leaving the box follow.
TEST_F(Selezione, ADropOnABoxWithoutTheFocusIsStored) {
    for (const Strada& strada : strade_senza_tasti()) {
        if (std::string(strada.nome) != "a drop") continue;
        apri();
        spunta_tutte();
        f->MaskEdBox1[0]->clear();
        strada.metti(f->MaskEdBox1[0], QStringLiteral("2500"));
        EXPECT_EQ(box(0), "2500");
        EXPECT_DOUBLE_EQ(valore(0), 2500);
        // The temperature: the automatic density follows at once.
        const QString densita = box(4);
        f->MaskEdBox1[2]->clear();
        strada.metti(f->MaskEdBox1[2], QStringLiteral("-20"));
        EXPECT_DOUBLE_EQ(valore(2), -20);
        EXPECT_NE(box(4), densita);
        f->Command_Start_Click();
        EXPECT_DOUBLE_EQ(s.vettore_input[5], 2500);
    }
}

// Undo and Redo, by the keys or from the box's menu, bring back what the box
// showed before, without a message, and the value stored follows; a paste
// that the box cleaned is one step of its history. (Entering the air volume
// in m3/s shows 2.77777777777778, longer than typing makes.)
TEST_F(Selezione, UndoAndRedoBringBackWhatTheBoxShowed) {
    struct Caso {
        const char* nome;
        int i, unita;
        const char* messo;
        bool incollato;      // pasted, else typed
        const char* mostrato;  // after it
    };
    const Caso casi[] = {
        {"air volume in m3/s, typed", 0, 1, "5", false, "5"},
        {"air volume in m3/s, a paste cleaned", 0, 1, "12 345", true, "12345"},
        {"pressure in in wg, typed", 1, 3, "2.5", false, "2.5"},
        {"temperature in F, typed", 2, 1, "-5", false, "-5"},
        {"altitude, a paste cleaned", 3, 0, " -1 234 ", true, "-1234"},
        {"fixed density, typed", 4, 0, "1.1", false, "1.1"},
        {"efficiency, typed", 6, 0, "9", false, "9"},
    };
    for (const fixture::StradaComando& strada : fixture::strade_annulla()) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(strada.nome) + ": " + c.nome);
            apri();
            if (c.i < 5) {
                f->Combo1[static_cast<std::size_t>(c.i)]->setCurrentIndex(c.unita);
                f->Combo1_Click(c.i);
            }
            if (c.i == 4) f->RO_opt_Click(1);
            QLineEdit* e = f->MaskEdBox1[static_cast<std::size_t>(c.i)];
            registrati.messaggi.clear();
            f->MaskEdBox1_GotFocus(c.i);
            const QString entrata = box(c.i);
            const double valore_entrata = f->leggi_numero(entrata).value();
            if (c.incollato) {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.messo));
                e->paste();
            } else {
                QTest::keyClicks(e, QString::fromLatin1(c.messo));
            }
            QCoreApplication::processEvents();
            ASSERT_EQ(box(c.i), QString::fromLatin1(c.mostrato));
            const double valore_messo = f->leggi_numero(box(c.i)).value();
            f->MaskEdBox1_KeyUp(c.i);
            EXPECT_DOUBLE_EQ(valore(c.i), valore_messo);

            strada.annulla(e);
            QCoreApplication::processEvents();
            EXPECT_EQ(box(c.i), entrata);
            EXPECT_DOUBLE_EQ(valore(c.i), valore_entrata);
            strada.ripeti(e);
            QCoreApplication::processEvents();
            EXPECT_EQ(box(c.i), QString::fromLatin1(c.mostrato));
            EXPECT_DOUBLE_EQ(valore(c.i), valore_messo);
            strada.annulla(e);
            QCoreApplication::processEvents();
            EXPECT_EQ(box(c.i), entrata);
            for (const auto& m : registrati.messaggi) ADD_FAILURE() << m.testo.toStdString();
            // Leaving the box shows the value the run uses.
            f->MaskEdBox1_LostFocus(c.i);
            EXPECT_DOUBLE_EQ(valore(c.i), valore_entrata);
            EXPECT_EQ(box(c.i), f->formato(c.i, valore_entrata));
        }
    }
}

// A text that is no number ("-," on the way to "-,5") is not left in a box:
// leaving it says so and shows the value the run uses, which stays; Start
// reached with the text still in the box says so and runs nothing. A minus
// alone or the separator alone stand for 0.
TEST_F(Selezione, TextThatIsNoNumberIsNotLeftInABox) {
    struct Caso {
        const char* nome;
        char sep;
        int i;
        const char* tasti;
        bool lascia;        // leaves the box, else Start is reached from it
        bool rifiutato;
        const char* mostrato;  // the box's text afterwards
        double valore;
    };
    const Caso casi[] = {
        {"minus and comma in the temperature, left", ',', 2, "-,", true, true, "20,5", 20.544},
        {"minus and comma in the temperature, Start", ',', 2, "-,", false, true, "20,5", 20.544},
        {"point and minus in the altitude, left", '.', 3, ".-", true, false, "0.", 0},
        {"minus and point in the altitude, Start", '.', 3, "-.", false, true, "0.", 0},
        {"a minus alone", '.', 2, "-", true, false, "0.", 0},
        {"the separator alone", ',', 6, ",", true, false, "0", 0},
        {"a number", ',', 2, "-,5", true, false, "-0,5", -0.5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.separatore_decimale = c.sep;
        apri();
        spunta_tutte();
        registrati.messaggi.clear();
        s.vettore_input.fill(-1);
        f->MaskEdBox1_GotFocus(c.i);
        digita(c.i, QString::fromLatin1(c.tasti));
        const QString scritto = box(c.i);
        if (c.lascia) {
            f->MaskEdBox1_LostFocus(c.i);
            QCoreApplication::processEvents();  // the message follows the move of the focus
        } else {
            f->Command_Start_Click();
            EXPECT_EQ(s.vettore_input[0], -1);  // nothing reached the library
        }
        EXPECT_EQ(box(c.i), QString::fromLatin1(c.mostrato));
        EXPECT_DOUBLE_EQ(valore(c.i), c.valore);
        EXPECT_EQ(s.vista_selezione.temperatura, box(2));  // what the printed data sheet gives
        if (c.rifiutato) {
            ASSERT_EQ(registrati.messaggi.size(), 1);
            FormaNumero forma;
            forma.separatore_decimale = c.sep;
            forma.segno = true;
            const CampoRifiutato campo{f->nome_ingresso(c.i), scritto, RifiutoNumero::non_numero, forma};
            EXPECT_EQ(registrati.messaggi[0].testo, testo_rifiuti(s.testi, {campo}));
            // The box takes a minus, and says so.
            EXPECT_TRUE(registrati.messaggi[0].testo.endsWith(
                s.testi.testi_messaggi[38].arg(f->nome_ingresso(c.i), scritto, QString(QChar(c.sep)))));
            EXPECT_EQ(registrati.messaggi[0].titolo, "WARNING!");
        } else {
            EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
        }
        // Start then runs with the value shown.
        registrati.messaggi.clear();
        f->Command_Start_Click();
        for (const auto& m : registrati.messaggi) EXPECT_NE(m.titolo, "WARNING!") << m.testo.toStdString();
        EXPECT_EQ(s.vettore_input[0], 1);
        EXPECT_DOUBLE_EQ(f->leggi_numero(box(c.i)).value_or(NAN), arrotonda(c.valore, c.i == 2 ? 1 : 0));
    }
}

// A value of any length that reaches a box (pasted, converted, or shown on
// entering the box) shows whole: the box never shows a cut number while the
// run uses the whole one.
TEST_F(Selezione, LongValuesShowWhole) {
    const QString lungo = QStringLiteral("1230000000000000000000000000");  // 28 characters, 1.23e27
    struct Caso {
        const char* nome;
        std::function<void(Selezione&)> azione;
        int i;
        double atteso;
    } casi[] = {
        {"pasted", [&](Selezione& t) {
             t.registrati.appunti = lungo + QStringLiteral("\t") + lungo.left(25) + QStringLiteral(".5\r\n");
             t.f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier);
         }, 1, 1.23e24 + 0.5},
        {"entered", [](Selezione& t) {
             t.s.dati_input[0][0] = 1.23e28;
             t.f->MaskEdBox1_GotFocus(0);
         }, 0, 1.23e28},
        {"converted to l/s", [](Selezione& t) {
             t.s.dati_input[0][0] = 1.23e28;
             t.f->Combo1[0]->setCurrentIndex(2);
             t.f->Combo1_Click(0);
         }, 0, 1.23e28 / 3.6},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        apri();
        c.azione(*this);
        EXPECT_GT(box(c.i).size(), 24);
        const std::optional<double> mostrato = f->leggi_numero(box(c.i));
        ASSERT_TRUE(mostrato);
        EXPECT_NEAR(*mostrato, valore(c.i), std::fabs(valore(c.i)) * 1e-14);
        EXPECT_NEAR(valore(c.i), c.atteso, std::fabs(c.atteso) * 1e-14);
    }
    // The paste's air volume too: the 28 digits, shown and stored.
    apri();
    registrati.appunti = lungo + QStringLiteral("\t1\r\n");
    f->Form_KeyUp(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(0), lungo);
    EXPECT_DOUBLE_EQ(valore(0), 1.23e27);
}

TEST_F(Selezione, InputVectorSlots) {
    struct Caso {
        const char* nome;
        bool totale, imperiale, fissa, personalizzata, libera;
        std::array<double, 13> atteso;
    } casi[] = {
        {"static, metric, auto", false, false, false, false, false,
         {1, 2, 0, 20.544, 0, 10000, 500, 0, 0, 0, 0, 0, 0}},
        {"total, metric, fixed, custom, free", true, false, true, true, true,
         {2, 1, 1.2, 0, 0, 10000, 0, 500, 0, 0, 0, 0, 1.15}},
        {"static, imperial, auto", false, true, false, false, false,
         {1, 2, 0, 20.544, 0, 10000, 500, 0, 0, 0, 0, 0, 0}},
        {"total, imperial, fixed", true, true, true, false, false,
         {2, 2, 1.2, 0, 0, 10000, 0, 500, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.unita_scelte = c.imperiale ? std::array<std::int16_t, 5>{3, 3, 1, 1, 1} : std::array<std::int16_t, 5>{};
        apri();
        spunta_tutte();
        f->Press_opt_Click(c.totale ? 1 : 0);
        f->RO_opt_Click(c.fissa ? 1 : 0);
        f->FCP_opt_Click(c.personalizzata ? 1 : 0);
        f->Outlet_Click(c.libera ? 1 : 0);
        registrati.messaggi.clear();
        f->Command_Start_Click();
        for (int k = 0; k < 13; ++k)
            EXPECT_NEAR(s.vettore_input[static_cast<std::size_t>(k)], c.atteso[static_cast<std::size_t>(k)], 1e-6)
                << "slot " << k;
        EXPECT_FLOAT_EQ(s.rendimento_motore, 0.85f);
    }
    // The pressure entered in in wg: 249.089 Pa each.
    s.unita_scelte = {0, 3, 0, 0, 0};
    apri();
    spunta_tutte();
    scrivi(1, "2");
    f->Command_Start_Click();
    EXPECT_NEAR(s.vettore_input[6], 2 * 249.089, 1e-9);
}

TEST_F(Selezione, RefusalsOfStartInOrder) {
    struct Caso {
        const char* nome;
        bool spunta;
        std::function<void(Selezione&)> prepara;
        int messaggio;  // testi_messaggi index, or -1 for a run
    } casi[] = {
        {"no series, zero air volume", false, [](Selezione& t) { t.scrivi(0, "0"); }, 3},
        {"zero air volume and pressure", true, [](Selezione& t) { t.scrivi(0, "0"); t.scrivi(1, "0"); }, 4},
        {"zero pressure", true, [](Selezione& t) { t.scrivi(1, "0"); }, 5},
        {"zero fixed density", true, [](Selezione& t) { t.f->RO_opt_Click(1); t.scrivi(4, "0"); }, 6},
        {"zero density with Auto plays no part", true, [](Selezione& t) { t.f->RO_opt_Click(1); t.scrivi(4, "0"); t.f->RO_opt_Click(0); }, -1},
        // An input outside the density's range (its own test below) comes after them.
        {"zero pressure, altitude out of range", true, [](Selezione& t) { t.scrivi(1, "0"); t.scrivi(3, "45000"); }, 5},
        {"no series, temperature out of range", false, [](Selezione& t) { t.scrivi(2, "-300"); }, 3},
    };
    for (Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        apri();
        for (int i = 1; i <= s.n_serie; ++i) s.lista_serie(i, 0) = 0;
        if (c.spunta) spunta_tutte();
        c.prepara(*this);
        registrati.messaggi.clear();
        s.vettore_input.fill(-1);
        f->Command_Start_Click();
        if (c.messaggio < 0) {
            // The run went ahead (series without a fan at the point may say so).
            for (const auto& m : registrati.messaggi) EXPECT_NE(m.titolo, "WARNING!");
            EXPECT_EQ(s.vettore_input[0], 1);
            continue;
        }
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].testo, s.testi.testi_messaggi[c.messaggio]);
        EXPECT_EQ(registrati.messaggi[0].titolo, "WARNING!");
        EXPECT_EQ(s.vettore_input[0], -1);  // nothing reached the library
    }
}

TEST_F(Selezione, RunOnTheDemoArchive) {
    apri();
    spunta_tutte();
    scrivi(0, "5000");
    scrivi(1, "400");
    f->Command_Start_Click();
    EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
    ASSERT_GE(s.ultimo_risultato, 3);
    ASSERT_EQ(f->Grid1->rowCount(), s.ultimo_risultato + 4);
    EXPECT_TRUE(f->C_soffilatore->isEnabled());
    EXPECT_EQ(f->Grid1->currentRow(), 2);
    for (int r = 2; r <= s.ultimo_risultato + 2; ++r) {
        const int i = f->Grid1->item(r, 0)->data(Qt::UserRole).toInt();
        const FanRecord& v = s.risultati[static_cast<std::size_t>(i)];
        SCOPED_TRACE(v.nome.toStdString());
        EXPECT_EQ(i, r - 2);
        if (r > 2) {
            EXPECT_GE(s.risultati[static_cast<std::size_t>(i - 1)].rendimento, v.rendimento);
        }
        // The duty point, and the fan laws that tie it to power and efficiency.
        EXPECT_NEAR(v.portata, 5000, 1);
        EXPECT_NEAR(v.pressione_statica, 400, 0.5);
        EXPECT_NEAR(v.pressione_statica + v.pressione_dinamica, v.pressione_totale, 0.5);
        const double eta = 5000.0 / 3600 * v.pressione_totale / (double(v.n_ventole) * v.potenza * 1000);
        EXPECT_NEAR(v.rendimento, eta, 2e-3);
        // Tip speed u = pi D n / 60 within what a centrifugal fan may run at.
        const double u = M_PI * v.diametro / 1000 * v.giri / 60;
        EXPECT_GT(u, 5);
        EXPECT_LT(u, 120);
        // The cells and their rounding.
        EXPECT_EQ(cella(r, 1), QString::number(std::floor(double(v.rendimento) * 1000 + 0.5) / 10));
        EXPECT_EQ(cella(r, 3), QString::number(std::floor(double(v.potenza) * 1000 + 0.5) / 1000));
        EXPECT_EQ(cella(r, 4), QString::number(std::floor(double(v.giri) + 0.5)));
        EXPECT_NEAR(cella(r, 7).toDouble(), double(v.potenza) / (double(v.portata) / 3600) / 0.85, 1.5e-3);
    }
    EXPECT_EQ(cella(1, 3), "    kW");
    EXPECT_EQ(cella(1, 7), s.nome_sfp);
    EXPECT_EQ(cella(0, 8), "*");
    EXPECT_TRUE(f->Grid1->horizontalHeaderItem(3)->text().endsWith("\nkW"));

    // Sorting: the first click on a column ascending, the next descending.
    f->Ordina_Click(4);
    for (int r = 3; r <= s.ultimo_risultato + 2; ++r) EXPECT_LE(cella(r - 1, 4).toDouble(), cella(r, 4).toDouble());
    f->Ordina_Click(4);
    for (int r = 3; r <= s.ultimo_risultato + 2; ++r) EXPECT_GE(cella(r - 1, 4).toDouble(), cella(r, 4).toDouble());
    f->Ordina_Click(1);  // ascending efficiency
    EXPECT_LE(cella(2, 1).toDouble(), cella(s.ultimo_risultato + 2, 1).toDouble());
    EXPECT_TRUE(f->Grid1->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(cella(s.ultimo_risultato + 3, 0), "");  // the blank row stays last

    // Opening: the row shown, after the sort.
    const int indice = f->Grid1->item(2, 0)->data(Qt::UserRole).toInt();
    f->Grid1_KeyUp(13);
    f->C_soffilatore_Click();
    f->Grid1_DblClick(2);
    f->Grid1_DblClick(s.ultimo_risultato + 3);  // the blank row
    EXPECT_EQ(schede, (QList<int>{indice, indice, indice}));
    EXPECT_EQ(s.risultato_corrente, indice);

    // Imperial: power in hp, velocity in fpm, rows back in the order of risultati.
    s.unita_imperiali = true;
    f->ini_units();
    f->change_units();
    const FanRecord& primo = s.risultati[0];
    EXPECT_EQ(f->Grid1->item(2, 0)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(cella(2, 3), QString::number(std::floor(double(primo.potenza) * 1.341 * 1000 + 0.5) / 1000));
    EXPECT_EQ(cella(2, 5), QString::number(std::floor(double(primo.velocita_uscita) * 196.85 + 0.5)));
    EXPECT_EQ(cella(1, 3), "    hp");

    // The other outlet empties the grid.
    f->Outlet_Click(1);
    EXPECT_EQ(f->Grid1->rowCount(), 3);
    EXPECT_FALSE(f->Grid1->horizontalHeader()->isSortIndicatorShown());
    EXPECT_FALSE(f->C_soffilatore->isEnabled());
    f->Ordina_Click(1);  // nothing to sort
    EXPECT_EQ(f->Grid1->rowCount(), 3);
}

TEST_F(Selezione, CertificationNoteFollowsTheRowAndTheLanguage) {
    apri();
    spunta_tutte();
    scrivi(0, "3000");
    scrivi(1, "500");
    f->Command_Start_Click();
    ASSERT_GE(s.ultimo_risultato, 0);
    // The note of each row by its fan's certification code (half to even).
    const auto nota_attesa = [this](int riga) -> int {
        const int i = f->Grid1->item(riga, 0)->data(Qt::UserRole).toInt();
        leggi_record_dat(s, s.risultati[static_cast<std::size_t>(i)]);
        const double c = std::nearbyint(double(s.record_dat.parametri_archivio[73]));
        return c == 1 ? 75 : (c == 2 || c == 3) ? 74 : (c == 4 || c == 5) ? 72 : -1;
    };
    int con_nota = -1, senza_nota = -1;
    for (int r = 2; r <= s.ultimo_risultato + 2; ++r) {
        f->Grid1->setCurrentCell(r, 3);
        SCOPED_TRACE(cella(r, 0).toStdString());
        EXPECT_EQ(f->Grid1->currentColumn(), 0);
        const int atteso = nota_attesa(r);
        EXPECT_EQ(f->testo_amca->isHidden(), atteso < 0);
        if (atteso >= 0) {
            EXPECT_EQ(f->testo_amca->toPlainText(), s.testi.testi_scheda[atteso]);
            con_nota = r;
        } else {
            senza_nota = r;
        }
    }
    ASSERT_GE(con_nota, 0) << "no certified fan at this duty point";
    ASSERT_GE(senza_nota, 0) << "no fan without certification at this duty point";
    // The blank row holds no fan: it never becomes the highlighted row.
    const int ultima = f->Grid1->currentRow();
    f->Grid1->setCurrentCell(s.ultimo_risultato + 3, 0);
    EXPECT_EQ(f->Grid1->currentRow(), ultima);
    // A language change takes the shown note again in the new language,
    // also while the window itself is not on screen.
    f->Grid1->setCurrentCell(con_nota, 0);
    const int atteso = nota_attesa(con_nota);
    carica_testi(5, QStringLiteral("Soffil"), s.testi);
    emit Notifiche::istanza().testi_cambiati();
    EXPECT_FALSE(f->testo_amca->isHidden());
    EXPECT_EQ(f->testo_amca->toPlainText(), s.testi.testi_scheda[atteso]);
}

// A change of the unit system puts the highlight back on the first row, and
// the certification note with it: the note is the first row's, not that of
// the fan highlighted before.
TEST_F(Selezione, CertificationNoteFollowsTheRowAfterAUnitSystemChange) {
    apri();
    spunta_tutte();
    scrivi(0, "3000");
    scrivi(1, "500");
    f->Command_Start_Click();
    ASSERT_GE(s.ultimo_risultato, 1);
    const auto nota = [this](int riga) -> QString {
        const int i = f->Grid1->item(riga, 0)->data(Qt::UserRole).toInt();
        leggi_record_dat(s, s.risultati[static_cast<std::size_t>(i)]);
        const double c = std::nearbyint(double(s.record_dat.parametri_archivio[73]));
        const int t = c == 1 ? 75 : (c == 2 || c == 3) ? 74 : (c == 4 || c == 5) ? 72 : -1;
        return t < 0 ? QString() : s.testi.testi_scheda[t];
    };
    const QString prima = nota(2);
    int altra = -1;
    for (int r = 3; r <= s.ultimo_risultato + 2 && altra < 0; ++r)
        if (nota(r) != prima) altra = r;
    ASSERT_GE(altra, 0) << "every fan at this duty point has the first one's note";
    for (const bool imperiali : {true, false}) {
        SCOPED_TRACE(imperiali);
        f->Grid1->setCurrentCell(altra, 0);
        ASSERT_EQ(f->testo_amca->isHidden() ? QString() : f->testo_amca->toPlainText(), nota(altra));
        s.unita_imperiali = imperiali;
        f->ini_units();
        f->change_units();
        EXPECT_EQ(f->Grid1->currentRow(), 2);
        EXPECT_EQ(f->testo_amca->isHidden(), prima.isEmpty());
        EXPECT_EQ(f->testo_amca->isHidden() ? QString() : f->testo_amca->toPlainText(), prima);
    }
}

// One routine fills the grid from risultati, whoever calls it: every result
// once, in the order of risultati, with its entry as row data; the rows of an
// earlier fill are gone; the first row highlighted; the blank row last.
TEST_F(Selezione, TheGridFillWritesEachResultOnce) {
    apri();
    const auto risposta = [](int n) {
        RispostaSerie r;
        r.righe.resize(static_cast<std::size_t>(n) + 1);
        std::memset(r.righe.data(), 0, r.righe.size() * sizeof(FanRecordLibreria));
        for (int k = 0; k < n; ++k) {
            FanRecord v;
            v.nome = QStringLiteral("AB %1 T").arg(k).leftJustified(18);
            v.stato = QString(12, QLatin1Char(' '));
            v.rendimento = 0.8f - 0.01f * static_cast<float>(k);
            r.righe[static_cast<std::size_t>(k)] = toLibrary(v);
        }
        return r;
    };
    for (const int n : {5, 2, 0, 3}) {
        SCOPED_TRACE(n);
        raccogli_risultati(s, {"AB-T"}, {risposta(n)});
        f->riempi_griglia_risultati();
        ASSERT_EQ(f->Grid1->rowCount(), n + 3);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(f->Grid1->item(k + 2, 0)->data(Qt::UserRole).toInt(), k);
            EXPECT_EQ(cella(k + 2, 0), s.risultati[static_cast<std::size_t>(k)].nome);
        }
        for (int c = 0; c < 9; ++c) EXPECT_EQ(cella(n + 2, c), "") << c;
        EXPECT_EQ(f->Grid1->currentRow(), n > 0 ? 2 : -1);
        EXPECT_EQ(cella(1, 1), "      %");  // the units row stays
    }
}

TEST_F(Selezione, MotorEfficiencyZeroLeavesTheSfpEmpty) {
    apri();
    spunta_tutte();
    scrivi(6, "0");
    f->Command_Start_Click();
    ASSERT_GE(s.ultimo_risultato, 0);
    EXPECT_EQ(cella(2, 7), "");
    EXPECT_FALSE(cella(2, 1).isEmpty());
}

TEST_F(Selezione, DetailsNeedTheDataSheet) {
    finestre_collegate().scheda = nullptr;
    apri();
    spunta_tutte();
    f->Command_Start_Click();
    ASSERT_GE(s.ultimo_risultato, 0);
    EXPECT_FALSE(f->C_soffilatore->isEnabled());
    f->Grid1_DblClick(2);
    f->Grid1_KeyUp(13);
    EXPECT_TRUE(schede.isEmpty());
}

TEST_F(Selezione, ARunThatFindsNothing) {
    apri();
    spunta_tutte();
    scrivi(0, "5");
    scrivi(1, "90000");
    f->Command_Start_Click();
    EXPECT_EQ(s.ultimo_risultato, -1);
    EXPECT_EQ(f->Grid1->rowCount(), 3);
    // Each series said why; nothing to open, nothing to sort. Details is
    // enabled by every run; without a row its click opens nothing and beeps.
    EXPECT_EQ(registrati.messaggi.size(), f->ListSoffil->count());
    EXPECT_TRUE(f->C_soffilatore->isEnabled());
    registrati.segnali = 0;
    f->C_soffilatore_Click();
    EXPECT_TRUE(schede.isEmpty());
    EXPECT_EQ(registrati.segnali, 1);
    EXPECT_TRUE(f->testo_amca->isHidden());
    f->Ordina_Click(4);
    f->change_units();
    EXPECT_EQ(f->Grid1->rowCount(), 3);
}

TEST_F(Selezione, LimitMarksInBoldRed) {
    apri();
    const char* stati[] = {"TOO LEFT    ", "TOO RIGHT   ", "OUT OF LIMIT", "            "};
    const char* segni[] = {"+", "-", "*", ""};
    RispostaSerie r;
    r.righe.resize(5);
    std::memset(r.righe.data(), 0, r.righe.size() * sizeof(FanRecordLibreria));
    for (int k = 0; k < 4; ++k) {
        FanRecord v;
        v.nome = QStringLiteral("AB %1 T").arg(k).leftJustified(18);
        v.stato = QString::fromLatin1(stati[k]);
        v.rendimento = 0.8f - 0.1f * k;
        v.potenza = 1;
        v.portata = 3600;
        v.pressione_totale = v.pressione_statica = 100;
        r.righe[static_cast<std::size_t>(k)] = toLibrary(v);
    }
    // A run fills the grid; then the rows are written again from these entries.
    spunta_tutte();
    f->Command_Start_Click();
    ASSERT_GT(f->Grid1->rowCount(), 3);
    raccogli_risultati(s, {"AB-T"}, {r});
    f->change_units();
    ASSERT_EQ(f->Grid1->rowCount(), 4 + 3);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(stati[k]);
        const QTableWidgetItem* c = f->Grid1->item(k + 2, 8);
        EXPECT_EQ(c->text(), QString::fromLatin1(segni[k]));
        EXPECT_EQ(c->font().bold(), k < 3);
        EXPECT_EQ(c->foreground().color(), QColor(255, 0, 0));
        EXPECT_TRUE(c->textAlignment() & Qt::AlignLeft);
    }
}

TEST_F(Selezione, TheCapKeepsTheBestFansOfAllSeries) {
    // Two series of 200 fans: the second one's are all better.
    auto serie = [](const QString& gamma, float base) {
        RispostaSerie r;
        r.righe.resize(201);
        std::memset(r.righe.data(), 0, r.righe.size() * sizeof(FanRecordLibreria));
        for (int k = 0; k < 200; ++k) {
            FanRecord v;
            v.nome = QStringLiteral("%1 %2 T").arg(gamma).arg(k).leftJustified(18);
            v.stato = QString(12, ' ');
            v.rendimento = base + 0.0001f * k;
            r.righe[static_cast<std::size_t>(k)] = toLibrary(v);
        }
        return r;
    };
    for (int giro = 0; giro < 2; ++giro) {
        registrati.messaggi.clear();
        raccogli_risultati(s, {"LO-T", "HI-T"}, {serie("LO", 0.5f), serie("HI", 0.8f)});
        EXPECT_EQ(s.ultimo_risultato, 300);
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].testo, "Too many fans selected: more than300!");
        int alti = 0;
        for (int i = 0; i <= 300; ++i) {
            if (s.risultati[static_cast<std::size_t>(i)].nome.startsWith("HI")) ++alti;
            if (i > 0) {
                EXPECT_GE(s.risultati[static_cast<std::size_t>(i - 1)].rendimento,
                          s.risultati[static_cast<std::size_t>(i)].rendimento);
            }
        }
        EXPECT_EQ(alti, 200);
        // The kept fans of the first series are its best ones.
        EXPECT_NEAR(s.risultati[300].rendimento, 0.5f + 0.0001f * 99, 1e-6);
    }
}

TEST_F(Selezione, TextsFollowTheLanguage) {
    apri();
    carica_testi(5, QStringLiteral("Soffil"), s.testi);
    emit Notifiche::istanza().testi_cambiati();
    EXPECT_EQ(f->windowTitle(), s.testi.testi_selezione[-1]);
    EXPECT_EQ(f->Command_Start->text(), s.testi.testi_selezione[-2]);
    EXPECT_EQ(f->Grid1->horizontalHeaderItem(4)->toolTip(), s.testi.testi_selezione[34]);
    EXPECT_NE(f->Command_Start->text(), "Selection");
}

// The input captions wrap between words; in every language each word of
// them stays whole on screen.
TEST_F(Selezione, InputCaptionsKeepTheirLongestWordWhole) {
    apri();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
        emit Notifiche::istanza().testi_cambiati();
        f->show();
        QApplication::processEvents();
        for (QLabel* l : {f->Label2[0], f->Label2[1], f->Label2[2], f->Label_Ro[0], f->Label_Ro[1], f->Label_Ro[2]}) {
            for (const QString& parola : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(parola))
                    << lingua << " " << parola.toStdString();
        }
    }
}

TEST_F(Selezione, SubsetSwitchReloads) {
    apri();
    spunta_tutte();
    scrivi(0, "1234");
    f->Command_Start_Click();
    f->Ordina_Click(2);
    emit Notifiche::istanza().subset_cambiato();
    EXPECT_DOUBLE_EQ(valore(0), 10000);
    EXPECT_EQ(f->Grid1->rowCount(), 3);
    EXPECT_FALSE(f->C_soffilatore->isEnabled());
    EXPECT_TRUE(f->testo_amca->isHidden());
    EXPECT_EQ(f->ordine_colonne, (std::array<bool, 11>{}));
    EXPECT_EQ(f->ListSoffil->count(), s.n_serie);
}

TEST_F(Selezione, ASubsetListsItsSeriesOnlyAndTicksReachTheRightSeries) {
    auto subset = std::make_shared<Subset>();
    ASSERT_TRUE(subset->load_series_from_file(kCartella + QStringLiteral("/Orvesta_it/subsets"),
                                              QStringLiteral("DoubleInlet.txt")));
    s.subsets[0] = subset;
    s.n_subset = 1;
    s.subset_corrente = 0;
    apri();
    QStringList mostrate;
    for (int k = 0; k < f->ListSoffil->count(); ++k) {
        const QString nome = f->ListSoffil->item(k)->text();
        mostrate << nome;
        // Each entry stands for the series of its name.
        EXPECT_EQ(s.lista_serie(f->serie_in_lista[static_cast<std::size_t>(k + 1)], 1).toString(), nome);
    }
    EXPECT_EQ(mostrate, (QStringList{"DDM-S", "DDM-T", "DDM-TW"}));
    // Ticking the last entry ticks that series and no other.
    f->ListSoffil->setCurrentRow(2);
    f->ListSoffil_Click();
    for (int i = 1; i <= s.n_serie; ++i)
        EXPECT_EQ(s.lista_serie(i, 0).toInt(), s.lista_serie(i, 1).toString() == "DDM-TW" ? 1 : 0) << i;
    // A run searches only that series.
    scrivi(0, "3000");
    scrivi(1, "300");
    f->Command_Start_Click();
    ASSERT_GE(s.ultimo_risultato, 0);
    for (int i = 0; i <= s.ultimo_risultato; ++i)
        EXPECT_TRUE(s.risultati[static_cast<std::size_t>(i)].nome.trimmed().endsWith(" TW")) << i;
}

TEST_F(Selezione, TickingASeries) {
    apri();
    ASSERT_GT(f->ListSoffil->count(), 0);
    f->ListSoffil->setCurrentRow(0);
    const int i = f->serie_in_lista[1];
    f->ListSoffil_Click();
    EXPECT_EQ(s.lista_serie(i, 0).toInt(), 1);
    f->ListSoffil_Click();
    EXPECT_EQ(s.lista_serie(i, 0).toInt(), 0);
    // No item chosen: nothing happens.
    f->ListSoffil->setCurrentRow(-1);
    f->ListSoffil_Click();
    EXPECT_FALSE(f->MaskEdBox1[5]->isEnabled());
}

}  // namespace
}  // namespace soffil
