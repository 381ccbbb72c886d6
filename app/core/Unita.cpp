#include "Unita.h"

#include "Global.h"

namespace soffil {

void inizializza_conversioni(Stato& s) {
    auto& c = s.conversioni;
    c = {};

    // Air volume; 1 cfm = 1.6990107955 m3/h.
    c[0][0] = {1, 1 / 3600.0, 1 / 3.6, 1 / 1.6990107955};
    c[0][1] = {3600, 1, 1000, 1 / 0.0004719474432};
    c[0][2] = {3.6, 1 / 1000.0, 1, 1 / 0.4719474432};
    c[0][3] = {1.6990107955, 0.0004719474432, 0.4719474432, 1};

    // Pressure: a water column, 9.80665 Pa per mm and 249.089 Pa per inch.
    c[1][0] = {1, 1, 1 / 9.80665, 1 / 249.089};
    c[1][1] = {1, 1, 1 / 9.80665, 1 / 249.089};
    c[1][2] = {9.80665, 9.80665, 1, 1 / 25.4};
    c[1][3] = {249.089, 249.089, 25.4, 1};

    // Temperature: factors, and the offsets in the cells of target index 2.
    c[2][0][0] = 1;
    c[2][0][1] = 9.0 / 5.0;
    c[2][0][2] = 32;
    c[2][1][0] = 5.0 / 9.0;
    c[2][1][1] = 1;
    c[2][1][2] = -32;

    // Length (altitude).
    c[3][0][0] = 1;
    c[3][0][1] = 1 / 0.3048;
    c[3][1][0] = 0.3048;
    c[3][1][1] = 1;

    // Density.
    c[4][0][0] = 1;
    c[4][0][1] = 1 / 16.018;
    c[4][1][0] = 16.018;
    c[4][1][1] = 1;

    // Display factors, metric to imperial; independent of conversioni and
    // rounded as the catalogue has always shown them.
    auto& f = s.fattori_imperiali;
    f = {};
    f[0] = 0.58858;             // m3/h -> cfm
    f[1] = 0.0040264;           // Pa -> in wg
    f[2] = 1;                   // rpm
    f[3] = 1.341;               // kW -> hp
    f[4] = 23.729539791744003;  // kg m2 -> lb ft2
    f[5] = 1;                   // blades
    f[6] = 2.2046;              // kg -> lb
    for (int i = 7; i <= 10; ++i) f[i] = 1 / 25.4;  // mm -> in
    f[11] = 0.22481;            // N -> lbf
    f[12] = 196.85;             // m/s -> ft/min
}

void nomi_unita(Stato& s) {
    s.nomi_portata = {QStringLiteral("m\u00B3/h"), QStringLiteral("m\u00B3/s"), QStringLiteral("l/s"),
                      QStringLiteral("cfm")};
    s.nomi_pressione = {QStringLiteral("Pa"), QStringLiteral("N/m\u00B2"), QStringLiteral("mm wg"),
                        QStringLiteral("in wg")};
    s.nomi_temperatura = {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")};
    s.nome_mm = QStringLiteral("mm");
    s.nome_kw = QStringLiteral("kW");
    s.nome_ms = QStringLiteral("m/s");
    s.nome_rpm = QStringLiteral("rpm");
    s.nome_dba = QStringLiteral("dBA");
    s.nome_db = QStringLiteral("dB");
    s.nome_hz = QStringLiteral("Hz");
    s.nome_sfp = QStringLiteral("kW/(m\u00B3/s)");
    s.nome_ore = QStringLiteral("h");
    s.nome_newton = QStringLiteral("N");
}

double converti(const Stato& s, int q, int f, int t, double x) {
    const auto& c = s.conversioni.at(static_cast<std::size_t>(q));
    const auto fi = static_cast<std::size_t>(f);
    const auto ti = static_cast<std::size_t>(t);
    if (q == TEMPERATURA && f != t) {
        if (f == 0) return x * c.at(0).at(ti) + c[0][2];  // degC -> degF
        return (x + c.at(fi)[2]) * c.at(fi).at(ti);       // degF -> degC
    }
    return x * c.at(fi).at(ti);
}

}  // namespace soffil
