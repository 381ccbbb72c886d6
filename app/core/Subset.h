// Product subsets: each subset file of Orvesta_it/subsets/ names a subset in
// several languages and lists the series it holds; the catalogue tree and the
// selection window show only those series while the subset is chosen.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace soffil {

struct Stato;

constexpr int MAX_SUBSET = 10;
constexpr int SUBSET_TUTTI = 10;  // subset_corrente: all fans

class Subset {
public:
    // Reads pathname/filename. False when the file cannot be read; lines that
    // name too few fields are skipped and listed in *problema ("line 3, ...").
    bool load_series_from_file(const QString& pathname, const QString& filename, QString* problema = nullptr);

    // Keys compare without regard to letter case.
    bool exists_gamma(const QString& s) const;
    bool exists(const QString& s) const;
    // The name in that language, else the English one, else the file name.
    QString get_name(const QString& lang) const;

private:
    QHash<QString, QString> nomi_;  // folded language code -> name as written
    QSet<QString> serie_;           // folded series names
    QSet<QString> gamme_;           // folded range codes
    QString nome_default_;
};

// The language code of a subset file for lingua: DE, EN, ES, FR, IT, CS.
QString sigla_lingua(int lingua);

// Sorts entries 0 .. n - 1 ascending by character codes (capitals first).
void ordina_nomi(QStringList& nomi, int n);

// Loads the first ten files of Orvesta_it/subsets/ (folder names found
// ignoring letter case) below cartella_corrente, the current folder when none
// is given, into s.subsets in name order. A file that cannot be read, or that
// holds damaged lines, is reported; an unreadable one is left out.
void carica_subset(Stato& s);
void carica_subset(Stato& s, const QString& cartella_corrente);

// The subset in force: subset_corrente 0..9 naming a loaded subset.
const Subset* subset_attivo(const Stato& s);

}  // namespace soffil
