#include "Catalogo.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ErroreAvvio.h"
#include "Global.h"
#include "Testo1252.h"
#include "platform/ConfinedFolder.h"
#include "platform/RecordFile.h"

namespace soffil {
namespace {

const QString kOrigine = QStringLiteral("Soffil");
constexpr int kFuoriLimiti = 9;  // subscript out of range
constexpr int kErroreLettura = 57;

// An error after the archive list was read: start-up ends after its message.
struct ErroreCatalogo {
    int numero;
    QString descrizione;
};

std::optional<std::string> trova(const QString& cartella, const QString& nome) {
    return platform::ConfinedFolder(cartella.toStdString()).find(nome.toStdString());
}

bool blanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Every record of an archive with one read into byte, which one start-up
// keeps from archive to archive: its memory is made once, not made and
// cleared again for each of 300 files. False when it cannot be read.
bool leggi_tutto(platform::RecordFile& file, std::vector<char>& byte) {
    const auto n = file.count();
    const std::size_t serve = static_cast<std::size_t>(n) * file.recordLength();
    if (byte.size() < serve) byte.resize(serve);
    return n == 0 || file.readRun(1, n, byte.data()) == n;
}

void leggi_prodotti(Stato& s, const QString& nome_file, const std::string& percorso, int g, int v,
                    std::vector<char>& byte) {
    platform::RecordFile file;
    if (!file.open(percorso, LUNGHEZZA_PRODOTTO))
        throw ErroreCatalogo{kErroreLettura, nome_file + QStringLiteral(" cannot be read")};
    const std::int64_t n = file.count() > 2 ? file.count() - 2 : 0;
    if (n > MAX_CELLE_VENTOLE)
        throw ErroreCatalogo{kFuoriLimiti,
                             nome_file + QStringLiteral(" lists more than %1 fans").arg(MAX_CELLE_VENTOLE)};
    if (!leggi_tutto(file, byte)) throw ErroreCatalogo{kErroreLettura, nome_file + QStringLiteral(" cannot be read")};
    for (std::int64_t r = 3; r <= file.count(); ++r) {
        const char* record = byte.data() + (r - 1) * LUNGHEZZA_PRODOTTO;
        const QString designazione = senzaBlanchiFinali(da1252(record, 20));
        const QString codice = senzaBlanchiFinali(da1252(record + 20, 10));
        s.catalogo(g, v, r - 2) = designazione + QLatin1Char(',') + codice;
    }
    s.catalogo(g, v, -1) = static_cast<std::int16_t>(n);
}

void leggi_certificazioni(Stato& s, const QString& nome_dat, const std::string& percorso, int g, int v,
                          std::vector<char>& byte) {
    platform::RecordFile file;
    if (!file.open(percorso, sizeof(ArchivioRecord)))
        throw ErroreCatalogo{kErroreLettura, nome_dat + QStringLiteral(" cannot be read")};
    const std::int64_t m = file.count();
    if (m == 0) {
        // The library reads an empty or cut-short fan archive as one without
        // fans: the series goes on without certification codes, as when the
        // file is missing.
        mostra_file_vuoto(nome_dat, s.cartella_archivi);
        return;
    }
    if (m > MAX_RECORD_DAT)
        throw ErroreCatalogo{kFuoriLimiti, nome_dat + QStringLiteral(" holds more than %1 records").arg(MAX_RECORD_DAT)};
    if (!leggi_tutto(file, byte)) throw ErroreCatalogo{kErroreLettura, nome_dat + QStringLiteral(" cannot be read")};
    const int n = s.catalogo(g, v, -1).toInt();
    // The series' code goes to the cell after the last fan's but one.
    const QString nome_prd = nome_dat.left(nome_dat.size() - 3) + QStringLiteral("PRD");
    if (n > MAX_VENTOLE_SERIE)
        throw ErroreCatalogo{kFuoriLimiti,
                             nome_prd + QStringLiteral(" lists more than %1 fans").arg(MAX_VENTOLE_SERIE)};
    for (std::int64_t i = 1; i <= m; ++i) {
        float codice;
        std::memcpy(&codice,
                    byte.data() + (i - 1) * static_cast<std::int64_t>(sizeof(ArchivioRecord)) +
                        offsetof(ArchivioRecord, parametri_archivio) + 73 * sizeof(float),
                    sizeof codice);
        if (i == 1) s.catalogo(g, v, n + 2) = codice;
        s.catalogo_amca(g, v, static_cast<int>(i - 1)) = codice;
    }
    // The last record stays in record_dat_serie, as when they were read one by one.
    std::memcpy(&s.record_dat_serie, byte.data() + (m - 1) * static_cast<std::int64_t>(sizeof(ArchivioRecord)),
                sizeof(ArchivioRecord));
}

bool serie(Stato& s, const QString& nome_file, int g, int v, std::vector<char>& byte) {
    const std::optional<std::string> prd = trova(s.cartella_archivi, nome_file);
    if (!prd) {
        // Names that would leave the folder are never looked up: they count as missing.
        mostra_file_mancante(nome_file, s.cartella_archivi);
        return false;
    }
    leggi_prodotti(s, nome_file, *prd, g, v, byte);

    const QString nome_dat = nome_file.left(nome_file.size() - 3) + QStringLiteral("dat");
    const std::optional<std::string> dat = trova(s.cartella_archivi, nome_dat);
    if (!dat) {
        mostra_file_mancante(nome_dat, s.cartella_archivi);
        return true;  // the series keeps its fans, without certification codes
    }
    leggi_certificazioni(s, nome_dat, *dat, g, v, byte);
    return true;
}

void indice(Stato& s, int n_voci) {
    int g = 0;
    int c = 0;
    for (int i = 1; i <= n_voci; ++i) {
        const VoceArchivio parti = dividi_voce(s.voci_ini(i));
        if (g == 0 || parti.gamma != s.catalogo(g, 0, 0).toString()) {
            if (g > 0) s.catalogo(g, -1, 0) = static_cast<std::int16_t>(c);
            if (g == MAX_GAMME)
                throw ErroreCatalogo{kFuoriLimiti,
                                     QStringLiteral("The archive list holds more than %1 ranges").arg(MAX_GAMME)};
            ++g;
            s.catalogo(g, 0, 0) = parti.gamma;
            c = 0;
        }
        if (parti.ha_versione) {
            if (c == MAX_SERIE_GAMMA)
                throw ErroreCatalogo{kFuoriLimiti, QStringLiteral("The range %1 holds more than %2 series")
                                                       .arg(parti.gamma)
                                                       .arg(MAX_SERIE_GAMMA)};
            ++c;
            s.catalogo(g, c, 0) = parti.versione;
        }
    }
    if (g > 0) s.catalogo(g, -1, 0) = static_cast<std::int16_t>(c);
    s.n_gamme = static_cast<std::int16_t>(g);
}

}  // namespace

QStringList voci_testo_libero(const QString& testo) {
    QStringList voci;
    const QStringList righe = QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (qsizetype r = 0; r < righe.size(); ++r) {
        const QString& riga = righe[r];
        if (riga.isEmpty() && r == righe.size() - 1) break;  // after the last line end
        qsizetype p = 0;
        while (true) {
            while (p < riga.size() && blanco(riga[p])) ++p;
            QString voce;
            if (p < riga.size() && riga[p] == QLatin1Char('"')) {
                const qsizetype chiusa = riga.indexOf(QLatin1Char('"'), p + 1);
                voce = riga.mid(p + 1, chiusa < 0 ? -1 : chiusa - p - 1);
                p = chiusa < 0 ? riga.size() : chiusa + 1;
                const qsizetype virgola = riga.indexOf(QLatin1Char(','), p);
                p = virgola < 0 ? riga.size() : virgola;
            } else {
                const qsizetype virgola = riga.indexOf(QLatin1Char(','), p);
                voce = riga.mid(p, virgola < 0 ? -1 : virgola - p);
                while (!voce.isEmpty() && blanco(voce.back())) voce.chop(1);
                p = virgola < 0 ? riga.size() : virgola;
            }
            voci.append(voce);
            if (p >= riga.size()) break;
            ++p;  // past the comma
        }
    }
    return voci;
}

VoceArchivio dividi_voce(const QString& voce) {
    const QString fissa = testoFisso(voce, LUNGHEZZA_VOCE_INI);
    const qsizetype trattino = fissa.indexOf(QLatin1Char('-'));  // 0-based
    VoceArchivio parti;
    // A "-" in the last position gives no version.
    parti.ha_versione = trattino >= 0 && trattino < LUNGHEZZA_VOCE_INI - 1;
    const qsizetype fine_gamma = trattino >= 0 ? trattino : LUNGHEZZA_VOCE_INI;
    parti.gamma = senzaBlanchi(fissa.left(fine_gamma));
    if (parti.ha_versione) parti.versione = senzaBlanchi(fissa.mid(trattino + 1));
    return parti;
}

bool carica_archivi(Stato& s) { return carica_archivi(s, QDir::currentPath()); }

bool carica_archivi(Stato& s, const QString& cartella_corrente) {
    s.cartella_archivi = cartella_corrente + QStringLiteral("/Orvesta_it");
    const std::optional<std::string> lista = trova(s.cartella_archivi, QStringLiteral("orv_ini.ini"));
    if (!lista) {
        mostra_file_mancante(QStringLiteral("ORV_INI.INI file"), s.cartella_archivi);
        return false;
    }
    QFile file(QString::fromStdString(*lista));
    if (!file.open(QIODevice::ReadOnly)) {
        mostra_errore_avvio(kErroreLettura, kOrigine, QStringLiteral("ORV_INI.INI cannot be read"));
        return false;
    }
    const QStringList voci = voci_testo_libero(da1252(file.readAll()));
    file.close();

    int n = 0;
    for (const QString& voce : voci) {
        if (senzaBlanchi(voce).size() <= 1) continue;
        if (n == MAX_VOCI_INI) {
            mostra_errore_avvio(kFuoriLimiti, kOrigine,
                                QStringLiteral("ORV_INI.INI lists more than %1 archives").arg(MAX_VOCI_INI));
            return false;
        }
        s.voci_ini(++n) = testoFisso(senzaBlanchi(voce), LUNGHEZZA_VOCE_INI);
    }

    try {
        indice(s, n);
        std::vector<char> byte;
        int i = 0;
        for (int g = 1; g <= s.n_gamme; ++g) {
            const int serie_gamma = s.catalogo(g, -1, 0).toInt();
            for (int v = 1; v <= serie_gamma; ++v) {
                if (i == MAX_SERIE)
                    throw ErroreCatalogo{kFuoriLimiti,
                                         QStringLiteral("The catalogue holds more than %1 series").arg(MAX_SERIE)};
                ++i;
                const QString nome = s.catalogo(g, 0, 0).toString() + QLatin1Char('-') + s.catalogo(g, v, 0).toString();
                s.lista_serie(i, 1) = nome;
                s.n_serie = static_cast<std::int16_t>(i);
                if (!serie(s, nome + QStringLiteral(".PRD"), g, v, byte)) return false;
            }
        }
        s.n_serie = static_cast<std::int16_t>(i);
    } catch (const ErroreCatalogo& e) {
        mostra_errore_avvio(e.numero, kOrigine, e.descrizione);
        return false;
    }
    return true;
}

bool carica_serie(Stato& s, const QString& nome_file, int g, int v) {
    try {
        std::vector<char> byte;
        return serie(s, nome_file, g, v, byte);
    } catch (const ErroreCatalogo& e) {
        mostra_errore_avvio(e.numero, kOrigine, e.descrizione);
        return false;
    }
}

}  // namespace soffil
