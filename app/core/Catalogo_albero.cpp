/*
 * Builds the catalogue tree from the catalogue cells of the shared state: range, series and fan
 * nodes keyed "Vg-v-k" and labelled with certification tags, with ranges and series dropped when
 * an active subset does not hold them. Also finds the description, picture and logo files of the
 * archive folder, looking only inside that folder, and reads them up to a size cap. A fan's
 * standard data and accessories come from library routines, which get the designation as a
 * fixed-width name from nome_ventola.
 */
#include "Catalogo_albero.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "Global.h"
#include "LetturaFile.h"
#include "Libreria.h"
#include "Numeri.h"
#include "Subset.h"
#include "Testo1252.h"
#include "platform/ConfinedFolder.h"

namespace soffil {

namespace {

// A subset filters only when its index is 0..9 and at least one subset is defined.
bool subset_in_uso(const Stato& s) { return s.subset_corrente >= 0 && s.subset_corrente <= 9 && s.n_subset >= 1; }

const Subset* filtro(const Stato& s) { return subset_in_uso(s) ? subset_attivo(s) : nullptr; }


// Label index 0 means no label; any other index appends a space and that catalogue text.
QString con_etichetta(const Stato& s, const QString& testo, int indice) {
    if (indice == 0) return testo;
    return testo + QLatin1Char(' ') + s.testi.testi_catalogo[indice];
}

// The name is checked with isSafeFileName before the confined lookup, and the path found is turned
// back into a QString.
std::optional<QString> trova(const Stato& s, const QString& nome) {
    // Names come from the archives: one that would leave the folder is never looked up.
    if (!platform::isSafeFileName(QFile::encodeName(nome).toStdString())) return std::nullopt;
    const platform::ConfinedFolder cartella(QFile::encodeName(s.cartella_archivi).toStdString());
    const auto trovato = cartella.find(QFile::encodeName(nome).toStdString());
    if (!trovato) return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(*trovato));
}

}  // namespace

// Example: g 2, v 3, k 0 gives "V2-3-0", the key of a series node.
QString chiave_nodo(int g, int v, int k) {
    return QLatin1Char('V') + QString::number(g) + QLatin1Char('-') + QString::number(v) + QLatin1Char('-') +
           QString::number(k);
}

// All three outputs are set to 0 first, so a key that does not match leaves zeros; at most four
// digits each, so 9999 still fits an int16.
bool leggi_chiave_nodo(const QString& chiave, std::int16_t& g, std::int16_t& v, std::int16_t& k) {
    static const QRegularExpression forma(QStringLiteral("^V(\\d{1,4})-(\\d{1,4})-(\\d{1,4})$"));
    const QRegularExpressionMatch m = forma.match(chiave);
    g = v = k = 0;
    if (!m.hasMatch()) return false;
    g = static_cast<std::int16_t>(m.captured(1).toInt());
    v = static_cast<std::int16_t>(m.captured(2).toInt());
    k = static_cast<std::int16_t>(m.captured(3).toInt());
    return true;
}

// Maps certification codes to catalogue-text indices: 3 gives 12, -2 gives 16, and any unlisted
// code gives 0, meaning no label.
int etichetta_serie(int codice) {
    switch (codice) {
    case 1: return 11;
    case 2:
    case 3: return 12;
    case 4:
    case 5: return 14;
    case -1: return 15;
    case -2: return 16;
    case -3: return 17;
    case -4: return 18;
    case -5: return 19;
    default: return 0;
    }
}

// Fans take labels only for positive codes; negative codes, which label series, give none.
int etichetta_ventola(int codice) { return codice > 0 ? etichetta_serie(codice) : 0; }

// A cell that is not numeric, not finite or beyond ±1e6 counts as code 0; otherwise it truncates
// toward zero, so "2.9" gives 2 and "-1.5" gives -1.
int codice_certificazione(const CellaCatalogo& cella) {
    bool ok = false;
    const double d = cella.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::abs(d) > 1e6) return 0;
    return static_cast<int>(std::trunc(d));
}

// The split is at the first comma: "AB 100,X12" gives "AB 100" here and "X12" from
// codice_prodotto; without a comma this gives the whole cell and that gives empty.
QString designazione(const QString& cella) {
    const qsizetype virgola = cella.indexOf(QLatin1Char(','));
    return virgola < 0 ? cella : cella.left(virgola);
}

QString codice_prodotto(const QString& cella) {
    const qsizetype virgola = cella.indexOf(QLatin1Char(','));
    return virgola < 0 ? QString() : cella.mid(virgola + 1);
}

