// The data that every window and procedure of the program shares, for the
// whole run, in one object. Windows reach it through stato(); tests build
// their own Stato so each starts from the start values.
#pragma once

#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>

#include "CellaCatalogo.h"
#include "Struttura_Archivio.h"
#include "Testi.h"
#include "Tabella.h"
#include "VistaSelezione.h"
#include "orvesta.h"

namespace soffil {

class Subset;  // one product subset, loaded from its subset file

// The timer of one state that tries its waiting settings save again. It goes
// with its state; a copy of the state starts without one.
class RiprovaImpostazioni {
public:
    RiprovaImpostazioni() = default;
    RiprovaImpostazioni(const RiprovaImpostazioni&) noexcept {}
    RiprovaImpostazioni& operator=(const RiprovaImpostazioni&) noexcept { return *this; }
    ~RiprovaImpostazioni();
    // Null until a save has waited; gone with the application too.
    QPointer<QObject> timer;
};

constexpr int N_RISULTATI = 301;  // selection results, indexes 0..300

// Chart options of the settings file.
struct OpzioniGrafico {
    bool bilog = true;   // family chart with logarithmic axes
    bool totale = true;  // chart of total pressure (else static)
};

// The duty point rescaled to the belt-drive fan speed.
struct PuntoTrasmissione {
    float portata = 0;
    float pressione_totale = 0;
    float pressione_statica = 0;
    float pressione_dinamica = 0;
    float potenza = 0;  // kW
    float rumore = 0;   // dB(A)
};

struct Stato {
    Stato();

    // ---- start-up and environment --------------------------------------------
    QString cartella_programma;
    bool lingua_custom_presente = false;
    bool avvio_in_corso = true;
    bool primo_avvio = false;
    std::int16_t separatore_decimale = '.';  // character code; the locale's at construction
    std::int16_t decimale_tastierino = 0;
    std::array<double, 8> valori_default{10000, 500, 20.544, 0, 1.2, 0, 85, 15};
    Tabella<QString, 2> suffissi_rumore{{{{1, 4}, {1, 2}}}};  // row 1..4, column 1 free / 2 ducted outlet

    // ---- catalogue index -------------------------------------------------------
    QString cartella_archivi;
    Tabella<QString, 1> voci_ini{{{{1, 150}}}};
    TabellaCatalogo<3> catalogo{{{{1, 50}, {-1, 50}, {-1, 50}}}};       // range, series, fan
    TabellaCatalogo<3> catalogo_amca{{{{1, 50}, {-1, 50}, {-1, 50}}}};
    std::int16_t n_gamme = 0;
    TabellaCatalogo<2> lista_serie{{{{1, 150}, {0, 1}}}};
    std::int16_t n_serie = 0;

    // ---- catalogue node in use -------------------------------------------------
    std::int16_t indice_gamma = 0;
    std::int16_t indice_serie = 0;
    std::int16_t indice_ventola = 0;
    std::int16_t codice_amca_modello = 0;

    // ---- selection inputs and results --------------------------------------------
    std::array<std::array<double, 2>, 8> dati_input{};  // (i, 0) value as shown, (i, 1) its unit index
    std::array<double, ORV_INPUT_VECTOR> vettore_input{};
    float rendimento_motore = 0;
    std::array<FanRecord, N_RISULTATI> risultati;
    std::int16_t ultimo_risultato = -1;  // -1: no result
    bool risultati_troncati = false;     // this run's cut to N_RISULTATI entries was reported
    std::int16_t risultato_corrente = 0;
    bool griglia_occupata = false;
    std::array<double, ORV_OUTPUT_VECTOR> vettore_output{};
    VistaSelezione vista_selezione;  // what the selection window shows, for the data sheet and pages

    // ---- data sheet and library results --------------------------------------------
    FanRecord scheda_corrente;
    ArchivioRecord record_dat{};
    ArchivioRecord record_dat_serie{};
    Tabella<PuntoCurva, 1> punti_curva{{{{1, ORV_CURVE_POINTS}}}};
    std::int16_t flag_calcolo = 0;
    std::array<float, ORV_SPECTRUM> rumore_asp_est{};
    std::array<float, ORV_SPECTRUM> rumore_asp_can{};
    std::array<float, ORV_SPECTRUM> rumore_mand_est{};
    std::array<float, ORV_SPECTRUM> rumore_mand_can{};
    Tabella<SoluzioneCinghia, 1> soluzioni{{{{1, ORV_MAX_BELT_SOLUTIONS}}}};
    std::array<double, ORV_BELT_INPUT_VECTOR> vettore_cinghie{};
    bool dati_custom_ok = false;
    std::int16_t codice_amca_scheda = 0;
    std::int16_t giri_curve = 0;
    std::array<double, ORV_STANDARD_VALUES> dati_standard{};
    QString buffer_dll;

