/* C interface of the fan calculation library libOrvesta.so.
 *
 * Every routine takes every argument by reference and returns nothing; results
 * and failure codes come back through the arguments. Texts are fixed-length
 * single-byte (Windows-1252) buffers padded with blanks; a name passed in ends
 * with a NUL inside a 16-byte buffer. Records are packed little-endian. */
#ifndef ORVESTA_H
#define ORVESTA_H

#include <stdint.h>

#if defined(__cplusplus)
#define ORVESTA_STATIC_ASSERT(c, m) static_assert(c, m)
extern "C" {
#else
#define ORVESTA_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

#if defined(ORVESTA_BUILDING)
#define ORVESTA_API __attribute__((visibility("default")))
#else
#define ORVESTA_API
#endif

/* Buffer sizes the caller provides. */
enum {
    ORV_NAME_LEN = 16,          /* fan or series name in: text, NUL, blanks */
    ORV_SERIES_NAME_LEN = 10,   /* one name of the archive list */
    ORV_MAX_ARCHIVES = 100,     /* names of the archive list */
    ORV_PATH_LEN = 260,         /* data-folder path of SETDLLPATH */
    ORV_FILE_PATH_LEN = 255,    /* paths the library returns */
    ORV_TEXT_LEN = 20000,       /* accessory and version texts */
    ORV_PRODUCTS_LEN = 30000,   /* product text */
    ORV_BELT_TYPE_LEN = 30,     /* belt section text */
    ORV_MAX_SELECTED = 100,     /* rows of one selection call */
    ORV_MAX_BELT_SOLUTIONS = 30,
    ORV_CURVE_POINTS = 20,
    ORV_DIMENSIONS = 28,
    ORV_DB_POINTS = 101,
    ORV_STANDARD_VALUES = 14,   /* vettore_standard */
    ORV_CURVE_VECTOR = 137,     /* vettore_curve */
    ORV_INPUT_VECTOR = 13,      /* vettore_input */
    ORV_OUTPUT_VECTOR = 32,     /* vettore_output */
    ORV_BELT_INPUT_VECTOR = 24, /* vettore_cinghie */
    ORV_BELT_RESULT_VECTOR = 20,/* vettore_risultato_cinghia */
    ORV_SPECTRUM = 10           /* spettro_ottave: bands 0-7, linear 8, A 9 */
};

#pragma pack(push, 1)

/* One curve of a catalogue-chart family. */
typedef struct CurvaRecord {
    double parametro;     /* constant value of the curve; 0 ends the family */
    double coeff[6];      /* total pressure, Pa, as a polynomial of m3/h */
    double portata_min;
    double portata_max;
} CurvaRecord;

/* One record of a series' fan archive <series>.DAT; record 1 is the header. */
typedef struct ArchivioRecord {
    char nome[18];
    double coeff_pressione[7];
    double coeff_potenza[5];
    double coeff_rumore[3];
    double portata_min;
    double portata_max;
    double giri_rif;
    double giri_min;
    double giri_max;
    double valore_178;
    double area_uscita;
    float parametri_archivio[91];
    float valori_standard[16];
    CurvaRecord curve_potenza[15];
    CurvaRecord curve_rumore[15];
    CurvaRecord curve_giri[15];
    CurvaRecord curve_rendimento[15];
} ArchivioRecord;

/* One fan at one duty point. */
typedef struct FanRecord {
    char nome[18];
    char stato[12];
    char riservato[2]; /* never written by the library */
    int32_t n_record;
    float rendimento;
    float portata;
    float pressione_totale;
    float pressione_statica;
    float pressione_dinamica;
    float giri;
    float potenza;
    float potenza_motore;
    float velocita_periferica;
    float velocita_uscita;
    float lwa_mandata;
    float lwa_aspirazione;
    float densita;
    float giri_base;
    float giri_rif;
    float giri_max;
    float valore_178;
    float diametro;
    float parametro_32;
    float potenza_max;
    float giri_max_ammessi;
    float temperatura_min;
    float temperatura_max;
    float giri_min_ammessi;
    float n_ventole;
    float fattore_potenza;
    float fattore_giri;
    float correzione_rumore;
    float lw_mandata_tot;
    float spettro_mandata[8];
    float lw_aspirazione_tot;
    float spettro_aspirazione[8];
    float esponente_cuscinetto;
    float carico_cuscinetto;
} FanRecord;

/* One belt drive. */
typedef struct SoluzioneCinghia {
    int32_t poli;
    int32_t giri_motore;
    int32_t n_cinghie;
    int32_t diametro_puleggia_motore;
    int32_t diametro_puleggia_ventola;
    int32_t giri_ventola;
    float giri_richiesti;
    float potenza_trasmissibile;
    float potenza_progetto;
    float potenza_richiesta;
    float potenza_nominale_motore;
    float durata_cuscinetto_ventola;
    float carico_albero;
    int32_t interasse;
    int32_t lunghezza_cinghia;
    int32_t arco_contatto;
    float fattore_cl;
    float fattore_cg;
    float velocita_cinghia;
    int32_t bussola_ventola;
    int32_t bussola_motore;
    int32_t albero_motore;
    int32_t albero_ventola;
    float durata_cuscinetto_motore;
    float tensione_cinghia;
    float freccia;
    float forza_prova;
    float carico_statico;
    float carico_radiale_motore;
    float durata_richiesta_motore;
    float esponente_cuscinetto_motore;
} SoluzioneCinghia;

/* One point of a performance curve. */
typedef struct PuntoCurva {
    float portata;
    float pressione_statica;
    float pressione_dinamica;
    float pressione_totale;
    float potenza;
    float rendimento; /* per cent */
    float rumore;
} PuntoCurva;

#pragma pack(pop)

ORVESTA_STATIC_ASSERT(sizeof(CurvaRecord) == 72, "CurvaRecord is 72 bytes");
ORVESTA_STATIC_ASSERT(sizeof(ArchivioRecord) == 4942, "ArchivioRecord is 4942 bytes");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, coeff_pressione) == 18, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, coeff_potenza) == 74, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, coeff_rumore) == 114, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, portata_min) == 138, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, valore_178) == 178, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, area_uscita) == 186, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, parametri_archivio) == 194, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, valori_standard) == 558, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, curve_potenza) == 622, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, curve_rumore) == 1702, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, curve_giri) == 2782, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(ArchivioRecord, curve_rendimento) == 3862, "offset");
ORVESTA_STATIC_ASSERT(sizeof(FanRecord) == 228, "FanRecord is 228 bytes");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, stato) == 18, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, n_record) == 32, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, rendimento) == 36, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, velocita_periferica) == 68, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, densita) == 84, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, diametro) == 104, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, correzione_rumore) == 144, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, lw_mandata_tot) == 148, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, spettro_mandata) == 152, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, lw_aspirazione_tot) == 184, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, spettro_aspirazione) == 188, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, esponente_cuscinetto) == 220, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(FanRecord, carico_cuscinetto) == 224, "offset");
ORVESTA_STATIC_ASSERT(sizeof(SoluzioneCinghia) == 124, "SoluzioneCinghia is 124 bytes");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(SoluzioneCinghia, giri_richiesti) == 24, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(SoluzioneCinghia, interasse) == 52, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(SoluzioneCinghia, bussola_ventola) == 76, "offset");
ORVESTA_STATIC_ASSERT(__builtin_offsetof(SoluzioneCinghia, esponente_cuscinetto_motore) == 120, "offset");
ORVESTA_STATIC_ASSERT(sizeof(PuntoCurva) == 28, "PuntoCurva is 28 bytes");