// A negative fan count in cell -1 reads as no fans.
int numero_ventole(const Stato& s, int g, int v) { return std::max(0, s.catalogo(g, v, -1).toInt()); }

QString testo_serie(const Stato& s, int g, int v) {
    // The series code sits in cell n + 2, after the last fan's, where applica_serie writes it.
    const int codice = codice_certificazione(s.catalogo(g, v, numero_ventole(s, g, v) + 2));
    return con_etichetta(s, s.catalogo(g, v, 0).toString(), etichetta_serie(codice));
}

QString testo_ventola(const Stato& s, int g, int v, int k) {
    const int codice = codice_certificazione(s.catalogo_amca(g, v, k));
    return con_etichetta(s, designazione(s.catalogo(g, v, k).toString()), etichetta_ventola(codice));
}

std::vector<NodoCatalogo> ventole_serie(const Stato& s, int g, int v) {
    std::vector<NodoCatalogo> ventole;
    const int n = numero_ventole(s, g, v);
    ventole.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) ventole.push_back({chiave_nodo(g, v, k), testo_ventola(s, g, v, k), IMG_VENTOLA, {}});
    return ventole;
}

// Ranges are filtered by range name and series by "range-version"; a range that passes keeps its
// node even when none of its series do.
NodoCatalogo albero_catalogo(const Stato& s, bool ventole) {
    NodoCatalogo radice{CHIAVE_RADICE, s.testi.titolo_catalogo, IMG_RADICE, {}};
    const Subset* subset = filtro(s);
    for (int g = 1; g <= s.n_gamme; ++g) {
        const QString gamma = s.catalogo(g, 0, 0).toString();
        if (subset && !subset->exists_gamma(gamma)) continue;
        NodoCatalogo nodo_gamma{chiave_nodo(g, 0, 0), gamma, IMG_CHIUSO, {}};
        const int n_serie = s.catalogo(g, -1, 0).toInt();
        for (int v = 1; v <= n_serie; ++v) {
            if (subset && !subset->exists(gamma + QLatin1Char('-') + s.catalogo(g, v, 0).toString())) continue;
            NodoCatalogo nodo_serie{chiave_nodo(g, v, 0), testo_serie(s, g, v), IMG_CHIUSO, {}};
            if (ventole) nodo_serie.figli = ventole_serie(s, g, v);
            nodo_gamma.figli.push_back(std::move(nodo_serie));
        }
        radice.figli.push_back(std::move(nodo_gamma));
    }
    return radice;
}

// Trimmed, unlike chiave_serie, which joins the cells untrimmed.
QString nome_gamma(const Stato& s, int g) { return senzaBlanchi(s.catalogo(g, 0, 0).toString()); }

QString chiave_serie(const Stato& s, int g, int v) {
    return s.catalogo(g, 0, 0).toString() + QLatin1Char('-') + s.catalogo(g, v, 0).toString();
}

std::optional<QString> file_descrizione(const Stato& s, const QString& nome) {
    // A language outside 1..6 counts as 2; only language 6 falls back to 2 when its own file is
    // missing, and every other language has no fallback.
    const int lingua = s.lingua >= 1 && s.lingua <= 6 ? s.lingua : 2;
    const auto file = [&](int l) { return nome + QLatin1Char('_') + s.testi.codici_lingua[l] + QStringLiteral(".txt"); };
    if (auto trovato = trova(s, file(lingua))) return trovato;
    if (lingua == 6) return trova(s, file(2));
    return std::nullopt;
}

std::optional<QString> file_immagine_serie(const Stato& s, const QString& chiave) {
    return trova(s, chiave + QStringLiteral(".bmp"));
}

std::optional<QString> file_logo(const Stato& s) { return trova(s, QStringLiteral("logo.bmp")); }

QString leggi_descrizione(const QString& percorso) {
    // A description is a few lines; a huge file is not one.
    const auto byte = leggi_file_trovato(percorso, 1 << 20);
    if (!byte) return {};
    QString testo = da1252(*byte);
    // Lines end at CR LF, a lone CR or a lone LF; the pane takes LF.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return testo;
}

QImage leggi_immagine(const QString& percorso) {
    // Series pictures and the logo are small bitmaps.
    const auto byte = leggi_file_trovato(percorso, 32 << 20);
    QImage immagine;
    if (byte) immagine.loadFromData(*byte);
    return immagine;
}

// At most ORV_NAME_LEN - 1 bytes are copied, then a NUL; the rest stays blank. A 5-byte
// designation gives 5 bytes, a NUL, then blanks.
std::array<char, ORV_NAME_LEN> nome_ventola(const QString& designazione) {
    std::array<char, ORV_NAME_LEN> nome;
    nome.fill(' ');
    const QByteArray byte = a1252(designazione).left(ORV_NAME_LEN - 1);
    std::copy(byte.begin(), byte.end(), nome.begin());
    nome[static_cast<std::size_t>(byte.size())] = '\0';
    return nome;
}

