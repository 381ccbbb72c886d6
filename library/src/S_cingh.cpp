// Belt-drive engine: belt archive, ratings, sizing search and check.
#include "S_cingh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Get_ini.h"
#include "platform/RecordFile.h"

namespace orvesta::cinghie {

// ---- belt archive ----------------------------------------------------------

namespace {

// Resolves the archive's path with findDataFile and opens it with the record size of
// CinghieRecord; false when the file is not found or will not open, so every reader below fails
// the same way in both cases.
bool apriArchivio(platform::RecordFile& file) {
    const auto path = findDataFile(kNomeArchivio);
    return path && file.open(*path, sizeof(CinghieRecord));
}

// Inclusive range 1..massimo: a count of zero or below is refused as well as one past its list, so
// every loop that reaches index n-1 has n >= 1.
bool entro(int n, int massimo) { return n >= 1 && n <= massimo; }

// Trailing padding is trimmed before an exact, case-sensitive match against the four section
// names; any other text gives nullopt, which makes caricaSezione refuse the record.
std::optional<Sezione> sezioneDaNome(std::string_view nome) {
    const std::string n = rtrim(nome);
    if (n == "SPZ") return Sezione::SPZ;
    if (n == "SPA") return Sezione::SPA;
    if (n == "SPB") return Sezione::SPB;
    if (n == "SPC") return Sezione::SPC;
    return std::nullopt;
}

}  // namespace

// Fills nomi with the section name of each record, 1-based in the archive and 0-based in nomi.
// Returns how many were listed, or -99 when the archive cannot be opened or a read fails; an empty
// archive returns 0, which TRASMISSIONE treats as having no sections.
int TIPOCINGHIE(NomiCinghie& nomi) {
    platform::RecordFile file;
    if (!apriArchivio(file)) return -99;
    // The engine keeps four sections; records beyond them are not listed.
    const int n = static_cast<int>(std::min<std::int64_t>(file.count(), kMaxSezioni));
    CinghieRecord record;
    for (int i = 1; i <= n; ++i) {
        if (!file.read(i, &record)) return -99;
        // Only the first 4 characters of the record's name field are taken, brought to
        // kLunghezzaNome by fixed.
        nomi[static_cast<std::size_t>(i - 1)] = fixed(std::string_view(record.sezione, 4), kLunghezzaNome);
    }
    return n;
}

// Opens the archive afresh on each call and reads the 1-based record indice; false on a failed
// open or read, or when caricaSezione refuses the record.
bool LEGGI_ARC_CINGHIE(int indice, DatiCinghia& dati) {
    platform::RecordFile file;
    CinghieRecord record;
    if (!apriArchivio(file) || !file.read(indice, &record)) return false;
    return caricaSezione(record, dati);
}

bool caricaSezione(const CinghieRecord& r, DatiCinghia& dati) {
    // A count beyond its list would read past the table or use places that
    // carry no data: such a section is refused whole.
    const auto sezione = sezioneDaNome(std::string_view(r.sezione, 4));
    if (!sezione || !entro(r.n_pulegge, kMaxPulegge) || !entro(r.n_diametri_piccoli, kMaxDiametriPiccoli) ||
        !entro(r.n_coeff, kMaxCoeff) || !entro(r.n_fasce, kMaxFasce) || !entro(r.n_lunghezze, kMaxLunghezze))
        return false;
    // The raw 4-character name is kept untrimmed; it is what CODICE_BUSSOLA later receives.
    dati.sezione_cinghia = std::string(r.sezione, 4);
    dati.sezione = *sezione;
    dati.n_pulegge = r.n_pulegge;
    // Each catalogue row holds the diameter at place 0 and its groove counts after it. All
    // kMaxPulegge rows are copied whatever n_pulegge says; searches stop at the count.
    for (std::size_t i = 0; i < kMaxPulegge; ++i) {
        dati.catalogo_pulegge[i].diametro = r.catalogo_pulegge[i][0];
        for (std::size_t j = 0; j < kGolePerPuleggia; ++j)
            dati.catalogo_pulegge[i].gole[j] = r.catalogo_pulegge[i][j + 1];
    }
    for (std::size_t i = 0; i < 4; ++i) dati.limiti_cinghia[i] = r.limiti_cinghia[i];
    dati.n_diametri_piccoli = r.n_diametri_piccoli;
    dati.giri_min_cinghia = r.giri_min_cinghia;
    for (std::size_t i = 0; i < kMaxDiametriPiccoli; ++i) {
        dati.diametri_piccoli[i] = r.diametri_piccoli[i];
        dati.giri_max_diametro[i] = r.giri_max_diametro[i];
    }
    // Only places 2, 3 (arc factor) and 6, 7 (length factor) of coeff_fattori are loaded; each
    // pair is {constant, log coefficient}.
    dati.coeff_CG = {r.coeff_fattori[2], r.coeff_fattori[3]};
    dati.coeff_CL = {r.coeff_fattori[6], r.coeff_fattori[7]};
    dati.n_coeff = r.n_coeff;
    // Degree of the square coefficient grid WB walks: n_coeff 16 gives sqrt 4, degree 3, and WB
    // reads (3+1)² = 16 terms. A count that is not a square, such as 20, truncates to degree 3
    // too, so WB never reads beyond n_coeff.
    dati.grado_potenza = static_cast<int>(std::sqrt(static_cast<float>(r.n_coeff)) - 1.0f);
    for (std::size_t i = 0; i < kMaxCoeff; ++i) dati.coeff_potenza_cinghia[i] = r.coeff_potenza_cinghia[i];
    dati.n_fasce = r.n_fasce;
    for (std::size_t i = 0; i < kMaxFasce; ++i)
        dati.fasce_rapporto[i] = {r.fasce_rapporto[i][0], r.fasce_rapporto[i][1], r.fasce_rapporto[i][2]};
    dati.n_lunghezze = r.n_lunghezze;
    // Places past n_lunghezze are left at 0; lunghezzaStandard never looks beyond the count.
    dati.lunghezze_std.fill(0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(r.n_lunghezze); ++i)
        dati.lunghezze_std[i] = r.lunghezze_std[i];
    return true;
}

// ---- ratings ---------------------------------------------------------------

namespace {

// Constants for each section that the archive record does not carry: belt mass per metre for the
// centrifugal tension, the test force and the deflection polynomial used by IMPRONTA.
struct DatiSezione {
    float massa_cinghia;        // kg/m
    float forza_prova_sezione;  // N
    // Coefficients of a quartic in tension, constant term first; sections with fewer terms pad
    // with zeros so one Horner form serves all rows.
    std::array<float, 5> coeff_freccia;
};

constexpr std::array<DatiSezione, 4> kDatiSezione = {{
    {0.07f, 25.0f, {3.7736f, -0.00822571f, 5.34286e-06f, 0.0f, 0.0f}},
    {0.12f, 50.0f, {5.15613f, -0.00855437f, 6.9042e-06f, -2.49107e-09f, 0.0f}},
    {0.19f, 75.0f, {5.80663f, -0.00922336f, 1.05602e-05f, -7.54142e-09f, 2.11385e-12f}},
    {0.36f, 125.0f, {6.69424f, -0.00813032f, 6.17263e-06f, -2.50155e-09f, 4.02092e-13f}},
}};

// Row chosen by the numeric value of dati.sezione, which caricaSezione sets only from one of the
// four recognised names.
const DatiSezione& datiSezione(const DatiCinghia& dati) { return kDatiSezione[static_cast<std::size_t>(dati.sezione)]; }

// Nearest standard length; a tie takes the longer one.
int lunghezzaStandard(const DatiCinghia& dati, int teorica) {
    const auto& l = dati.lunghezze_std;
    const int n = dati.n_lunghezze;
    int k = 0;
    while (k < n && l[static_cast<std::size_t>(k)] <= teorica) ++k;
    // The theoretical length is at or past every standard one: the longest is taken. n is at least
    // 1 because caricaSezione refused a zero count.
    if (k == n) return l[static_cast<std::size_t>(n - 1)];
    // Shorter than the first standard length: the first is taken.
    if (k == 0) return l[0];
    const int sopra = l[static_cast<std::size_t>(k)];
    const int sotto = l[static_cast<std::size_t>(k - 1)];
    if (sotto == 0) return sopra;
    // Lengths 1000 and 1250 with teorica 1100: 150 above against 100 below picks 1000; with 1125
    // both gaps are 125, not greater, so 1250 is taken.
    return (sopra - teorica) > (teorica - sotto) ? sotto : sopra;
}

}  // namespace

// d is the small diameter and i the ratio, so D = d·i. A first centre distance (wanted, or
// estimated from d and i) gives a theoretical length; that is rounded to a standard belt, and the
// centre distance is then worked back from the chosen length. false when no real, positive
// geometry exists.
bool DIMENS_CINGHIA(const DatiCinghia& dati, int d, float i, Geometria& g) {
    int c0 = 0;
    // Estimates when none is wanted: d = 100, i = 2 gives 100·3/2 + 100 = 250; for i >= 3 simply
    // d·i.
    if (dati.interasse_richiesto > 0)
        c0 = dati.interasse_richiesto;
    else if (i < 3.0f)
        c0 = troncaInt(d * (i + 1.0f) / 2.0f + static_cast<float>(d));
    else
        c0 = troncaInt(static_cast<float>(d) * i);
    if (c0 <= 0) return false;
    const double scarto = static_cast<double>(d) * (i - 1.0f);  // D - d
    // A wanted centre distance may be as large as the caller's integer: the
    // length saturates and takes the longest standard belt.
    const std::int32_t l0 = troncaInt(2.0 * c0 + 1.57 * d * (i + 1.0f) + scarto * scarto / (4.0 * c0));
    g.lunghezza = lunghezzaStandard(dati, l0);
    // b = (L − π/2·(D + d))/4, truncated to an integer before it is squared: L = 1000 with D + d =
    // 300 gives (1000 − 471.24)/4, so 132.
    const auto b = static_cast<std::int64_t>((g.lunghezza - (kPi / 2.0f) * (i + 1.0f) * static_cast<float>(d)) / 4.0f);
    const double radicando = static_cast<double>(b * b) - scarto * scarto / 8.0;
    // A belt too short for the pulleys has no real centre distance.
    if (radicando < 0.0) return false;
    // C = b + sqrt(b² − (D − d)²/8): 132 + sqrt(17424 − 1250) gives 259 for the example above.
    g.interasse = static_cast<int>(static_cast<double>(b) + std::sqrt(radicando));
    if (g.interasse <= 0) return false;
    // Wrap angle on the small pulley in radians, 2·acos((D − d)/2C): 100/518 gives about 2.75 rad.
    // Equal pulleys wrap exactly half a turn.
    if (i > 1.0f) {
        const double coseno = scarto / (2.0 * g.interasse);
        if (coseno > 1.0) return false;  // the pulleys would overlap
        g.arco = static_cast<float>(2.0 * std::acos(coseno));
    } else {
        g.arco = kPi;
    }
    g.cl = CL(dati, static_cast<float>(g.lunghezza));
    g.cg = CG(dati, g.arco);
    return true;
}

// The log term vanishes at a length of 1000, where the factor equals coeff_CL[0].
float CL(const DatiCinghia& dati, float lunghezza) {
    return dati.coeff_CL[1] * std::log(lunghezza / 1000.0f) + dati.coeff_CL[0];
}

// The arc goes from radians to degrees and then is divided by 1000, so half a turn gives ln(0.18)
// as the log term.
float CG(const DatiCinghia& dati, float arco) {
    return dati.coeff_CG[1] * std::log(arco * 180.0f / kPi / 1000.0f) + dati.coeff_CG[0];
}

// Sum of c[k]·x^i·y^j with x = giri/1000 and y = diametro/100, where k = i·(g + 1) + j walks the
// coefficients row by row; with degree 1 that is c0 + c1·y + c2·x + c3·x·y.
float WB(const DatiCinghia& dati, int giri, float diametro) {
    const float x = static_cast<float>(giri) / 1000.0f;
    const float y = diametro / 100.0f;
    const int g = dati.grado_potenza;
    float somma = 0.0f;
    std::size_t k = 0;
    float xi = 1.0f;
    for (int i = 0; i <= g; ++i) {
        float yj = 1.0f;
        for (int j = 0; j <= g; ++j) {
            somma += dati.coeff_potenza_cinghia[k++] * xi * yj;
            yj *= y;
        }
        xi *= x;
    }
    return somma;
}

// Extra power for the speed ratio, linear in speed within the band whose lower limit the ratio
// reaches and whose next limit it stays below. A ratio that falls in no such band, below the first
// limit or at or past the last, takes the last band. With limits 1.0, 1.2, 1.5, ratio 1.3 takes
// band 1 and 2.0 takes band 2.
float WD(const DatiCinghia& dati, int giri, float rapporto) {
    const auto& f = dati.fasce_rapporto;
    std::size_t k = static_cast<std::size_t>(std::max(dati.n_fasce, 1) - 1);
    for (std::size_t b = 0; b + 1 < static_cast<std::size_t>(dati.n_fasce); ++b) {
        if (f[b].limite <= rapporto && rapporto < f[b + 1].limite) {
            k = b;
            break;
        }
    }
    return static_cast<float>(giri) * f[k].fattore + f[k].addendo;
}

Spinta SPINTA_TRASM(const DatiCinghia& dati, float velocita, float potenza_progetto, float arco, float cg, int z) {
    // Design power over belt speed.
    const float tiro = potenza_progetto / velocita;  // effective pull, kN
    const float m = datiSezione(dati).massa_cinghia;
    Spinta s;
    // Tension per belt: the share of the effective pull set by the arc factor, plus the
    // centrifugal part, mass per metre times v², scaled down by 1000.
    s.tensione = ((2.02f - cg) * 0.5f / cg) * tiro / static_cast<float>(z) + m * velocita * velocita / 1000.0f;
    // Static shaft load: the belt tensions of all z belts resolved across the wrap angle.
    s.carico_statico = 2.0f * static_cast<float>(z) * s.tensione * std::sin(arco / 2.0f);
    const float f1 = 1.02f * tiro / cg;
    const float f2 = ((1.02f - cg) / cg) * tiro;
    // Law of cosines on the two strand forces at the wrap angle; clamping at zero keeps rounding
    // from feeding a negative value to sqrt.
    const float quadrato = f1 * f1 + f2 * f2 - 2.0f * f1 * f2 * std::cos(arco);
    s.carico = dati.fattore_spinta * std::sqrt(std::max(quadrato, 0.0f));
    return s;
}

// Returns the deflection for the belt test and writes the section's test force to forza_prova; the
// tension is multiplied by 1000 before the quartic is evaluated.
float IMPRONTA(const DatiCinghia& dati, float tensione, int interasse, float arco, float& forza_prova) {
    const DatiSezione& s = datiSezione(dati);
    forza_prova = s.forza_prova_sezione;
    const float t = 1000.0f * tensione;
    const auto& c = s.coeff_freccia;
    const float y = (((c[4] * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0];
    return static_cast<float>(interasse) * y * std::sin(arco / 2.0f) / 100.0f;
}

// Load the fan bearing may carry to reach durata hours at giri rpm: base load times (10^6 /
// (60·n·L))^(1/p), over 1000. Base 10000, p = 3, 1000 rpm, 40000 h give about 0.747.
float caricoAmmesso(float carico_base, float esponente, float giri, float durata) {
    return carico_base * std::pow(1.0e6f / (60.0f * giri * durata), 1.0f / esponente) / 1000.0f;
}

// Inverse of caricoAmmesso: a load of 0.747 with the figures above gives back about 40000 h. A
// zero load gives an infinite life, which finiti then refuses in the search.
float durataCuscinetto(float carico_base, float esponente, float giri, float carico) {
    return std::pow(carico_base / carico / 1000.0f, esponente) * 1.0e6f / 60.0f / giri;
}

// Fan bearing data is {base load, exponent}, taken from the caller's input by TRASMISSIONE.
float CARICO_CUSCINETTO(const DatiCinghia& dati, float giri, float durata) {
    return caricoAmmesso(dati.cuscinetto_ventola[0], dati.cuscinetto_ventola[1], giri, durata);
}

float DURATA_CUSCINETTO(const DatiCinghia& dati, float giri, float carico) {
    return durataCuscinetto(dati.cuscinetto_ventola[0], dati.cuscinetto_ventola[1], giri, carico);
}

float DURATA_CUSCINETTO_MOT(const DatiCinghia& dati, float giri, float carico) {
    const CuscinettoMotore& m = dati.cuscinetto_motore;
    return durataCuscinetto(static_cast<float>(m.carico_base), m.esponente, giri, carico);
}

// Base load a motor bearing needs to reach durata hours at giri rpm under carico_radiale, the
// reverse of the life formula. 0 when the value is not finite or does not fit in int32.
std::int32_t caricoBaseMotore(float giri, std::int32_t durata, float esponente, float carico_radiale) {
    const double c = std::pow(60.0 * giri * durata / 1.0e6, 1.0 / esponente) * carico_radiale;
    return std::isfinite(c) && c < std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(c) : 0;
}

// Looks x up in the small-diameter list or in the diameters of the pulley catalogue, with 1-based
// places through A. Exact mode needs an equal value; nearest mode takes the closer neighbour.
// Returns the diameter and its place, or -1. On an exact miss posto is left unchanged, so callers
// test the return value.
float SELEZIONA_DIAMETRO(const DatiCinghia& dati, float x, int& posto, Lista lista, Modo modo) {
    std::array<int, kMaxPulegge> a{};
    int n = 0;
    if (lista == Lista::Piccoli) {
        n = dati.n_diametri_piccoli;
        std::copy_n(dati.diametri_piccoli.begin(), n, a.begin());
    } else {
        n = dati.n_pulegge;
        for (int k = 0; k < n; ++k)
            a[static_cast<std::size_t>(k)] = dati.catalogo_pulegge[static_cast<std::size_t>(k)].diametro;
    }
    auto A = [&](int k) { return static_cast<float>(a[static_cast<std::size_t>(k - 1)]); };
    // Refused: x not positive (NaN included, by the negated test), an empty list, or x past the
    // last entry, which the nearest search treats as the largest.
    if (!(x > 0.0f) || n < 1 || x > A(n)) {
        posto = -1;
        return -1.0f;
    }
    if (modo == Modo::Esatto) {
        for (int k = 1; k <= n; ++k) {
            if (A(k) == x) {
                posto = k;
                return A(k);
            }
        }
        return -1.0f;
    }
    // Nearest; a value below the first entry takes the first.
    if (x <= A(1)) {
        posto = 1;
        return A(1);
    }
    int k = 1;
    while (k < n - 1 && !(A(k) < x && x <= A(k + 1))) ++k;
    if (std::fabs(x - A(k)) <= std::fabs(x - A(k + 1))) {
        posto = k;
        return A(k);
    }
    posto = k + 1;
    return A(k + 1);
}

// True when the catalogue row at the 1-based place posto lists z among its groove counts; places
// outside the catalogue give false.
bool VERIFICA_NGOLE(const DatiCinghia& dati, int z, int posto) {
    if (posto < 1 || posto > kMaxPulegge) return false;
    const auto& gole = dati.catalogo_pulegge[static_cast<std::size_t>(posto - 1)].gole;
    return std::find(gole.begin(), gole.end(), z) != gole.end();
}

// ---- design ----------------------------------------------------------------

namespace {

enum class Lato { Motore, Ventola };  // where the small pulley sits

struct Motore {
    int giri = 0;            // rated speed, rpm
    float potenza = 0;       // rated power, kW
    float giri_piccola = 0;  // small-pulley speed, rpm
    float rapporto = 1;      // speed ratio, >= 1
    Lato lato = Lato::Motore;
    // 1-based row of the motor table; RICERCA_TRASMISSIONE uses it to read the bearing data of
    // that row.
    int riga = 0;  // row of the motor table, 0 for a given motor
};

// The motor (given, or the first of the table series at least as strong as
// the fan needs) and the side and ratio of the drive.
Motore SELEZ_MOTORE(float giri_ventola, float potenza_ventola, int indice_poli, float frequenza, int giri_motore,
                    float potenza_motore) {
    Motore m;
    m.giri = giri_motore;
    m.potenza = potenza_motore;
    int giri_sincroni = 0;
    if (potenza_motore <= 0.0f) {
        // The table holds the 50 Hz series first; a 60 Hz series sits 4 rows further on.
        const int serie = indice_poli + (frequenza == 60.0f ? 4 : 0);
        const SerieMotori& s = tabella_motori(serie);
        giri_sincroni = s.giri_sincroni;
        // When no motor is strong enough, the last, strongest row is taken.
        std::size_t riga = s.motori.size() - 1;
        for (std::size_t r = 0; r < s.motori.size(); ++r) {
            // Table power is divided by 1000 before it is compared with the fan power in kW.
            if (static_cast<float>(s.motori[r].potenza) / 1000.0f >= potenza_ventola) {
                riga = r;
                break;
            }
        }
        m.giri = s.motori[riga].giri;
        m.potenza = static_cast<float>(s.motori[riga].potenza) / 1000.0f;
        m.riga = static_cast<int>(riga) + 1;
    } else {
        const int poli = poli_motore[static_cast<std::size_t>(indice_poli - 1)];
        // Synchronous speed 120·f/poles: 50 Hz and 4 poles give 1500 rpm.
        giri_sincroni = static_cast<int>(120.0f * frequenza / static_cast<float>(poli));
    }
    // The side follows the synchronous speed, the ratio the rated speed.
    if (static_cast<float>(giri_sincroni) >= giri_ventola) {
        m.lato = Lato::Motore;
        m.giri_piccola = static_cast<float>(m.giri);
        m.rapporto = static_cast<float>(m.giri) / giri_ventola;
    } else {
        m.lato = Lato::Ventola;
        m.giri_piccola = giri_ventola;
        m.rapporto = giri_ventola / static_cast<float>(m.giri);
    }
    // A rated speed can fall below the fan speed while the synchronous one is above it: sync 1500,
    // rated 1450, fan 1480 give 0.98, which is raised to 1.
    m.rapporto = std::max(m.rapporto, 1.0f);
    return m;
}

// True only when every float field of the solution is finite.
bool finiti(const SoluzioneCinghia& s) {
    const float reali[] = {s.giri_richiesti,
                           s.potenza_trasmissibile,
                           s.potenza_progetto,
                           s.potenza_richiesta,
                           s.potenza_nominale_motore,
                           s.durata_cuscinetto_ventola,
                           s.carico_albero,
                           s.fattore_cl,
                           s.fattore_cg,
                           s.velocita_cinghia,
                           s.durata_cuscinetto_motore,
                           s.tensione_cinghia,
                           s.freccia,
                           s.forza_prova,
                           s.carico_statico,
                           s.carico_radiale_motore,
                           s.durata_richiesta_motore,
                           s.esponente_cuscinetto_motore};
    return std::all_of(std::begin(reali), std::end(reali), [](float v) { return std::isfinite(v); });
}

// Sizing: every belt count and small diameter that passes all limits, up to
// 30 drives. Returns their number, or -1 when the small pulley turns slower
// than the belt catalogue covers.
int RICERCA_TRASMISSIONE(DatiCinghia& dati, const DatiTrasmissione& in, int indice_poli, int giri_motore,
                         float& potenza_motore, std::int32_t& albero_motore, int z_min, int z_max,
                         Soluzioni soluzioni) {
    // 1 marks a motor taken from the table, whose bearing and shaft data then replace the
    // caller's.
    dati.origine_motore = potenza_motore <= 0.0f ? 1 : 0;
    const Motore m =
        SELEZ_MOTORE(in.giri_ventola, in.potenza_ventola, indice_poli, in.frequenza, giri_motore, potenza_motore);
    potenza_motore = m.potenza;
    if (dati.origine_motore == 1) {
        const int serie = indice_poli + (in.frequenza == 60.0f ? 4 : 0);
        const MotoreStandard& t = tabella_motori(serie).motori[static_cast<std::size_t>(m.riga - 1)];
        dati.cuscinetto_motore.durata = t.durata;
        // The base load is sized so the motor bearing reaches the table's life at its rated speed
        // under the table's radial load.
        dati.cuscinetto_motore.esponente = 3.0f;
        dati.cuscinetto_motore.carico_radiale = static_cast<float>(t.carico_radiale);
        dati.cuscinetto_motore.carico_base =
            caricoBaseMotore(static_cast<float>(t.giri), t.durata, 3.0f, static_cast<float>(t.carico_radiale));
        albero_motore = t.albero;
    }
    // Design power is the service factor times the motor's rated power, not the fan's power.
    const float potenza_progetto = dati.fattore_servizio * m.potenza;
    if (static_cast<float>(dati.giri_min_cinghia) > m.giri_piccola) return -1;

    // Both counts given: each capped at 10; otherwise every count from 1 to 10 is tried.
    if (z_min > 0 && z_max > 0) {
        z_min = std::min(z_min, 10);
        z_max = std::min(z_max, 10);
    } else {
        z_min = 1;
        z_max = 10;
    }
    // z rises in the outer loop, so the first drive accepted for a small diameter is the one with
    // the fewest belts; usato then keeps that diameter from yielding another.
    std::array<bool, kMaxDiametriPiccoli> usato{};
    int n = 0;
    const float durata_voluta = static_cast<float>(in.durata_cuscinetto);
    for (int z = z_min; z <= z_max; ++z) {
        for (int i = 1; i <= dati.n_diametri_piccoli; ++i) {
            const auto pi = static_cast<std::size_t>(i - 1);
            const int d = dati.diametri_piccoli[pi];
            if (usato[pi] || d <= 0 || !VERIFICA_NGOLE(dati, z, i)) continue;
            int posto = 0;
            // The large pulley is the catalogue diameter nearest to d times the wanted ratio; the
            // ratio actually used comes from the two diameters.
            const float grande =
                SELEZIONA_DIAMETRO(dati, static_cast<float>(d) * m.rapporto, posto, Lista::Catalogo, Modo::Vicino);
            if (grande < 0.0f) continue;
            const int D = static_cast<int>(grande);
            if (D <= 0) continue;  // a damaged pulley list: no ratio to work with
            const float r = static_cast<float>(D) / static_cast<float>(d);
            int giri_ventola = 0;
            int giri_piccola = 0;
            if (m.lato == Lato::Motore) {
                // Rounded to the nearest rpm: 1450 rpm with 250/160 = 1.5625 gives 928.
                giri_ventola = static_cast<int>(static_cast<float>(m.giri) / r + 0.499999f);
                giri_piccola = m.giri;
            } else {
                // Saturated for an absurd motor speed; the speed check drops it.
                giri_ventola = troncaInt(static_cast<double>(m.giri) * r);
                giri_piccola = giri_ventola;
            }
            if (giri_ventola <= 0 || giri_piccola > dati.giri_max_diametro[pi]) continue;
            // Belt speed π·n·d/60000: 1450 rpm on d = 160 gives 12.15, compared with the belt's
            // speed limit.
            const float v = kPi / 60000.0f * static_cast<float>(giri_piccola) * static_cast<float>(d);
            if (v > dati.limiti_cinghia[0]) continue;
            // The speed the pulleys give must stay within delta_giri_max of the wanted fan speed.
            if (std::fabs(static_cast<float>(giri_ventola) - in.giri_ventola) > dati.delta_giri_max) continue;
            Geometria g;
            // A wanted centre distance can be too short for the pulleys: no
            // real geometry, or rims that would overlap.
            if (!DIMENS_CINGHIA(dati, d, r, g) || 2 * g.interasse <= d + D) continue;
            const Spinta s = SPINTA_TRASM(dati, v, potenza_progetto, g.arco, g.cg, z);
            // Shaft load must not exceed what the fan bearing carries for the wanted life at the
            // fan's actual speed.
            if (s.carico > CARICO_CUSCINETTO(dati, static_cast<float>(giri_ventola), durata_voluta)) continue;
            // Transmissible power: base rating plus ratio addition, per belt, times z, corrected
            // by the length and arc factors.
            const float pt = (WB(dati, giri_piccola, static_cast<float>(d)) + WD(dati, giri_piccola, r)) *
                             static_cast<float>(z) * g.cl * g.cg;
            if (pt < potenza_progetto) continue;
            // At the cap, the drives found so far are returned and the search ends.
            if (n >= ORV_MAX_BELT_SOLUTIONS) return n;
            const int puleggia_motore = m.lato == Lato::Motore ? d : D;
            const int puleggia_ventola = m.lato == Lato::Motore ? D : d;
            const int bussola_ventola = CODICE_BUSSOLA(puleggia_ventola, z, in.albero_ventola, dati.sezione_cinghia);
            // In mode 1 both pulleys need a bushing code; in mode 2 a drive with code 0 is kept.
            if (bussola_ventola == 0 && in.modo_calcolo == 1) continue;
            const int bussola_motore = CODICE_BUSSOLA(puleggia_motore, z, albero_motore, dati.sezione_cinghia);
            if (bussola_motore == 0 && in.modo_calcolo == 1) continue;
            float forza_prova = 0.0f;
            const float freccia = IMPRONTA(dati, s.tensione, g.interasse, g.arco, forza_prova);

            SoluzioneCinghia sol{};
            sol.poli = poli_motore[static_cast<std::size_t>(indice_poli - 1)];
            sol.giri_motore = m.giri;
            sol.n_cinghie = z;
            sol.diametro_puleggia_motore = puleggia_motore;
            sol.diametro_puleggia_ventola = puleggia_ventola;
            sol.giri_ventola = giri_ventola;
            sol.giri_richiesti = in.giri_ventola;
            sol.potenza_trasmissibile = pt;
            sol.potenza_progetto = potenza_progetto;
            sol.potenza_richiesta = in.potenza_ventola;
            sol.potenza_nominale_motore = m.potenza;
            sol.durata_cuscinetto_ventola = DURATA_CUSCINETTO(dati, static_cast<float>(giri_ventola), s.carico);
            sol.carico_albero = s.carico;
            sol.interasse = g.interasse;
            sol.lunghezza_cinghia = g.lunghezza;
            sol.arco_contatto = static_cast<std::int32_t>(g.arco);
            sol.fattore_cl = g.cl;
            sol.fattore_cg = g.cg;
            sol.velocita_cinghia = v;
            sol.bussola_ventola = bussola_ventola;
            sol.bussola_motore = bussola_motore;
            sol.albero_motore = albero_motore;
            sol.albero_ventola = in.albero_ventola;
            sol.durata_cuscinetto_motore = DURATA_CUSCINETTO_MOT(dati, static_cast<float>(m.giri), s.carico);
            sol.tensione_cinghia = s.tensione;
            sol.freccia = freccia;
            sol.forza_prova = forza_prova;
            sol.carico_statico = s.carico_statico;
            sol.carico_radiale_motore = dati.cuscinetto_motore.carico_radiale;
            sol.durata_richiesta_motore = static_cast<float>(dati.cuscinetto_motore.durata);
            sol.esponente_cuscinetto_motore = dati.cuscinetto_motore.esponente;
            // Odd archive data (factors at or below zero) must not yield a
            // drive with undefined values.
            if (!finiti(sol)) continue;
            // A diameter is marked only on acceptance, so one refused at some z can still succeed
            // with more belts.
            usato[pi] = true;
            soluzioni[static_cast<std::size_t>(n++)] = sol;
        }
    }
    return n;
}

// Checking a given drive: 1 when it passes (the first solution receives its
// fields 1 to 19), else -code with the actual value and the limit kept.
int CALCOLA_DURATA(DatiCinghia& dati, const DatiTrasmissione& in, int indice_poli, int giri_motore,
                   float& potenza_motore, Soluzioni soluzioni) {
    const Motore m =
        SELEZ_MOTORE(in.giri_ventola, in.potenza_ventola, indice_poli, in.frequenza, giri_motore, potenza_motore);
    potenza_motore = m.potenza;
    const float potenza_progetto = dati.fattore_servizio * m.potenza;
    const int z = in.n_gole;
    // The smaller pulley is the small one; with equal diameters the motor pulley is taken as
    // small.
    const bool motore_piccola = in.puleggia_motore <= in.puleggia_ventola;
    const int d = motore_piccola ? in.puleggia_motore : in.puleggia_ventola;
    const int D = motore_piccola ? in.puleggia_ventola : in.puleggia_motore;
    // Records the actual value and its limit in esito_verifica and returns the failure code
    // negated, which TRASMISSIONE turns into its reply.
    auto fallita = [&](int codice, float valore, float limite) {
        dati.esito_verifica = {valore, limite};
        return -codice;
    };
    int posto = 0;
    if (SELEZIONA_DIAMETRO(dati, static_cast<float>(d), posto, Lista::Piccoli, Modo::Esatto) < 0.0f)
        return fallita(1, static_cast<float>(d), 0.0f);
    if (SELEZIONA_DIAMETRO(dati, static_cast<float>(D), posto, Lista::Catalogo, Modo::Esatto) < 0.0f)
        return fallita(2, static_cast<float>(D), 0.0f);
    const float r = static_cast<float>(D) / static_cast<float>(d);
    int giri_ventola = 0;
    int giri_piccola = 0;
    // A larger motor pulley drives the fan faster than the motor, so the small pulley and its
    // speed are on the fan.
    if (in.puleggia_motore > in.puleggia_ventola) {
        giri_ventola = troncaInt(static_cast<double>(m.giri) * r);
        giri_piccola = giri_ventola;
    } else {
        giri_piccola = m.giri;
        giri_ventola = static_cast<int>(static_cast<float>(m.giri) / r);
    }
    // Allowed centre distance lies strictly between 0.7 and 2 times D + d: d = 160, D = 250 give
    // 287 to 820.
    const float minimo = 0.7f * static_cast<float>(D + d);
    Geometria g;
    // A centre distance too short for the pulleys has no geometry at all.
    if (!DIMENS_CINGHIA(dati, d, r, g)) return fallita(5, static_cast<float>(std::max(g.interasse, 0)), minimo);
    if (minimo >= static_cast<float>(g.interasse)) return fallita(5, static_cast<float>(g.interasse), minimo);
    const float massimo = 2.0f * static_cast<float>(D + d);
    if (static_cast<float>(g.interasse) >= massimo) return fallita(6, static_cast<float>(g.interasse), massimo);
    const float pt = (WB(dati, giri_piccola, static_cast<float>(d)) + WD(dati, giri_piccola, r)) *
                     static_cast<float>(z) * g.cl * g.cg;
    // Negated test so a NaN power also fails with code 3.
    if (!(pt >= potenza_progetto)) return fallita(3, pt, potenza_progetto);
    const float v = kPi / 60000.0f * static_cast<float>(giri_piccola) * static_cast<float>(d);
    if (v > dati.limiti_cinghia[0]) return fallita(4, v, dati.limiti_cinghia[0]);
    const Spinta s = SPINTA_TRASM(dati, v, potenza_progetto, g.arco, g.cg, z);

    // Only the first solution is written, fields up to the belt speed; the bushing, bearing-load
    // and motor-bearing fields of the search are not computed here.
    SoluzioneCinghia& sol = soluzioni[0];
    sol.poli = poli_motore[static_cast<std::size_t>(indice_poli - 1)];
    sol.giri_motore = m.giri;
    sol.n_cinghie = z;
    sol.diametro_puleggia_motore = in.puleggia_motore;
    sol.diametro_puleggia_ventola = in.puleggia_ventola;
    sol.giri_ventola = giri_ventola;
    sol.giri_richiesti = in.giri_ventola;
    sol.potenza_trasmissibile = pt;
    sol.potenza_progetto = potenza_progetto;
    sol.potenza_richiesta = in.potenza_ventola;
    sol.potenza_nominale_motore = m.potenza;
    sol.durata_cuscinetto_ventola =
        giri_ventola >= 1 ? DURATA_CUSCINETTO(dati, static_cast<float>(giri_ventola), s.carico) : 0.0f;
    sol.carico_albero = s.carico;
    sol.interasse = g.interasse;
    sol.lunghezza_cinghia = g.lunghezza;
    sol.arco_contatto = static_cast<std::int32_t>(g.arco);
    sol.fattore_cl = g.cl;
    sol.fattore_cg = g.cg;
    sol.velocita_cinghia = v;
    return 1;
}

std::int16_t aInt16(float v) {
    // Only NaN fails v == v: it maps to 0; other values are clamped to the int16 range and
    // truncated.
    if (!(v == v)) return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

}  // namespace

// Entry point: validates the request, loads the section and runs the search (modes 1 and 2) or the
// check (mode 3). Returns the number of drives, or a negative code: -1 to -7 for bad input or
// archive, 10× the search result, 100× the check's code.
std::int16_t TRASMISSIONE(DatiTrasmissione& in, Soluzioni soluzioni) {
    DatiCinghia dati;
    NomiCinghie nomi;
    const int n_sezioni = TIPOCINGHIE(nomi);
    if (n_sezioni <= 0) return -1;
    int posto = 0;
    for (int k = 1; k <= n_sezioni; ++k)
        if (rtrim(nomi[static_cast<std::size_t>(k - 1)]) == rtrim(in.sezione)) posto = k;
    if (posto == 0) return -2;
    const auto poli = std::find(poli_motore.begin(), poli_motore.end(), in.poli);
    if (poli == poli_motore.end()) return -3;
    const int indice_poli = static_cast<int>(poli - poli_motore.begin()) + 1;
    // A given motor needs a speed of at least 1 rpm and a frequency.
    if (in.potenza_motore > 0.0f && !(troncaInt(in.giri_motore) >= 1 && in.frequenza > 0.0f)) return -4;

    // Zero or negative asks DIMENS_CINGHIA to estimate the centre distance.
    dati.interasse_richiesto = in.interasse > 0 ? in.interasse : 0;
    int z_min = 0;
    int z_max = 0;
    if (in.modo_calcolo == 1 || in.modo_calcolo == 2) {
        // The default life of 40000 h is written back into the caller's input.
        if (in.durata_cuscinetto <= 0) in.durata_cuscinetto = 40000;
        if (in.delta_giri > 0.0f) dati.delta_giri_max = in.delta_giri;
        // Ordered, so the search's belt range always runs upward.
        z_min = std::min(in.cinghie_1, in.cinghie_2);
        z_max = std::max(in.cinghie_1, in.cinghie_2);
    } else if (in.modo_calcolo == 3) {
        if (in.n_gole < 1 || in.puleggia_motore < 1 || in.puleggia_ventola < 1) return -5;
    } else {
        return -6;
    }
    // A negative speed has no drive either.
    if (!(in.giri_ventola > 0.0f)) return -7;

    // A damaged section counts as no section available.
    if (!LEGGI_ARC_CINGHIE(posto, dati)) return -1;
    dati.cuscinetto_ventola = {in.carico_base_ventola, in.esponente_ventola};
    dati.cuscinetto_motore = in.cuscinetto_motore;
    const int giri_motore = troncaInt(in.giri_motore);
    // A service factor of 0 or below leaves the one DatiCinghia starts with.
    if (in.fattore_servizio > 0.0f) dati.fattore_servizio = in.fattore_servizio;

    int n = 0;
    if (in.modo_calcolo == 3) {
        n = CALCOLA_DURATA(dati, in, indice_poli, giri_motore, in.potenza_motore, soluzioni);
    } else {
        n = RICERCA_TRASMISSIONE(dati, in, indice_poli, giri_motore, in.potenza_motore, in.albero_motore, z_min, z_max,
                                 soluzioni);
    }
    // On success the belt fields are cleared, as in mode 3 they would otherwise carry the failure
    // values.
    if (n > 0) {
        in.cinghie_1 = 0;
        in.cinghie_2 = 0;
        return static_cast<std::int16_t>(n);
    }
    // Search failure: 0 drives stays 0, a too-slow small pulley (-1) becomes -10.
    if (in.modo_calcolo != 3) return static_cast<std::int16_t>(10 * n);
    // Check failure: the belt fields carry the actual value and the limit, and code 3 returns
    // -300.
    in.cinghie_1 = aInt16(dati.esito_verifica[0]);
    in.cinghie_2 = aInt16(dati.esito_verifica[1]);
    return static_cast<std::int16_t>(100 * n);
}

}  // namespace orvesta::cinghie