/* The 24 routines, and ORV_DELETE_HANDLE. Arguments named riservato_N are never
 * read or written. */
ORVESTA_API void GET_ACCESSORY(const char *nome_ventola, const int16_t *indice_lingua, char *testo_uscita);
ORVESTA_API void GET_ARC_VERSION(const int16_t *indice_lingua, char *testo_uscita);
ORVESTA_API void GET_CALCULATION_BELT(void *riservato_1, void *riservato_2, const double *vettore_cinghie,
                                      const char *nome_ventola, const char *tipo_cinghia, void *riservato_3,
                                      void *riservato_4, void *riservato_5, double *vettore_risultato_cinghia);
ORVESTA_API void GET_CALCULATION_FANALONE(void *riservato_1, void *riservato_2, const double *vettore_input,
                                          const char *nome_ventola, void *riservato_3, void *riservato_4,
                                          double *vettore_output);
ORVESTA_API void GET_CALCULATION_MULTI_BELT(void *riservato_1, void *riservato_2, const double *vettore_cinghie,
                                            const char *nome_ventola, const char *tipo_cinghia, void *riservato_3,
                                            void *riservato_4, void *riservato_5, double *codice_errore,
                                            SoluzioneCinghia *soluzioni_cinghia);
ORVESTA_API void GET_CALCULATION_MULTIFANS(void *riservato_1, void *riservato_2, const double *vettore_input,
                                           const char *nome_serie, void *riservato_3, void *riservato_4,
                                           double *codice_errore, FanRecord *risultati_serie);