bool leggi_dati_standard(Stato& s, const QString& designazione) {
    auto standard = ORV_ROUTINE(GET_STANDARDS_FANALONE);
    if (!standard) return false;
    std::array<double, ORV_STANDARD_VALUES> v{};
    const auto nome = nome_ventola(designazione);
    std::int32_t riservato_1 = 0, riservato_2 = 0;
    standard(nome.data(), &riservato_1, &riservato_2, v.data());
    // A nonzero first value means failure; otherwise only entries 2..13 are copied, rounded to 3
    // decimals, and the others of dati_standard are left as they were.
    if (v[0] != 0) return false;
    for (int i = 2; i <= 13; ++i) s.dati_standard[static_cast<std::size_t>(i)] = arrotonda(v[static_cast<std::size_t>(i)], 3);
    return true;
}

// Imperial decimals: column 2 none, columns 8..11 and 13 one, all others two.
int decimali_imperiali(int colonna) {
    if (colonna == 2) return 0;
    if (colonna >= 8 && colonna <= 11) return 1;
    if (colonna == 13) return 1;
    return 2;
}

QString valore_standard(const Stato& s, int colonna, double v) {
    if (!s.unita_imperiali) return testo_numero(v, s.separatore_decimale);
    // Column 2 uses factor 0 and column 13 factor 11, so columns are expected in 2..13, as
    // etichetta_unita accepts.
    const double f = s.fattori_imperiali[static_cast<std::size_t>(colonna - 2)];
    return testo_numero(arrotonda(f * v, decimali_imperiali(colonna)), s.separatore_decimale);
}

QString etichetta_unita(int colonna, bool imperiali) {
    static const std::array<const char16_t*, 12> metriche = {
        u"  [m\u00B3/h]", u"   [Pa]", u"  [rpm]", u"  [kW]", u" [kgm\u00B2]", u"     [-]",
        u"    [kg]", u" w [mm]", u" h [mm]", u" d [mm]", u" \u00F8 [mm]", u"     [N]"};
    static const std::array<const char16_t*, 12> imperiali_ = {
        u"  [cfm]", u"[in.wg]", u"  [rpm]", u"  [hp]", u"[lbm-ft\u00B2]", u"     [-]",
        u"  [lbm]", u" w [in]", u" h [in]", u" d [in]", u" \u00F8 [in]", u"   [lb]"};
    // Columns 2..13 map to the table entries 0..11; any other column gets an empty label.
    if (colonna < 2 || colonna > 13) return {};
    const auto i = static_cast<std::size_t>(colonna - 2);
    return QString::fromUtf16(imperiali ? imperiali_[i] : metriche[i]);
}

// The first line is skipped, and each later line that ends in CR gives one accessory; text after
// the last CR is dropped.
std::vector<Accessorio> dividi_accessori(const QString& testo) {
    std::vector<Accessorio> voci;
    qsizetype cr = testo.indexOf(QLatin1Char('\r'));
    if (cr < 0) return voci;
    // The two characters skipped after each CR are taken as the CR LF pair.
    QString resto = testo.mid(cr + 2);
    while ((cr = resto.indexOf(QLatin1Char('\r'))) >= 0) {
        const QString riga = resto.left(cr);
        resto = resto.mid(cr + 2);
        const QStringList campi = riga.split(QLatin1Char(','));
        const auto campo = [&](int i) { return i < campi.size() ? campi[i] : QString(); };
        // The number is everything after the third comma.
        voci.push_back({campo(2), campo(1), campi.size() > 3 ? campi.mid(3).join(QLatin1Char(',')) : QString()});
    }
    return voci;
}

std::vector<Accessorio> leggi_accessori(Stato& s, const QString& designazione) {
    // The buffer starts blank-filled, so with no routine or no NUL the whole blank-padded buffer
    // becomes the text.
    QByteArray buffer(ORV_TEXT_LEN, ' ');
    if (auto accessori = ORV_ROUTINE(GET_ACCESSORY)) {
        const auto nome = nome_ventola(designazione);
        const std::int16_t lingua = s.lingua;
        accessori(nome.data(), &lingua, buffer.data());
    }
    // The text ends at its NUL, if the library wrote one.
    const qsizetype fine = buffer.indexOf('\0');
    s.buffer_dll = da1252(fine < 0 ? buffer : buffer.left(fine));
    return dividi_accessori(s.buffer_dll);
}

}  // namespace soffil
