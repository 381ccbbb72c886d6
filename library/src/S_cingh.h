// Belt-drive engine: the belt archive cinghie.arc, the built-in motor and
// taper-bush tables, the ratings of a two-pulley narrow V-belt drive, and the
// design (sizing search) and check of a drive for one fan.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Get_ini.h"
#include "orvesta.h"

namespace orvesta::cinghie {

// ---- belt archive cinghie.arc ----------------------------------------------

constexpr const char* kNomeArchivio = "cinghie.arc";
constexpr int kMaxSezioni = 4;
constexpr int kMaxPulegge = 30;
constexpr int kGolePerPuleggia = 10;
constexpr int kMaxDiametriPiccoli = 30;
constexpr int kMaxCoeff = 25;
constexpr int kMaxFasce = 10;
constexpr int kMaxLunghezze = 80;
constexpr std::size_t kLunghezzaNome = 10;  // one name of the section list

static_assert(std::endian::native == std::endian::little, "the archive is read as stored, little-endian");

// Conversions of caller values: truncation toward zero and narrowing to a
// 4-byte real, saturated so that an absurd input never overflows.
inline float aReale(double x) {
    if (!(x == x)) return static_cast<float>(x);
    return static_cast<float>(std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

#pragma pack(push, 1)
// One record of cinghie.arc: one belt section, 1260 bytes. Lists hold their
// entries from the first place on; diameters, lengths and band limits ascend.
struct CinghieRecord {
    char sezione[4];                                                   // "SPZ ", "SPA ", "SPB ", "SPC "
    std::int16_t n_pulegge;                                            // 1..30
    std::int16_t catalogo_pulegge[kMaxPulegge][1 + kGolePerPuleggia];  // diameter, groove counts (0 = none)
    std::int16_t riservato_666;
    std::int16_t limiti_cinghia[4];                       // (1) largest belt speed, m/s
    std::int16_t n_diametri_piccoli;                      // 1..30
    std::int16_t diametri_piccoli[kMaxDiametriPiccoli];   // in the order the design tries them
    std::int16_t giri_min_cinghia;                        // lowest small-pulley speed covered, rpm
    std::int16_t giri_max_diametro[kMaxDiametriPiccoli];  // highest speed of each small diameter, rpm
    char riservato_800[2];
    float coeff_fattori[8];                     // (3),(4) arc factor k0,k1; (7),(8) length factor k0,k1
    std::int16_t n_coeff;                       // 1..25
    float coeff_potenza_cinghia[kMaxCoeff];     // basic power per belt
    std::int16_t n_fasce;                       // 1..10
    float fasce_rapporto[kMaxFasce][3];         // lower ratio limit, addend, factor
    std::int16_t n_lunghezze;                   // 1..80
    std::int16_t lunghezze_std[kMaxLunghezze];  // standard belt lengths, mm
    char riservato_1220[40];
};
#pragma pack(pop)

static_assert(sizeof(CinghieRecord) == 1260, "a belt archive record is 1260 bytes");
static_assert(offsetof(CinghieRecord, catalogo_pulegge) == 6);
static_assert(offsetof(CinghieRecord, limiti_cinghia) == 668);
static_assert(offsetof(CinghieRecord, n_diametri_piccoli) == 676);
static_assert(offsetof(CinghieRecord, giri_min_cinghia) == 738);
static_assert(offsetof(CinghieRecord, giri_max_diametro) == 740);
static_assert(offsetof(CinghieRecord, coeff_fattori) == 802);
static_assert(offsetof(CinghieRecord, n_coeff) == 834);
static_assert(offsetof(CinghieRecord, n_fasce) == 936);
static_assert(offsetof(CinghieRecord, fasce_rapporto) == 938);
static_assert(offsetof(CinghieRecord, n_lunghezze) == 1058);
static_assert(offsetof(CinghieRecord, lunghezze_std) == 1060);

// ---- belt data of one design -----------------------------------------------

enum class Sezione { SPZ, SPA, SPB, SPC };

struct RigaCatalogo {
    int diametro = 0;
    std::array<int, kGolePerPuleggia> gole{};
};

struct FasciaRapporto {
    float limite = 0;  // lower limit of the speed ratio
    float addendo = 0;
    float fattore = 0;  // additional power per belt and rpm
};

struct CuscinettoMotore {
    std::int32_t durata = 0;       // nominal life, h
    std::int32_t carico_base = 0;  // load rating C, N
    float esponente = 0;           // life exponent p
    float carico_radiale = 0;      // admissible radial load, N
};

// The loaded belt section and the settings of the running design.
struct DatiCinghia {
    std::string sezione_cinghia;
    Sezione sezione = Sezione::SPZ;
    int n_pulegge = 0;
    std::array<RigaCatalogo, kMaxPulegge> catalogo_pulegge{};
    int n_diametri_piccoli = 0;
    std::array<int, kMaxDiametriPiccoli> diametri_piccoli{};
    int giri_min_cinghia = 0;
    std::array<int, kMaxDiametriPiccoli> giri_max_diametro{};
    std::array<float, 4> limiti_cinghia{};
    std::array<float, 2> coeff_CG{};  // k0, k1
    std::array<float, 2> coeff_CL{};  // k0, k1
    int n_coeff = 0;
    int grado_potenza = 0;
    std::array<float, kMaxCoeff> coeff_potenza_cinghia{};
    int n_fasce = 0;
    std::array<FasciaRapporto, kMaxFasce> fasce_rapporto{};
    int n_lunghezze = 0;
    std::array<int, kMaxLunghezze> lunghezze_std{};

    int interasse_richiesto = 0;  // mm, 0 = worked out
    float fattore_servizio = 1.3f;
    float fattore_spinta = 1.4f;
    float delta_giri_max = 50.0f;
    int origine_motore = -1;                    // -1 checking, 0 given motor, 1 table motor
    std::array<float, 2> cuscinetto_ventola{};  // load rating C (N), exponent p
    CuscinettoMotore cuscinetto_motore{};
    std::array<float, 2> esito_verifica{};  // actual value and limit of a failed check
};

using NomiCinghie = std::array<std::string, kMaxSezioni>;

// Lists the sections of the archive (names blank padded to 10 characters).
// Returns their number (at most 4), 0 for an archive without records, -99
// when the archive cannot be opened.
int TIPOCINGHIE(NomiCinghie& nomi);
// Loads section `indice` (1-based record number). False, with nothing
// loaded, for a missing record, a count outside the limits of its list or a
// section other than SPZ, SPA, SPB and SPC.
bool LEGGI_ARC_CINGHIE(int indice, DatiCinghia& dati);
// The same from a record in memory.
bool caricaSezione(const CinghieRecord& record, DatiCinghia& dati);

// ---- built-in tables -------------------------------------------------------

constexpr std::array<int, 4> poli_motore = {8, 6, 4, 2};

struct MotoreStandard {
    std::int32_t potenza;         // rated power, W
    std::int32_t giri;            // rated speed, rpm
    std::int32_t albero;          // shaft diameter, mm
    std::int32_t durata;          // nominal bearing life, h
    std::int32_t carico_radiale;  // admissible radial load, N
};

struct SerieMotori {
    std::int32_t giri_sincroni;
    std::vector<MotoreStandard> motori;  // ascending power
};

// Series 1..4: 50 Hz with 8, 6, 4, 2 poles; 5..8 the same at 60 Hz.
const SerieMotori& tabella_motori(int serie);

// Taper bush of a pulley for a shaft; 0 when no listed bush fits.
int CODICE_BUSSOLA(int diametro, int gole, int albero, std::string_view sezione);

// ---- ratings ---------------------------------------------------------------

constexpr float kPi = 3.1415927f;

struct Geometria {
    int interasse = 0;  // C, mm
    int lunghezza = 0;  // standard belt length L, mm
    float arco = 0;     // arc of contact on the small pulley, rad
    float cl = 0;       // length factor
    float cg = 0;       // arc factor
};

// Centre distance, standard belt length and arc of contact of a drive with
// small diameter d and speed ratio i >= 1. False when the standard length is
// too short for the pulleys (no real centre distance or arc).
bool DIMENS_CINGHIA(const DatiCinghia& dati, int d, float i, Geometria& g);
float CL(const DatiCinghia& dati, float lunghezza);
float CG(const DatiCinghia& dati, float arco);
// Basic and additional power per belt, kW.
float WB(const DatiCinghia& dati, int giri, float diametro);
float WD(const DatiCinghia& dati, int giri, float rapporto);

struct Spinta {
    float carico = 0;          // running shaft load, kN
    float tensione = 0;        // belt tension per belt, kN
    float carico_statico = 0;  // static shaft load, kN
};
Spinta SPINTA_TRASM(const DatiCinghia& dati, float velocita, float potenza_progetto, float arco, float cg, int z);
// Test deflection in mm of the free span under the section's test force (N).
float IMPRONTA(const DatiCinghia& dati, float tensione, int interasse, float arco, float& forza_prova);

// Bearing life and admissible load: C in N, p the life exponent, loads in kN.
float caricoAmmesso(float carico_base, float esponente, float giri, float durata);
float durataCuscinetto(float carico_base, float esponente, float giri, float carico);
float CARICO_CUSCINETTO(const DatiCinghia& dati, float giri, float durata);
float DURATA_CUSCINETTO(const DatiCinghia& dati, float giri, float carico);
float DURATA_CUSCINETTO_MOT(const DatiCinghia& dati, float giri, float carico);
// Load rating C in N of a motor bearing from its nominal life at rated speed
// under its admissible radial load.
std::int32_t caricoBaseMotore(float giri, std::int32_t durata, float esponente, float carico_radiale);

enum class Lista { Piccoli, Catalogo };
enum class Modo { Vicino, Esatto };
// Diameter of a list nearest to x (a tie takes the smaller) or equal to it;
// -1 when none fits. `posto` receives the 1-based place.
float SELEZIONA_DIAMETRO(const DatiCinghia& dati, float x, int& posto, Lista lista, Modo modo);
// True when catalogue row `posto` offers z grooves.
bool VERIFICA_NGOLE(const DatiCinghia& dati, int z, int posto);

// ---- design ----------------------------------------------------------------

// Inputs of one design or check; the fields marked in/out receive values.
struct DatiTrasmissione {
    std::int32_t albero_ventola = 0;  // mm
    float carico_base_ventola = 0;    // fan bearing load rating C, N
    float esponente_ventola = 0;      // its life exponent p
    float giri_ventola = 0;           // wanted fan speed, rpm
    float potenza_ventola = 0;        // kW
    float fattore_servizio = 0;       // <= 0: 1.3
    float frequenza = 0;              // Hz
    std::int32_t poli = 0;
    float giri_motore = 0;           // rpm
    float potenza_motore = 0;        // kW, in/out (<= 0: motor from the table)
    std::int32_t albero_motore = 0;  // mm, in/out
    std::int32_t modo_calcolo = 0;   // IC: 1 sizing with bushes, 2 sizing, 3 checking
    std::string sezione;
    std::int32_t durata_cuscinetto = 0;  // wanted fan bearing life, h, in/out
    float delta_giri = 0;                // allowed fan-speed change, rpm
    std::int32_t interasse = 0;          // wanted centre distance, mm
    std::int32_t puleggia_motore = 0;    // checking
    std::int32_t puleggia_ventola = 0;   // checking
    std::int32_t n_gole = 0;             // checking
    std::int16_t cinghie_1 = 0;          // belt counts, in/out
    std::int16_t cinghie_2 = 0;
    CuscinettoMotore cuscinetto_motore{};  // of a given motor
};

using Soluzioni = std::span<SoluzioneCinghia, ORV_MAX_BELT_SOLUTIONS>;

// Status: > 0 solutions found, 0 none; -1 no belt section, -2 section not in
// the archive, -3 pole number, -4 motor power without speed or frequency,
// -5 pulley or grooves to check, -6 IC, -7 fan speed, -10 small-pulley speed
// below the catalogue, -100..-600 failed check code 1..6.
std::int16_t TRASMISSIONE(DatiTrasmissione& dati, Soluzioni soluzioni);

// ---- exports ---------------------------------------------------------------

struct TipoCinghia {
    std::string sezione;  // at most 10 characters
    int z1 = 0;
    int z2 = 0;
};
// The belt text of the exports: section, optionally a blank and the belt
// counts "z1" or "z1,z2", then a NUL. Nothing when it is not valid.
std::optional<TipoCinghia> leggiTipoCinghia(const char* tipo_cinghia);

// The steps shared by the two belt exports: reads the inputs, finds the fan
// and runs the design into `soluzioni`. Returns the export code.
int calcolaCinghie(const double* vettore_cinghie, const char* nome_ventola, const char* tipo_cinghia,
                   Soluzioni soluzioni);

}  // namespace orvesta::cinghie
