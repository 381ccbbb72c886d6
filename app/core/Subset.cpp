#include "Subset.h"

#include <QDir>
#include <algorithm>

#include "Global.h"
#include "LetturaFile.h"
#include "Servizi.h"
#include "Testo1252.h"

namespace soffil {
namespace {

QString piega(const QString& chiave) { return chiave.toUpper(); }

// Subset files beyond a sane size are damaged, not read whole.
constexpr qint64 kMassimoFile = 1 << 20;

}  // namespace

bool Subset::load_series_from_file(const QString& pathname, const QString& filename, QString* problema) {
    nome_default_ = filename;
    // Only a regular file inside the subsets folder is read: a FIFO there
    // would block the start, a link out of the folder is no subset.
    const std::optional<QByteArray> byte = leggi_file(pathname, filename, kMassimoFile);
    if (!byte) {
        if (problema) *problema = QStringLiteral("the file cannot be read");
        return false;
    }
    const QString testo = da1252(*byte);

    QStringList scartate;
    const QStringList righe = testo.split(QLatin1Char('\n'));
    for (qsizetype r = 0; r < righe.size(); ++r) {
        QString riga = righe[r];
        if (riga.endsWith(QLatin1Char('\r'))) riga.chop(1);
        const QStringList campi = riga.split(QLatin1Char(';'));
        const QString tag = campi[0].toUpper();
        if (tag == QLatin1String("L")) {
            if (campi.size() < 3) {
                scartate << QString::number(r + 1);
                continue;
            }
            const QString chiave = piega(senzaBlanchi(campi[1]));
            if (nomi_.contains(chiave)) continue;  // the first name of a language holds
            nomi_.insert(chiave, campi[2]);
            if (campi[1].toUpper() == QLatin1String("EN")) nome_default_ = senzaBlanchi(campi[2]);
        } else if (tag == QLatin1String("S")) {
            if (campi.size() < 2 || campi[1].isEmpty()) {
                scartate << QString::number(r + 1);
                continue;
            }
            serie_.insert(piega(campi[1]));
            const qsizetype trattino = campi[1].indexOf(QLatin1Char('-'));
            gamme_.insert(piega(trattino < 0 ? campi[1] : campi[1].left(trattino)));
        }
    }
    if (problema) {
        problema->clear();
        if (!scartate.isEmpty())
            *problema = (scartate.size() == 1 ? QStringLiteral("line %1 is damaged and was skipped")
                                              : QStringLiteral("lines %1 are damaged and were skipped"))
                            .arg(scartate.join(QStringLiteral(", ")));
    }
    return true;
}

bool Subset::exists_gamma(const QString& s) const { return gamme_.contains(piega(s)); }

bool Subset::exists(const QString& s) const { return serie_.contains(piega(s)); }

QString Subset::get_name(const QString& lang) const {
    const auto it = nomi_.constFind(piega(lang));
    return it == nomi_.constEnd() ? nome_default_ : it.value();
}

QString sigla_lingua(int lingua) {
    switch (lingua) {
    case 1: return QStringLiteral("DE");
    case 3: return QStringLiteral("ES");
    case 4: return QStringLiteral("FR");
    case 5: return QStringLiteral("IT");
    case 6: return QStringLiteral("CS");
    default: return QStringLiteral("EN");
    }
}

void ordina_nomi(QStringList& a, int n) {
    for (int i = n - 1; i >= 1; --i) {
        int m = i;
        for (int j = 0; j <= i; ++j)
            if (QString::compare(a[j], a[m], Qt::CaseSensitive) > 0) m = j;
        if (m < i) a.swapItemsAt(m, i);
    }
}

void carica_subset(Stato& s) { carica_subset(s, QDir::currentPath()); }

void carica_subset(Stato& s, const QString& cartella_corrente) {
    const QString archivio = cartella_archivio(cartella_corrente);
    const QString cartella = archivio.isEmpty() ? QString() : cartella_sotto(archivio, QStringLiteral("subsets"));
    if (cartella.isEmpty()) {
        s.n_subset = 0;
        return;
    }
    // The listing's own order depends on the file system: the whole listing
    // comes sorted, so the same ten files are kept on every machine. Only
    // files a read accepts are listed: a FIFO, a device or a link that leaves
    // the folder is none of its subsets.
    QStringList nomi = file_della_cartella(cartella);
    if (nomi.size() > MAX_SUBSET) nomi = nomi.mid(0, MAX_SUBSET);
    ordina_nomi(nomi, static_cast<int>(nomi.size()));

    int n = 0;
    QStringList segnalazioni;
    for (const QString& nome : nomi) {
        auto subset = std::make_shared<Subset>();
        QString problema;
        const bool letto = subset->load_series_from_file(cartella, nome, &problema);
        if (!problema.isEmpty()) segnalazioni << nome + QStringLiteral(": ") + problema;
        if (!letto) continue;  // left out: an unreadable file names no series
        s.subsets[static_cast<std::size_t>(n++)] = std::move(subset);
    }
    s.n_subset = static_cast<std::int16_t>(n);
    if (!segnalazioni.isEmpty())
        servizi().messaggio(QStringLiteral("Damaged product subset files in %1:\n").arg(cartella) +
                                segnalazioni.join(QLatin1Char('\n')),
                            QStringLiteral("Product subsets"), Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

const Subset* subset_attivo(const Stato& s) {
    if (s.n_subset < 1 || s.subset_corrente < 0 || s.subset_corrente > 9 || s.subset_corrente >= s.n_subset)
        return nullptr;
    return s.subsets[static_cast<std::size_t>(s.subset_corrente)].get();
}

}  // namespace soffil