    // ---- offer list ------------------------------------------------------------------
    Tabella<QString, 2> lista_selezionati{{{{0, 50}, {0, 2}}}};
    std::int16_t n_selezionati = 0;
    // The accessories each listed fan can have (accessory cells), as many as
    // its catalogue entry gives.
    std::array<QStringList, 51> accessori_disponibili;
    Tabella<QString, 3> lista_accessori{{{{0, 50}, {0, 10}, {0, 2}}}};
    std::int16_t n_accessori_nuovi = 0;
    bool modifica_da_ordine = false;
    // Notes of the offer request's special products, by product (the key of
    // its row), so that a note stays with its product when the rows move.
    QHash<QString, QString> note_speciali;

    // ---- printing and drawing ----------------------------------------------------------
    std::int16_t tipo_stampa = 0;
    bool avviso_fuori_limiti = false;  // the data sheet's Print asks the print dialog to offer the warning as notes
    QString note_stampa;
    std::array<QString, 3> dati_stampa;  // customer, project, reference
    bool disegno_da_esplora = false;

    // ---- charts (the chart code keeps its own working record) -----------------------
    bool ricalcola_famiglie = false;
    PuntoTrasmissione punto_trasmissione;
    double pmin_curve = 0;
    double densita_grafico = 0;
    double area_uscita = 0;
    double n_ventole = 0;
    double fattore_pd = 0;

    // ---- units and settings ----------------------------------------------------------------
    bool unita_imperiali = false;
    std::int16_t lingua = 0;
    std::array<QString, 10> dati_utente;
    std::int16_t sede_scelta = 0;
    std::int16_t sistema_unita = 0;  // 0 metric, 1 imperial
    std::array<std::int16_t, 5> unita_scelte{};
    OpzioniGrafico opzioni_grafico;
    std::int16_t subset_corrente = 0;  // 0..9 a subset, 10 all fans
    DefaultRecord record_default;      // transfer buffer of the settings file only
    // The settings as this run last read them from the settings file or
    // wrote them there (empty when it did neither): a save puts over the file
    // only the settings that differ from these, so what another run sharing
    // the file saved meanwhile stays. And the record of the last save that
    // failed and was reported: its repeats within one user action are not
    // reported again.
    QByteArray impostazioni_lette;
    QString file_impostazioni_lette;  // the file they were read from or written to
    QByteArray impostazioni_non_scritte;
    // The settings file was found made read-only (or its folder so) and the
    // user told so: the run goes on with its settings in memory without
    // saying it again.
    bool impostazioni_sola_lettura_segnalate = false;
    bool impostazioni_cartella_segnalata = false;
    // Likewise a settings file this run may not read, and another user's link
    // in its place.
    bool impostazioni_illeggibili_segnalate = false;
    bool impostazioni_link_segnalato = false;
    // The last save wrote nothing (another run held the lock of the saves, or
    // the file could not be written): the settings wait in memory for the
    // next save and for the program's end. A wait for another run's save is
    // said once until a save gets through.
    bool impostazioni_in_sospeso = false;
    bool impostazioni_occupate_segnalate = false;
    // Why the last save that needed a turn could not be sure to take it
    // with every other run of the user (no folder of his own for the turns
    // could be had, or none that all his runs share), in the user's
    // language; empty where it took its turn. Said once in the run.
    QString impostazioni_senza_turni;
    bool impostazioni_senza_turni_segnalate = false;
    // Tries a save that another run's save kept waiting again from the event
    // loop, until it gets through.
    RiprovaImpostazioni riprova_impostazioni;
    // The program ends on a signal (a logout, a shutdown): settings that wait
    // are tried once at the end, and nothing is asked.
    bool fine_per_segnale = false;
    std::array<std::shared_ptr<Subset>, 10> subsets;
    std::int16_t n_subset = 0;

    // Unit tables: conversioni[q][f][t], quantity q, from unit f, to unit t.
    std::array<std::array<std::array<double, 6>, 6>, 5> conversioni{};
    std::array<double, 16> fattori_imperiali{};
    std::array<QString, 4> nomi_portata;
    std::array<QString, 4> nomi_pressione;
    std::array<QString, 2> nomi_temperatura;
    QString nome_mm, nome_kw, nome_ms, nome_rpm, nome_dba, nome_db, nome_hz, nome_sfp, nome_ore, nome_newton;

    // ---- texts ----------------------------------------------------------------------------
    // The text tables of the current language (titolo_avviso, testi_menu,
    // testi_selezione, ...).
    Testi testi;
};

// The program's one shared state.
Stato& stato();

// The character code of the locale's decimal separator.
std::int16_t leggi_separatori(const QLocale& locale);

}  // namespace soffil
