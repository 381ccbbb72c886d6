// The data sheet's belt-drive input: the lists, the whole-number and decimal
// boxes, and vettore_cinghie as Standard and Custom lay it.
#include <gtest/gtest.h>

#include <cmath>

#include "Global.h"
#include "IngressoCinghie.h"

namespace soffil {
namespace {

TEST(IngressoCinghie, ListsAndStartChoices) {
    EXPECT_EQ(voci_tipo_cinghia(), QStringList({"SPZ", "SPA", "SPB", "SPC"}));
    EXPECT_EQ(voci_poli_motore(), QStringList({"8", "6", "4", "2"}));
    EXPECT_EQ(voci_frequenza_motore(), QStringList({"50", "60"}));
    EXPECT_EQ(voci_tipo_cinghia()[kVoceTipoCinghia], "SPA");
    EXPECT_EQ(voci_poli_motore()[kVocePoliMotore], "4");
    EXPECT_EQ(voci_frequenza_motore()[kVoceFrequenzaMotore], "50");
}

TEST(IngressoCinghie, WholeNumberBoxes) {
    struct Caso {
        const char* testo;
        double valore;
    };
    const Caso casi[] = {
        {"40000", 40000}, {"0", 0}, {" 50 ", 50},
        // Empty or pasted text that is no plain whole number: the library's default.
        {"", 0}, {"   ", 0}, {"12a", 0}, {"-5", 0}, {"1e3", 0}, {"2.5", 0}, {"inf", 0},
        // More digits than the box takes: its largest value, whatever the length.
        {"999999", 999999}, {"1000000", 999999}, {"99999999999999999999999", 999999},
        {"0000000000000012", 12},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(valore_intero_cinghie(QString::fromLatin1(c.testo)), c.valore);
    }
    // An imperial centre distance at the bound still fits the library's
    // 4-byte integer once in millimetres.
    EXPECT_LT(std::floor(999999 * 25.4 + 0.5), 2147483647.0);
}

TEST(IngressoCinghie, DecimalBoxes) {
    struct Caso {
        const char* testo;
        char separatore;
        std::optional<double> valore;
    };
    const Caso casi[] = {
        {"1450", '.', 1450}, {"7.5", '.', 7.5},   {".5", '.', 0.5},   {"3.", '.', 3},
        {"7,5", ',', 7.5},   {"7.5", ',', {}},    {"1.2.3", '.', {}}, {"", '.', {}},
        {".", '.', {}},      {"-1", '.', {}},     {"1e3", '.', {}},   {"0", '.', 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(valore_decimale(QString::fromLatin1(c.testo), c.separatore), c.valore);
    }
}

class Slot : public ::testing::Test {
protected:
    void SetUp() override {
        record.giri = 1234.5f;
        record.potenza = 3.25f;
        ingresso.tipo_cinghia = "SPB";
        ingresso.poli = "6";
        ingresso.frequenza = "60";
        ingresso.trasm_in[kDurataCuscinetto] = "30000";
        ingresso.trasm_in[kVariazioneGiri] = "40";
        ingresso.trasm_in[kInterasse] = "500";
        // Leftovers of an earlier design in every slot.
        for (std::size_t k = 0; k < s.vettore_cinghie.size(); ++k) s.vettore_cinghie[k] = 100 + double(k);
    }
    Stato s;
    FanRecord record;
    IngressoCinghie ingresso;
};

TEST_F(Slot, StandardAndCustom) {
    const double r = 1234.5, p = 3.25;
    // Slot by slot: Standard, then Custom (-1: left as the custom dialog had it).
    const double standard[24] = {2, 500, 30000, r, p, 0, 60, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0};
    const double custom[24] = {2, 500, 30000, r, p, 0, 60, 6, -1, -1, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 40, 0, 0, 0};

    Stato standardS = s;
    scrivi_cinghie_standard(standardS, ingresso, record);
    for (std::size_t k = 0; k < 24; ++k) EXPECT_DOUBLE_EQ(standardS.vettore_cinghie[k], standard[k]) << "slot " << k;

    // Custom lays the fan's slots before the dialog and the rest after it.
    scrivi_cinghie_ventola(s, ingresso, record);
    for (std::size_t k = 1; k <= 7; ++k) EXPECT_DOUBLE_EQ(s.vettore_cinghie[k], custom[k]) << "slot " << k;
    EXPECT_EQ(s.vettore_cinghie[0], 100);  // not yet
    s.vettore_cinghie[9] = 7.5;            // what the dialog stored
    scrivi_cinghie_custom(s, ingresso);
    for (std::size_t k = 0; k < 24; ++k) {
        const double atteso = custom[k] == -1 ? (k == 9 ? 7.5 : 100 + double(k)) : custom[k];
        EXPECT_DOUBLE_EQ(s.vettore_cinghie[k], atteso) << "slot " << k;
    }

    // Exit forgets the custom motor (8 to 16) and nothing else.
    dimentica_motore_custom(s);
    for (std::size_t k = 0; k < 24; ++k) {
        const double atteso = k >= 8 && k <= 16 ? 0 : (custom[k] == -1 ? 100 + double(k) : custom[k]);
        EXPECT_DOUBLE_EQ(s.vettore_cinghie[k], atteso) << "slot " << k;
    }
}

TEST_F(Slot, EmptyAndOverlongBoxes) {
    ingresso.trasm_in[kDurataCuscinetto] = "";
    ingresso.trasm_in[kVariazioneGiri] = "x";
    ingresso.trasm_in[kInterasse] = "12345678901234567890";
    scrivi_cinghie_standard(s, ingresso, record);
    EXPECT_EQ(s.vettore_cinghie[2], 0);  // the library's 40000 h
    EXPECT_EQ(s.vettore_cinghie[20], 0);  // the library's 50 rpm
    EXPECT_EQ(s.vettore_cinghie[1], 999999);
}

}  // namespace
}  // namespace soffil
