#include "Catalogo.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ErroreAvvio.h"
#include "Global.h"
#include "Testo1252.h"
#include "LetturaFile.h"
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

// Every record of an archive with one read into byte, which one reader keeps
// from archive to archive: its memory is made once, not made and cleared
// again for each file. False when it cannot be read.
bool leggi_tutto(platform::RecordFile& file, std::vector<char>& byte) {
    const auto n = file.count();
    const std::size_t serve = static_cast<std::size_t>(n) * file.recordLength();
    if (byte.size() < serve) byte.resize(serve);
    return n == 0 || file.readRun(1, n, byte.data()) == n;
}

// What the archives of one series give, read apart from the shared state so
// that series can be read side by side; applied to it in catalogue order.
struct LetturaSerie {
    enum class Esito { letto, mancante, vuoto, errore };
    Esito prodotti = Esito::letto;
    Esito ventole = Esito::letto;  // the fan archive, once the product archive is read
    ErroreCatalogo errore{0, {}};
    std::vector<QString> celle;  // designation "," code of each fan
    std::vector<float> codici;   // certification code of each fan-archive record
    std::unique_ptr<ArchivioRecord> ultimo;  // the fan archive's last record
    QString nome_dat;
};

void leggi_prodotti(LetturaSerie& l, const QString& nome_file, const std::string& percorso, std::vector<char>& byte) {
    platform::RecordFile file;
    if (!file.open(percorso, LUNGHEZZA_PRODOTTO))
        throw ErroreCatalogo{kErroreLettura, nome_file + QStringLiteral(" cannot be read")};
    const std::int64_t n = file.count() > 2 ? file.count() - 2 : 0;
    if (n > MAX_CELLE_VENTOLE)
        throw ErroreCatalogo{kFuoriLimiti,
                             nome_file + QStringLiteral(" lists more than %1 fans").arg(MAX_CELLE_VENTOLE)};
    if (!leggi_tutto(file, byte)) throw ErroreCatalogo{kErroreLettura, nome_file + QStringLiteral(" cannot be read")};
    l.celle.reserve(static_cast<std::size_t>(n));
    for (std::int64_t r = 3; r <= file.count(); ++r) {
        const char* record = byte.data() + (r - 1) * LUNGHEZZA_PRODOTTO;
        const QString designazione = senzaBlanchiFinali(da1252(record, 20));
        const QString codice = senzaBlanchiFinali(da1252(record + 20, 10));
        l.celle.push_back(designazione + QLatin1Char(',') + codice);
    }
}

void leggi_certificazioni(LetturaSerie& l, const std::string& percorso, std::vector<char>& byte) {
    const QString& nome_dat = l.nome_dat;
    platform::RecordFile file;
    if (!file.open(percorso, sizeof(ArchivioRecord)))
        throw ErroreCatalogo{kErroreLettura, nome_dat + QStringLiteral(" cannot be read")};
    const std::int64_t m = file.count();
    if (m == 0) {
        // The library reads an empty or cut-short fan archive as one without
        // fans: the series goes on without certification codes, as when the
        // file is missing.
        l.ventole = LetturaSerie::Esito::vuoto;
        return;
    }
    if (m > MAX_RECORD_DAT)
        throw ErroreCatalogo{kFuoriLimiti, nome_dat + QStringLiteral(" holds more than %1 records").arg(MAX_RECORD_DAT)};
    if (!leggi_tutto(file, byte)) throw ErroreCatalogo{kErroreLettura, nome_dat + QStringLiteral(" cannot be read")};
    // The series' code goes to the cell after the last fan's but one.
    const QString nome_prd = nome_dat.left(nome_dat.size() - 3) + QStringLiteral("PRD");
    if (l.celle.size() > static_cast<std::size_t>(MAX_VENTOLE_SERIE))
        throw ErroreCatalogo{kFuoriLimiti,
                             nome_prd + QStringLiteral(" lists more than %1 fans").arg(MAX_VENTOLE_SERIE)};
    l.codici.resize(static_cast<std::size_t>(m));
    for (std::int64_t i = 1; i <= m; ++i)
        std::memcpy(&l.codici[static_cast<std::size_t>(i - 1)],
                    byte.data() + (i - 1) * static_cast<std::int64_t>(sizeof(ArchivioRecord)) +
                        offsetof(ArchivioRecord, parametri_archivio) + 73 * sizeof(float),
                    sizeof(float));
    // The last record stays in record_dat_serie, as when they were read one by one.
    l.ultimo = std::make_unique<ArchivioRecord>();
    std::memcpy(l.ultimo.get(), byte.data() + (m - 1) * static_cast<std::int64_t>(sizeof(ArchivioRecord)),
                sizeof(ArchivioRecord));
}

// Reads the product archive nome_file of a series and its fan archive; byte
// is the reader's buffer. Touches no shared state: any thread may call it.
LetturaSerie leggi_serie(const QString& cartella, const QString& nome_file, std::vector<char>& byte) {
    LetturaSerie l;
    try {
        const std::optional<std::string> prd = trova(cartella, nome_file);
        if (!prd) {
            // Names that would leave the folder are never looked up: they count as missing.
            l.prodotti = LetturaSerie::Esito::mancante;
            return l;
        }
        leggi_prodotti(l, nome_file, *prd, byte);
    } catch (const ErroreCatalogo& e) {
        l.prodotti = LetturaSerie::Esito::errore;
        l.errore = e;
        return l;
    }
    l.nome_dat = nome_file.left(nome_file.size() - 3) + QStringLiteral("dat");
    try {
        const std::optional<std::string> dat = trova(cartella, l.nome_dat);
        if (!dat) {
            l.ventole = LetturaSerie::Esito::mancante;
            return l;
        }
        leggi_certificazioni(l, *dat, byte);
    } catch (const ErroreCatalogo& e) {
        l.ventole = LetturaSerie::Esito::errore;
        l.errore = e;
    }
    return l;
}

