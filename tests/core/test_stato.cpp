// The shared state's start values, its bounded tables, single-byte texts and
// the fan record at the library boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "Global.h"
#include "Testo1252.h"

namespace soffil {
namespace {

// Each test builds its own Stato with make_unique instead of going through stato(), so it sees the
// start values untouched by any other test.
TEST(SharedState, StartValues) {
    auto s = std::make_unique<Stato>();
    EXPECT_TRUE(s->avvio_in_corso);
    EXPECT_FALSE(s->primo_avvio);
    EXPECT_FALSE(s->unita_imperiali);
    EXPECT_TRUE(s->opzioni_grafico.bilog);
    EXPECT_TRUE(s->opzioni_grafico.totale);
    EXPECT_EQ(s->subset_corrente, 0);
    EXPECT_EQ(s->lingua, 0);
    EXPECT_EQ(s->ultimo_risultato, -1);
    // The 301 result slots are there from the start. An ultimo_risultato of -1 means none is in
    // use: loops that run i from 0 to ultimo_risultato then do nothing.
    EXPECT_EQ(s->risultati.size(), 301u);
    const double valori[8] = {10000, 500, 20.544, 0, 1.2, 0, 85, 15};
    // The eight defaults are compared exactly, and the streamed index names the slot that differs.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s->valori_default[i], valori[i]) << i;
    // Both indices of suffissi_rumore start at 1, since (0, 1) throws below. Rows 3 and 4 hold the
    // same two suffixes in swapped columns.
    EXPECT_EQ(s->suffissi_rumore(1, 1), " - Lwim");
    EXPECT_EQ(s->suffissi_rumore(2, 2), " - Lwi");
    EXPECT_EQ(s->suffissi_rumore(3, 1), " - Lwom");
    EXPECT_EQ(s->suffissi_rumore(3, 2), " - Lwo");
    EXPECT_EQ(s->suffissi_rumore(4, 1), " - Lwo");
    EXPECT_EQ(s->suffissi_rumore(4, 2), " - Lwom");
    for (double v : s->vettore_input) EXPECT_EQ(v, 0);
    // A leading NUL makes the record's name an empty C string.
    EXPECT_EQ(s->record_dat.nome[0], '\0');
    // The unit tables are ready from the start.
    EXPECT_EQ(s->conversioni[0][3][0], 1.6990107955);
    // The unit names are also set by construction alone, as the rpm name shows.
    EXPECT_EQ(s->nome_rpm, "rpm");
}

// Each table checks its own ranges and throws std::out_of_range outside them. For catalogo the
// first index starts at 1, the second at -1 and the third at 0, each reaching 50. For lista_serie
// the first index reaches 150.
TEST(SharedState, TablesKeepTheirOwnBounds) {
    auto s = std::make_unique<Stato>();
    s->catalogo(1, -1, 0) = 2;
    s->catalogo(50, 50, 50) = QStringLiteral("last");
    s->lista_serie(150, 1) = QStringLiteral("AB-1");
    EXPECT_EQ(s->catalogo(1, -1, 0).toInt(), 2);
    EXPECT_EQ(s->catalogo(50, 50, 50).toString(), "last");
    // A cell that was never written reads as not valid, rather than as 0 or as an empty text.
    EXPECT_FALSE(s->catalogo(1, 0, 0).isValid());  // empty cell
    EXPECT_THROW(s->catalogo(0, 0, 0), std::out_of_range);
    EXPECT_THROW(s->catalogo(1, -2, 0), std::out_of_range);
    EXPECT_THROW(s->lista_serie(151, 0), std::out_of_range);
    EXPECT_THROW(s->suffissi_rumore(0, 1), std::out_of_range);

    // Curve points 1..20 lie one after the other for the library's buffer.
    EXPECT_EQ(&s->punti_curva(20) - &s->punti_curva(1), 19);
    // data() points at element 1, so a buffer taken from it begins with the first curve point.
    EXPECT_EQ(s->punti_curva.data(), &s->punti_curva(1));
    EXPECT_EQ(s->soluzioni.size(), 30u);
}

// stato() hands back one object on every call, so a write made through one call is read through
// the next.
TEST(SharedState, AccessorGivesOneState) {
    stato().lingua = 4;
    EXPECT_EQ(&stato(), &stato());
    EXPECT_EQ(stato().lingua, 4);
    // Assigning a fresh Stato puts the start values back, so later tests do not inherit lingua 4.
    stato() = Stato();
    EXPECT_EQ(stato().lingua, 0);
}

// The checks show that bytes 0x80 and 0x9F map to code points outside their own value, while 0xE0,
// 0xFC and 0xB0 keep theirs.
TEST(SingleByteText, Windows1252BothWays) {
    const QByteArray byte("\x80 \xE0 \xFC \x9F \xB0", 9);
    const QString testo = da1252(byte);
    EXPECT_EQ(testo.at(0).unicode(), 0x20AC);
    EXPECT_EQ(testo.at(2).unicode(), 0x00E0);
    EXPECT_EQ(testo.at(4).unicode(), 0x00FC);
    EXPECT_EQ(testo.at(6).unicode(), 0x0178);
    EXPECT_EQ(testo.at(8).unicode(), 0x00B0);
    // Converting back gives exactly the nine starting bytes, so the two functions undo each other
    // here.
    EXPECT_EQ(a1252(testo), byte);
    EXPECT_EQ(a1252(QString::fromUtf8("\xE4\xB8\xAD")), "?");  // no code in the page
    EXPECT_EQ(da1252(QByteArray("A\0B", 3)).size(), 3);        // a NUL is kept
    EXPECT_EQ(da1252(QByteArray("\xE0\xFC\xB0 \xFF", 5)), QString::fromUtf8("\xC3\xA0\xC3\xBC\xC2\xB0 \xC3\xBF"));

    // a1252Fisso brings the text to the given width: it pads with blanks ("abc" at 5 is "abc  ")
    // and cuts at the limit ("abcdef" at 4 is "abcd").
    EXPECT_EQ(a1252Fisso("abc", 5), "abc  ");
    EXPECT_EQ(a1252Fisso("abcdef", 4), "abcd");
    EXPECT_EQ(testoFisso("ab", 4), "ab  ");
    EXPECT_EQ(senzaBlanchi("  a b  "), "a b");
    // Only trailing blanks go: the tab in front of the final blank stays.
    EXPECT_EQ(senzaBlanchiFinali("  a\t "), "  a\t");
}

TEST(FanRecordBoundary, RoundTripKeepsEveryByte) {
    FanRecordLibreria libreria;
    // Zeroing the whole record first fixes every padding byte, because the memcmp at the end
    // compares the record byte for byte.
    std::memset(&libreria, 0, sizeof libreria);
    std::memcpy(libreria.nome, "AB 400 T\xC4         ", 18);
    std::memcpy(libreria.stato, "TOO LEFT    ", 12);
    libreria.n_record = 7;
    // 48 distinct floats from offset 36 to the end.
    float valori[48];
    for (int i = 0; i < 48; ++i) valori[i] = 0.5f + static_cast<float>(i);
    // The float at offset 36 + 4·i holds i + 0.5. For example, offset 68 is i = 8 and holds 8.5.
    // The 48 floats end at byte 228.
    std::memcpy(reinterpret_cast<char*>(&libreria) + 36, valori, sizeof valori);

    const FanRecord programma = fromLibrary(libreria);
    EXPECT_EQ(programma.nome, QString::fromUtf8("AB 400 T\xC3\x84         "));
    EXPECT_EQ(programma.stato, "TOO LEFT    ");
    EXPECT_EQ(programma.n_record, 7);
    EXPECT_EQ(programma.rendimento, 0.5f);          // offset 36
    EXPECT_EQ(programma.velocita_periferica, 8.5f); // offset 68
    EXPECT_EQ(programma.densita, 12.5f);            // offset 84
    EXPECT_EQ(programma.diametro, 17.5f);           // offset 104
    EXPECT_EQ(programma.spettro_mandata[0], 29.5f); // offset 152
    // 45.5 is float 45, which sits at offset 36 + 45·4 = 216.
    EXPECT_EQ(programma.spettro_aspirazione[7], 45.5f);
    EXPECT_EQ(programma.carico_cuscinetto, 47.5f);  // offset 224

    const FanRecordLibreria ritorno = toLibrary(programma);
    // The round trip restores all bytes: the texts, the count, every float and the zeroed gaps.
    EXPECT_EQ(std::memcmp(&ritorno, &libreria, sizeof libreria), 0);
}

TEST(FanRecordBoundary, TextsArePaddedAndCut) {
    FanRecord f;
    f.nome = "AB 400 T";
    f.stato = "OUT OF LIMIT AND MORE";
    const FanRecordLibreria b = toLibrary(f);
    // The 8-character name is padded with blanks to its 18 bytes. The 21-character state is cut to
    // its 12.
    EXPECT_EQ(QByteArray(b.nome, 18), "AB 400 T          ");
    EXPECT_EQ(QByteArray(b.stato, 12), "OUT OF LIMIT");
    // Reserved bytes come out zero, even from a FanRecord that never set them.
    EXPECT_EQ(b.riservato[0], 0);
    EXPECT_EQ(b.riservato[1], 0);
}

}  // namespace
}  // namespace soffil