ORVESTA_API void GET_CERT_DATA(const char *nome_ventola, int32_t *cert_archivio, int32_t *cert_ventola,
                               int32_t *codice_errore);
ORVESTA_API void GET_GRAPH_ETA(const char *nome_ventola, void *riservato_1, void *riservato_2, double *vettore_curve);
ORVESTA_API void GET_GRAPH_K(const char *nome_ventola, float *massa_volumica, float *k_sinistra, float *k_destra,
                             int32_t *codice_errore);
ORVESTA_API void GET_GRAPH_POWER(const char *nome_ventola, void *riservato_1, void *riservato_2, double *vettore_curve);
ORVESTA_API void GET_GRAPH_RPM(const char *nome_ventola, void *riservato_1, void *riservato_2, double *vettore_curve);
ORVESTA_API void GET_GRAPH_SOUND(const char *nome_ventola, void *riservato_1, void *riservato_2, double *vettore_curve);
ORVESTA_API void GET_INI_CONFIG(int32_t *n_archivi, char *nomi_archivi);
ORVESTA_API void GET_NOISE_DATA(float *rumore_asp_est, float *rumore_asp_can, float *rumore_mand_est,
                                float *rumore_mand_can, void *riservato_1, const int16_t *installazione,
                                int16_t *codice_errore, const FanRecord *record_ventola);
ORVESTA_API void GET_PCURVES(const FanRecord *record_ventola, PuntoCurva *punti_curva, int16_t *riga_punto);
ORVESTA_API void GET_PICTURE(const char *nome_ventola, int32_t *bitmap);
ORVESTA_API void GET_PICTURE_NAME(const char *nome_ventola, char *percorso_bitmap);
ORVESTA_API void GET_PRODUCTS(char *prodotti);
ORVESTA_API void GET_STANDARDS_FANALONE(const char *nome_ventola, void *riservato_1, void *riservato_2,
                                        double *vettore_standard);
ORVESTA_API void GET_WMF(const char *nome_ventola, int32_t *metafile);
ORVESTA_API void GET_WMF_DIM_LIST(const char *nome_ventola, int32_t *metafile, char *percorso_emf,
                                  const int16_t *usa_ordine, char *etichette_quote, double *valori_quote);
/* Lines of constant sound power. codice_errore: 0 line computed, 1 no fan
 * archive, 2 fan not in it, 3 refinement gave up, 4 n_punti outside 2..100,
 * or a code of the noise-table search; pressioni_db[0] is the point count,
 * 0 on every failure. */
ORVESTA_API void POINTS_DB_CONST(const char *nome_ventola, const float *livello_db, float *portata_iniziale,
                                 const float *portata_finale, float *pressioni_db, float *portate_db,
                                 const int16_t *n_punti, const int16_t *installazione, const int16_t *lato,
                                 const float *massa_volumica, int16_t *codice_errore);
ORVESTA_API void PRESS_DB_CONST(const char *nome_ventola, const float *livello_db, float *portata_iniziale,
                                const float *portata_finale, float *pressioni_db, float *portate_db,
                                const int16_t *n_punti, int16_t *codice_errore);
ORVESTA_API void SETDLLPATH(char *percorso);

/* Frees a metafile or bitmap handle of GET_PICTURE, GET_WMF or
 * GET_WMF_DIM_LIST; 0 and unknown handles are ignored. */
ORVESTA_API void ORV_DELETE_HANDLE(const int32_t *handle);

#if defined(__cplusplus)
}
#endif

#endif /* ORVESTA_H */
