// The maker's twelve branch offices: entry 0 heads every printed page, the
// offer request lets the user pick any of them as receiver. The same in every
// language. Standard library only, for the demo archive's generator too.
#include "Sedi.h"

#include <iterator>

namespace soffil::testi_dati {
namespace {

// Twelve names, in the same order as `indirizzi`: the name at an index goes with the address at
// that same index.
constexpr const char* nomi[] = {
    "Orvesta Morsland S.p.A.",
    "Orvesta Morsland Deutschland GmbH",
    "Orvesta Morsland France S.A.R.L.",
    "Orvesta Morsland Ibérica S.L.",
    "Orvesta Morsland UK Ltd.",
    "Orvesta Morsland Sdn. Bhd.",
    "Orvesta Morsland Nederland B.V.",
    "Orvesta Morsland Polska Sp. z o.o.",
    "Orvesta Morsland Schweiz AG",
    "Orvesta Morsland Middle East FZE",
    "Orvesta Morsland Australia Pty Ltd",
    "Orvesta Morsland North America Inc.",
};

// Each address is one string, with its lines separated by CR LF and no break after the last line;
// the number of lines differs from one office to another.
constexpr const char* indirizzi[] = {
    "Via delle Pale 1\r\n"
    "00000 Orvesano (XX) - Italy\r\n"
    "Tel. +39 000 0000100\r\n"
    "Fax +39 000 0000199\r\n"
    "www.orvesta-morsland.example\r\n"
    "info@orvesta-morsland.example",

    "Lüfterweg 7\r\n"
    "00000 Gebläsingen - Germany\r\n"
    "Tel. +49 000 0000200\r\n"
    "Fax +49 000 0000299\r\n"
    "de@orvesta-morsland.example",

    "12, rue des Hélices\r\n"
    "00000 Souffleville - France\r\n"
    "Tél. +33 0 00 00 03 00\r\n"
    "Fax +33 0 00 00 03 99\r\n"
    "fr@orvesta-morsland.example",

    "Calle del Caudal 23\r\n"
    "00000 Airelia (XX) - Spain\r\n"
    "Tel. +34 000 000 400\r\n"
    "Fax +34 000 000 499\r\n"
    "es@orvesta-morsland.example",

    "Unit 4, Fanfield Park\r\n"
    "Ventbury XX0 0XX - United Kingdom\r\n"
    "Tel. +44 0000 000500\r\n"
    "uk@orvesta-morsland.example",

    "Lot 8, Jalan Kipas 3\r\n"
    "00000 Angin Jaya - Malaysia\r\n"
    "Tel. +60 0 0000 0600\r\n"
    "Fax +60 0 0000 0699\r\n"
    "my@orvesta-morsland.example",

    "Windmolenlaan 5\r\n"
    "0000 XX Luchtdorp - Netherlands\r\n"
    "Tel. +31 00 000 0700\r\n"
    "nl@orvesta-morsland.example",

    "ul. Wentylatorowa 9\r\n"
    "00-000 Wentylowo - Poland\r\n"
    "Tel. +48 00 000 08 00\r\n"
    "Fax +48 00 000 08 99\r\n"
    "pl@orvesta-morsland.example",

    "Gebläsestrasse 3\r\n"
    "0000 Lüftingen - Switzerland\r\n"
    "Tel. +41 00 000 09 00\r\n"
    "ch@orvesta-morsland.example",

    "P.O. Box 00000\r\n"
    "Airflow Free Zone\r\n"
    "United Arab Emirates\r\n"
    "Tel. +971 0 000 1000\r\n"
    "Fax +971 0 000 1099\r\n"
    "me@orvesta-morsland.example",

    "15 Blower Street\r\n"
    "Fanbrook XX 0000 - Australia\r\n"
    "Tel. +61 0 0000 1100\r\n"
    "au@orvesta-morsland.example",

    "200 Airflow Drive\r\n"
    "Fanville, XX 00000 - USA\r\n"
    "Tel. +1 000 000 1200\r\n"
    "Fax +1 000 000 1299\r\n"
    "www.orvesta-morsland.example\r\n"
    "us@orvesta-morsland.example",
};

// Adding a name without an address, or an address without a name, stops the build, so index pairs
// always line up.
static_assert(std::size(nomi) == 12 && std::size(indirizzi) == 12);

}  // namespace

// The spans view arrays of static storage, so they stay valid for the whole run and can be indexed
// from 0 to 11 without copying the strings.
const std::span<const char* const> nomi_sedi_dati{nomi};
const std::span<const char* const> indirizzi_sedi_dati{indirizzi};

}  // namespace soffil::testi_dati
