// The program reads a fan's archive record itself (for its polynomials,
// curve families, parameters and dimensions) into record_dat.
#pragma once

#include <QString>

namespace soffil {

struct Stato;
struct FanRecord;

// The series key of a fan designation ("XY 400 T" -> "XY-T"); empty for a
// text without a blank, which names no series.
QString nome_serie_da_ventola(const QString& designazione);

// Loads the archive record of the fan into s.record_dat: record n_record when
// it is set, else the first record whose 18-character name equals the fan's
// exactly, whose number it then stores in record.n_record. False when the
// archive is missing or unreadable, the name is unknown or the record number
// lies past the end; record_dat is then cleared (all zero), never left
// holding another fan's record.
bool leggi_record_dat(Stato& s, FanRecord& record);

// Loads into s.record_dat the first record whose name, without blanks around
// it, equals the designation in upper case without blanks around it. False,
// with record_dat cleared, when there is no such record.
bool cerca_record_dat(Stato& s, const QString& designazione);

}  // namespace soffil
