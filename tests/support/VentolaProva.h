// Made-up fan records: fixed-width names, and the parts that the library's
// selection checks besides the curves, set so that it accepts the fan.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "orvesta.h"

namespace fixture {

// A fixed-width text field: the text, blank padded, cut to the field.
inline void setText(char* field, std::size_t n, std::string_view text) {
    std::memset(field, ' ', n);
    std::memcpy(field, text.data(), std::min(n, text.size()));
}

// A fan record of zeros but its name.
inline ArchivioRecord fanRecord(std::string_view name) {
    ArchivioRecord r;
    std::memset(&r, 0, sizeof r);
    setText(r.nome, sizeof r.nome, name);
    return r;
}

// Speeds 100..5000 rpm around 1000, from 500 m3/h, a 70 dB sound curve, a
// 0.1 m2 outlet, and archive parameters with room for any motor and drive.
inline void ventolaAccettata(ArchivioRecord& r) {
    r.coeff_rumore[0] = 70;
    r.portata_min = 500;
    r.giri_rif = 1000;
    r.giri_min = 100;
    r.giri_max = 5000;
    r.area_uscita = 0.1;
    float* p = r.parametri_archivio;
    p[0] = 100;  // largest motor power
    p[1] = 4000;
    p[2] = -50;
    p[3] = 100;
    p[5] = 1;
    p[6] = 1;
    p[7] = 1;
    p[9] = 1;
    p[11] = -9999;
    for (int k = 0; k < 8; ++k) p[12 + k] = -5;
    p[31] = 400;
    p[65] = 0.5f;
    p[67] = 1.3f;
    p[68] = 1.2f;
    p[69] = 1.1f;
}

}  // namespace fixture