// Puts what was read of series (g, v) into the catalogue cells, with the
// messages of its missing or empty files. False when start-up must end
// (after the message); throws the error that ends it after its message.
bool applica_serie(Stato& s, const QString& nome_file, int g, int v, const LetturaSerie& l) {
    using Esito = LetturaSerie::Esito;
    if (l.prodotti == Esito::mancante) {
        mostra_file_mancante(nome_file, s.cartella_archivi);
        return false;
    }
    if (l.prodotti == Esito::errore) throw l.errore;
    const int n = static_cast<int>(l.celle.size());
    for (int k = 1; k <= n; ++k) s.catalogo(g, v, k) = l.celle[static_cast<std::size_t>(k - 1)];
    s.catalogo(g, v, -1) = static_cast<std::int16_t>(n);
    switch (l.ventole) {
    case Esito::mancante:
        mostra_file_mancante(l.nome_dat, s.cartella_archivi);
        return true;  // the series keeps its fans, without certification codes
    case Esito::vuoto:
        mostra_file_vuoto(l.nome_dat, s.cartella_archivi);
        return true;
    case Esito::errore:
        throw l.errore;
    case Esito::letto:
        break;
    }
    for (std::size_t i = 0; i < l.codici.size(); ++i) {
        if (i == 0) s.catalogo(g, v, n + 2) = l.codici[0];
        s.catalogo_amca(g, v, static_cast<int>(i)) = l.codici[i];
    }
    if (l.ultimo) s.record_dat_serie = *l.ultimo;
    return true;
}

bool serie(Stato& s, const QString& nome_file, int g, int v) {
    std::vector<char> byte;
    return applica_serie(s, nome_file, g, v, leggi_serie(s.cartella_archivi, nome_file, byte));
}

// Reads the archives of every series, on a few threads at once: the 300
// files are read side by side, each thread with its own buffer.
std::vector<LetturaSerie> leggi_tutte(const QString& cartella, const std::vector<QString>& nomi) {
    std::vector<LetturaSerie> letture(nomi.size());
    std::atomic<std::size_t> prossima{0};
    const auto lavora = [&] {
        std::vector<char> byte;
        for (std::size_t i; (i = prossima.fetch_add(1)) < nomi.size();) letture[i] = leggi_serie(cartella, nomi[i], byte);
    };
    const std::size_t aiutanti =
        std::min<std::size_t>({nomi.size() / 8, 3, std::max(1u, std::thread::hardware_concurrency()) - 1});
    std::vector<std::thread> thread;
    for (std::size_t t = 0; t < aiutanti; ++t) thread.emplace_back(lavora);
    lavora();
    for (std::thread& t : thread) t.join();
    return letture;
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
    // A list of at most 150 names; a FIFO put in its place since the lookup
    // is refused on the open.
    const auto byte = leggi_file_trovato(QFile::decodeName(QByteArray::fromStdString(*lista)), 16 << 20);
    if (!byte) {
        mostra_errore_avvio(kErroreLettura, kOrigine, QStringLiteral("ORV_INI.INI cannot be read"));
        return false;
    }
    const QStringList voci = voci_testo_libero(da1252(*byte));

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
        // The series in catalogue order, up to the first one past the limit.
        struct Posto {
            int g, v;
            QString nome;
        };
        std::vector<Posto> posti;
        bool troppe = false;
        for (int g = 1; g <= s.n_gamme && !troppe; ++g) {
            const int serie_gamma = s.catalogo(g, -1, 0).toInt();
            for (int v = 1; v <= serie_gamma && !troppe; ++v) {
                troppe = posti.size() == static_cast<std::size_t>(MAX_SERIE);
                if (!troppe)
                    posti.push_back({g, v, s.catalogo(g, 0, 0).toString() + QLatin1Char('-') + s.catalogo(g, v, 0).toString()});
            }
        }
        std::vector<QString> archivi;
        for (const Posto& p : posti) archivi.push_back(p.nome + QStringLiteral(".PRD"));
        const std::vector<LetturaSerie> letture = leggi_tutte(s.cartella_archivi, archivi);
        // Applied in catalogue order, with the messages each file missing
        // gives, up to the one that ends start-up: as if read one by one.
        int i = 0;
        for (const Posto& p : posti) {
            ++i;
            s.lista_serie(i, 1) = p.nome;
            s.n_serie = static_cast<std::int16_t>(i);
            if (!applica_serie(s, archivi[static_cast<std::size_t>(i - 1)], p.g, p.v, letture[static_cast<std::size_t>(i - 1)]))
                return false;
        }
        if (troppe)
            throw ErroreCatalogo{kFuoriLimiti, QStringLiteral("The catalogue holds more than %1 series").arg(MAX_SERIE)};
        s.n_serie = static_cast<std::int16_t>(i);
    } catch (const ErroreCatalogo& e) {
        mostra_errore_avvio(e.numero, kOrigine, e.descrizione);
        return false;
    }
    return true;
}

bool carica_serie(Stato& s, const QString& nome_file, int g, int v) {
    try {
        return serie(s, nome_file, g, v);
    } catch (const ErroreCatalogo& e) {
        mostra_errore_avvio(e.numero, kOrigine, e.descrizione);
        return false;
    }
}

}  // namespace soffil
