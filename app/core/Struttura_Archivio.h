// Records of the program: the fan at a duty point as the program keeps it
// (QString texts, aligned numbers) and the settings record. The library's
// packed records (orvesta.h) are converted here and nowhere else.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "orvesta.h"

namespace soffil {

// The numbers of a fan at a duty point, in the order and with the names of
// the library's record (checked field by field where they are converted).
struct FanRecordValori {
    std::int32_t n_record = 0;  // record number in the series archive, 0 = not yet found
    float rendimento = 0;       // total efficiency, fraction
    float portata = 0;          // m3/h
    float pressione_totale = 0;
    float pressione_statica = 0;
    float pressione_dinamica = 0;
    float giri = 0;
    float potenza = 0;          // absorbed power, kW
    float potenza_motore = 0;
    float velocita_periferica = 0;
    float velocita_uscita = 0;
    float lwa_mandata = 0;
    float lwa_aspirazione = 0;
    float densita = 0;
    float giri_base = 0;
    float giri_rif = 0;
    float giri_max = 0;
    float valore_178 = 0;
    float diametro = 0;
    float parametro_32 = 0;
    float potenza_max = 0;
    float giri_max_ammessi = 0;
    float temperatura_min = 0;
    float temperatura_max = 0;
    float giri_min_ammessi = 0;
    float n_ventole = 0;
    float fattore_potenza = 0;
    float fattore_giri = 0;
    float correzione_rumore = 0;
    float lw_mandata_tot = 0;
    float spettro_mandata[8] = {};
    float lw_aspirazione_tot = 0;
    float spettro_aspirazione[8] = {};
    float esponente_cuscinetto = 0;
    float carico_cuscinetto = 0;
};

// One fan at one duty point, as the program keeps it. The program's code lives
// in namespace soffil, where FanRecord names this record; the library's packed
// record is ::FanRecord, here FanRecordLibreria.
struct FanRecord : FanRecordValori {
    QString nome;   // 18 characters: range, blank, size, blank, version
    QString stato;  // 12 characters: blank, "TOO LEFT", "TOO RIGHT" or "OUT OF LIMIT"
};

using FanRecordLibreria = ::FanRecord;

// From the library's record: every byte of the two texts is kept.
FanRecord fromLibrary(const FanRecordLibreria& record);
// To the library's record: texts in single-byte form, blank-padded and cut
// to 18 and 12 characters; the two bytes the library never writes are zero.
FanRecordLibreria toLibrary(const FanRecord& record);

// The 18-character name of a fan as the archives and the library hold it.
QByteArray nomeFisso(const QString& nome);

// The user's settings, field by field as the settings file holds them.
struct DefaultRecord {
    std::int16_t lingua = 0;
    std::array<QString, 10> dati_utente;
    std::int16_t sede_scelta = 0;
    std::int16_t sistema_unita = 0;
    std::array<std::int16_t, 5> unita_scelte{};
    std::int16_t bilog = 0;   // -1 / 0
    std::int16_t totale = 0;  // -1 / 0
    std::int16_t subset_corrente = 0;

    static constexpr qsizetype kLunghezza = 822;      // bytes of the record
    static constexpr qsizetype kLunghezzaTesto = 80;  // each user-data field
    static constexpr qsizetype kOffsetDatiUtente = 2;
    static constexpr qsizetype kOffsetSedeScelta = 802;
    static constexpr qsizetype kOffsetSistemaUnita = 804;
    static constexpr qsizetype kOffsetUnitaScelte = 806;
    static constexpr qsizetype kOffsetBilog = 816;
    static constexpr qsizetype kOffsetTotale = 818;
    static constexpr qsizetype kOffsetSubsetCorrente = 820;

    // The 822 bytes of the record: little-endian integers, Windows-1252 texts
    // blank-padded to 80 characters and cut after 80.
    QByteArray byte() const;
    // The record from the first 822 bytes; nothing when fewer are given.
    static std::optional<DefaultRecord> daByte(QByteArrayView byte);
};

}  // namespace soffil
