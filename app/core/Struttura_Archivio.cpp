/*
 * Converts between the program's fan record and the library's packed one, and turns the settings
 * record into its 822 bytes and back. The numbers of a library record, from n_record to its end,
 * are copied as raw bytes into FanRecordValori; the static asserts prove, field by field, that
 * both layouts place each number at the same offset. The two texts go through Windows-1252
 * conversion instead. DefaultRecord::byte and daByte write and read the same fixed offsets with
 * little-endian 16-bit integers.
 */
#include "Struttura_Archivio.h"

#include <QtEndian>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Testo1252.h"

namespace soffil {
namespace {

// Byte offset in the library record where the numbers begin; everything before it is left to the
// text conversions.
constexpr std::size_t kInizioValori = offsetof(FanRecordLibreria, n_record);

static_assert(std::is_trivially_copyable_v<FanRecordValori>);
// With this size check, the memcpy calls below cover exactly the library record's tail, neither
// stopping short nor running past its end.
static_assert(sizeof(FanRecordValori) == sizeof(FanRecordLibreria) - kInizioValori,
              "the program's numbers fill the library record from n_record to its end");

// Every field at the same place as in the library's record.
#define SOFFIL_STESSO_POSTO(campo)                                                                   \
    static_assert(offsetof(FanRecordValori, campo) + kInizioValori == offsetof(FanRecordLibreria, campo), \
                  #campo " out of place");
SOFFIL_STESSO_POSTO(n_record)
SOFFIL_STESSO_POSTO(rendimento)
SOFFIL_STESSO_POSTO(portata)
SOFFIL_STESSO_POSTO(pressione_totale)
SOFFIL_STESSO_POSTO(pressione_statica)
SOFFIL_STESSO_POSTO(pressione_dinamica)
SOFFIL_STESSO_POSTO(giri)
SOFFIL_STESSO_POSTO(potenza)
SOFFIL_STESSO_POSTO(potenza_motore)
SOFFIL_STESSO_POSTO(velocita_periferica)
SOFFIL_STESSO_POSTO(velocita_uscita)
SOFFIL_STESSO_POSTO(lwa_mandata)
SOFFIL_STESSO_POSTO(lwa_aspirazione)
SOFFIL_STESSO_POSTO(densita)
SOFFIL_STESSO_POSTO(giri_base)
SOFFIL_STESSO_POSTO(giri_rif)
SOFFIL_STESSO_POSTO(giri_max)
SOFFIL_STESSO_POSTO(valore_178)
SOFFIL_STESSO_POSTO(diametro)
SOFFIL_STESSO_POSTO(parametro_32)
SOFFIL_STESSO_POSTO(potenza_max)
SOFFIL_STESSO_POSTO(giri_max_ammessi)
SOFFIL_STESSO_POSTO(temperatura_min)
SOFFIL_STESSO_POSTO(temperatura_max)
SOFFIL_STESSO_POSTO(giri_min_ammessi)
SOFFIL_STESSO_POSTO(n_ventole)
SOFFIL_STESSO_POSTO(fattore_potenza)
SOFFIL_STESSO_POSTO(fattore_giri)
SOFFIL_STESSO_POSTO(correzione_rumore)
SOFFIL_STESSO_POSTO(lw_mandata_tot)
SOFFIL_STESSO_POSTO(spettro_mandata)
SOFFIL_STESSO_POSTO(lw_aspirazione_tot)
SOFFIL_STESSO_POSTO(spettro_aspirazione)
SOFFIL_STESSO_POSTO(esponente_cuscinetto)
SOFFIL_STESSO_POSTO(carico_cuscinetto)
#undef SOFFIL_STESSO_POSTO

void scriviIntero(QByteArray& byte, qsizetype offset, std::int16_t valore) {
    // Writes two bytes and does no bounds check: offset + 2 must not exceed the array's size,
    // which the fixed offsets of DefaultRecord keep within 822.
    qToLittleEndian<std::int16_t>(valore, byte.data() + offset);
}

std::int16_t leggiIntero(QByteArrayView byte, qsizetype offset) {
    return qFromLittleEndian<std::int16_t>(byte.data() + offset);
}

}  // namespace

FanRecord fromLibrary(const FanRecordLibreria& record) {
    FanRecord programma;
    FanRecordValori valori;
    // The numbers are copied as bytes into an aligned FanRecordValori before being assigned, so no
    // field of the packed record is read in place.
    std::memcpy(&valori, reinterpret_cast<const char*>(&record) + kInizioValori, sizeof valori);
    static_cast<FanRecordValori&>(programma) = valori;
    programma.nome = da1252(record.nome, sizeof record.nome);
    programma.stato = da1252(record.stato, sizeof record.stato);
    return programma;
}

FanRecordLibreria toLibrary(const FanRecord& record) {
    FanRecordLibreria libreria;
    // Zeroing first leaves any byte that the copies below do not cover at zero rather than
    // indeterminate.
    std::memset(&libreria, 0, sizeof libreria);
    const QByteArray nome = nomeFisso(record.nome);
    const QByteArray stato = a1252Fisso(record.stato, sizeof libreria.stato);
    // nomeFisso and a1252Fisso are asked for exactly the field's size, so this copy reads that
    // many bytes.
    std::memcpy(libreria.nome, nome.constData(), sizeof libreria.nome);
    std::memcpy(libreria.stato, stato.constData(), sizeof libreria.stato);
    // Copies only the numeric base of the record; the two QStrings are left out.
    const FanRecordValori valori = record;
    std::memcpy(reinterpret_cast<char*>(&libreria) + kInizioValori, &valori, sizeof valori);
    return libreria;
}

QByteArray nomeFisso(const QString& nome) {
    return a1252Fisso(nome, sizeof(FanRecordLibreria::nome));
}

QByteArray DefaultRecord::byte() const {
    // User field i starts at 2 + 80 * i, so field 9 ends at 802, where sede_scelta starts. Unit
    // choice q sits at 806 + 2 * q, so q = 4 ends at 816, where bilog starts.
    QByteArray byte(kLunghezza, '\0');
    scriviIntero(byte, 0, lingua);
    for (std::size_t i = 0; i < dati_utente.size(); ++i) {
        const QByteArray testo = a1252Fisso(dati_utente[i], kLunghezzaTesto);
        byte.replace(kOffsetDatiUtente + static_cast<qsizetype>(i) * kLunghezzaTesto, kLunghezzaTesto, testo);
    }
    scriviIntero(byte, kOffsetSedeScelta, sede_scelta);
    scriviIntero(byte, kOffsetSistemaUnita, sistema_unita);
    for (std::size_t q = 0; q < unita_scelte.size(); ++q)
        scriviIntero(byte, kOffsetUnitaScelte + 2 * static_cast<qsizetype>(q), unita_scelte[q]);
    scriviIntero(byte, kOffsetBilog, bilog);
    scriviIntero(byte, kOffsetTotale, totale);
    scriviIntero(byte, kOffsetSubsetCorrente, subset_corrente);
    return byte;
}

std::optional<DefaultRecord> DefaultRecord::daByte(QByteArrayView byte) {
    // Fewer than 822 bytes give nothing; with more, only the first 822 are read.
    if (byte.size() < kLunghezza) return std::nullopt;
    DefaultRecord r;
    r.lingua = leggiIntero(byte, 0);
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i)
        r.dati_utente[i] =
            da1252(byte.sliced(kOffsetDatiUtente + static_cast<qsizetype>(i) * kLunghezzaTesto, kLunghezzaTesto));
    r.sede_scelta = leggiIntero(byte, kOffsetSedeScelta);
    r.sistema_unita = leggiIntero(byte, kOffsetSistemaUnita);
    for (std::size_t q = 0; q < r.unita_scelte.size(); ++q)
        r.unita_scelte[q] = leggiIntero(byte, kOffsetUnitaScelte + 2 * static_cast<qsizetype>(q));
    r.bilog = leggiIntero(byte, kOffsetBilog);
    r.totale = leggiIntero(byte, kOffsetTotale);
    r.subset_corrente = leggiIntero(byte, kOffsetSubsetCorrente);
    return r;
}

}  // namespace soffil
