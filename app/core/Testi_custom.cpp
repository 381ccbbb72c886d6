// The custom language: 401 labels of orv_lang.ini, known only by position.
#include "Testi.h"

#include <unistd.h>

#include "platform/ConfinedFolder.h"
#include "platform/RegularFile.h"
#include "platform/Win1252.h"

#include <QFile>

namespace soffil {
namespace {

// The name `percorso_lingua_custom` looks for inside the program folder; `carica_testi_custom`
// opens the path it finds.
constexpr char kNomeFile[] = "orv_lang.ini";

// One run of consecutive indices, from `primo` to `ultimo` inclusive, of one table;
// `ordine_etichette_custom` expands it into ultimo - primo + 1 labels, so {testi_messaggi, 1, 6}
// gives six labels, 1 to 6. Negative indices are passed to `voce` as they stand.
struct Segmento {
    TabellaId tabella;
    int primo;
    int ultimo;
    // Labels of this run go through `decodifica_escape` after being read and converted.
    bool escape = false;
};

// The labels in file order; a single entry out of sequence is its own segment.
constexpr Segmento kSegmenti[] = {
    {TabellaId::titolo_avviso, 0, 0},
    {TabellaId::testo_fuori_limiti, 0, 0},
    {TabellaId::testi_messaggi, 1, 6},
    {TabellaId::testi_messaggi, 7, 9, true},
    {TabellaId::testi_errori_dll, 1, 4},
    {TabellaId::testi_errori_dll, 5, 5, true},
    {TabellaId::titoli_errori_dll, 1, 5},
    {TabellaId::testi_menu, 0, 3},
    {TabellaId::testi_menu, 10, 13},
    {TabellaId::testi_menu, 20, 25},
    {TabellaId::testi_menu, 30, 31},
    {TabellaId::testi_menu, 33, 39},
    {TabellaId::testi_unita, 0, 0},
    {TabellaId::testi_unita, 2, 2},
    {TabellaId::testi_unita, 1, 1},
    {TabellaId::testi_unita, 3, 3},
    {TabellaId::testi_utente, -1, 9},
    {TabellaId::titolo_catalogo, 0, 0},
    {TabellaId::testi_catalogo, -1, -1},
    {TabellaId::testi_catalogo, 1, 12},
    {TabellaId::testi_catalogo, 15, 17},
    {TabellaId::testi_dati_standard, 0, 11},
    {TabellaId::testi_conferma, -1, 10},
    {TabellaId::testi_selezione, -3, 28},
    {TabellaId::testi_selezione, 30, 38},
    {TabellaId::testi_scheda, -1, 40},
    {TabellaId::testi_scheda, 41, 42, true},
    {TabellaId::testi_scheda, 43, 52},
    {TabellaId::testi_scheda, 53, 54, true},
    {TabellaId::testi_scheda, 55, 60},
    {TabellaId::testi_trasmissione, -5, 7},
    {TabellaId::testi_cinghie, -4, 28},
    {TabellaId::testi_custom, -2, 10},
    {TabellaId::testi_curve, -2, 9},
    {TabellaId::testi_curve, 14, 14},
    {TabellaId::testi_curve, 10, 13, true},
    {TabellaId::testi_curve, 15, 16, true},
    {TabellaId::testi_diagramma, 0, 28},
    {TabellaId::testi_disegno, -1, 4},
    {TabellaId::testi_ordine, -2, 17},
    {TabellaId::testi_ordine, 19, 24},
    {TabellaId::testi_errori_cinghie, 200, 206},
    {TabellaId::testi_errori_cinghie, 210, 223},
    {TabellaId::testi_grafico, -2, 9},
    {TabellaId::testi_opzioni_stampa, -1, 7},
    {TabellaId::testi_stampa, 0, 11},
    {TabellaId::testi_subset, 0, 0},
    {TabellaId::testi_subset, 2, 2},
    {TabellaId::testi_subset, 1, 1},
    {TabellaId::testi_subset, 3, 4},
};

// Reads the file the way labels are written: fields that end at a comma or a
// line end, optionally in double quotes, and whole lines.
class LettoreEtichette {
public:
    // `fine_file` only when the file was already at its end with no device error before the read
    // began; `errore` for any device error, including one found at the end.
    enum class Esito { letto, fine_file, errore };

    // The reader keeps a reference and uses the file's own position, so the `QFile` must stay open
    // and alive while the reader is used.
    explicit LettoreEtichette(QFile& file) : file_(file) {}

    // A field: blanks around an unquoted field are dropped; a quoted field
    // keeps everything up to its closing quote (or its line end when the quote
    // is never closed) and whatever follows the quote up to the delimiter is
    // dropped.
    Esito campo(QByteArray& testo) {
        // Example: the line `  "Ab,c" x,de` gives the field `Ab,c`, with ` x` dropped and the
        // comma consumed, and then `de`. Two commas in a row give an empty field that still counts
        // as read.
        testo.clear();
        if (fine()) return esito_fine();
        char c = 0;
        while (guarda(c) && (c == ' ' || c == '\t')) prendi();
        if (guarda(c) && c == '"') {
            prendi();
            while (guarda(c) && c != '"' && c != '\r' && c != '\n') testo += prendi();
            // An unclosed quote ends at the line end, so the line break still acts as the
            // delimiter and is not taken into the text.
            if (guarda(c) && c == '"') prendi();
            while (guarda(c) && c != ',' && c != '\r' && c != '\n') prendi();
        } else {
            while (guarda(c) && c != ',' && c != '\r' && c != '\n') testo += prendi();
            while (testo.endsWith(' ') || testo.endsWith('\t')) testo.chop(1);
        }
        // Exactly one delimiter is consumed, so an empty line between two fields reads as one
        // empty field.
        consuma_delimitatore();
        // Text read before an error is returned too, but the caller treats `errore` as a failure
        // of the whole file.
        return errore_ ? Esito::errore : Esito::letto;
    }

    // The rest of the current line, as it stands.
    Esito riga(QByteArray& testo) {
        // Commas are kept here, unlike in `campo`; the line end is consumed so the next read
        // starts on the following line.
        testo.clear();
        if (fine()) return esito_fine();
        char c = 0;
        while (guarda(c) && c != '\r' && c != '\n') testo += prendi();
        consuma_delimitatore();
        return errore_ ? Esito::errore : Esito::letto;
    }

    // Skips a UTF-8 byte-order mark at the start; true when there was one.
    bool salta_bom() {
        // `peek` leaves the position unchanged, so a file without the mark, or shorter than three
        // bytes, is read from its first byte.
        if (file_.peek(3) != QByteArray("\xEF\xBB\xBF", 3)) return false;
        file_.read(3);
        return true;
    }

private:
    bool fine() const { return file_.atEnd(); }
    Esito esito_fine() const {
        return file_.error() == QFileDevice::NoError ? Esito::fine_file : Esito::errore;
    }

    // Looks at the next byte without consuming it. Once `errore_` is set every later call is
    // false, so every reading loop stops and the read reports `errore`.
    bool guarda(char& c) {
        if (errore_) return false;
        if (file_.peek(&c, 1) == 1) return true;
        if (file_.error() != QFileDevice::NoError) errore_ = true;
        return false;
    }

    // Called only after `guarda` saw a byte; a failed read sets `errore_` only when the device
    // reports an error.
    char prendi() {
        char c = 0;
        if (!file_.getChar(&c)) errore_ = file_.error() != QFileDevice::NoError;
        return c;
    }

    // CR LF counts as one delimiter, and a lone CR also ends a line; at the end of the file
    // nothing is consumed.
    void consuma_delimitatore() {
        char c = 0;
        if (!guarda(c)) return;
        if (c == ',' || c == '\n') {
            prendi();
        } else if (c == '\r') {
            prendi();
            if (guarda(c) && c == '\n') prendi();
        }
    }

    QFile& file_;
    // Never reset: one device error makes every later read of this reader fail.
    bool errore_ = false;
};

// Builds the failure that `messaggio` formats as "Error # <numero> was generated by <sorgente>", a
// CR, then the description; the numbers used are 53, 75 and 57.
EsitoLinguaCustom errore_file(int numero, const char* descrizione) {
    EsitoLinguaCustom esito;
    esito.stato = EsitoLinguaCustom::Stato::errore_file;
    esito.numero_errore = numero;
    esito.sorgente = QStringLiteral("Soffil");
    esito.descrizione = QString::fromLatin1(descrizione);
    return esito;
}

}  // namespace

// Built once, at the first call, and shared afterwards; an entry's position in the vector is its
// position in the file, which `carica_testi_custom` relies on when storing.
const std::vector<EtichettaCustom>& ordine_etichette_custom() {
    static const std::vector<EtichettaCustom> ordine = [] {
        std::vector<EtichettaCustom> v;
        for (const Segmento& s : kSegmenti)
            for (int i = s.primo; i <= s.ultimo; ++i) v.push_back({s.tabella, i, s.escape, false});
        // Entry 1 comes from the segment {testo_fuori_limiti, 0, 0}; it is read as a whole line,
        // so commas inside that text are kept.
        v[1].riga_intera = true;
        return v;
    }();
    return ordine;
}

QString EsitoLinguaCustom::messaggio() const {
    switch (stato) {
    case Stato::caricato: return {};
    case Stato::fine_file:
        return QStringLiteral("END OF FILE: in the orv_lang.ini file there are les labels than required");
    case Stato::errore_file:
        return QStringLiteral("Error # ") + QString::number(numero_errore) + QStringLiteral(" was generated by ") +
               sorgente + QLatin1Char('\r') + descrizione;
    }
    return {};
}

// The folder name is converted to the local 8-bit form for `ConfinedFolder`, and the found path is
// converted back; nullopt when the file is not found.
std::optional<QString> percorso_lingua_custom(const QString& cartella_programma) {
    const platform::ConfinedFolder cartella(QFile::encodeName(cartella_programma).toStdString());
    const std::optional<std::string> percorso = cartella.find(kNomeFile);
    if (!percorso) return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(*percorso));
}

EsitoLinguaCustom carica_testi_custom(const QString& cartella_programma, Testi& testi) {
    const std::optional<QString> percorso = percorso_lingua_custom(cartella_programma);
    if (!percorso) return errore_file(53, "File not found");
    // Only a regular file: a FIFO put in its place would block the start.
    const int fd = platform::openRegularFile(QFile::encodeName(*percorso).toStdString());
    // A negative descriptor, whatever the cause, is reported as an access error (75).
    if (fd < 0) return errore_file(75, "Path/File access error");
    QFile file;
    // With `AutoCloseHandle` the `QFile` closes `fd` once it has opened it; when opening fails,
    // `fd` is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return errore_file(75, "Path/File access error");
    }

    LettoreEtichette lettore(file);
    // The mark decides the encoding of every label: UTF-8 with it, otherwise Windows-1252
    // converted through UTF-8.
    const bool utf8 = lettore.salta_bom();
    const std::vector<EtichettaCustom>& ordine = ordine_etichette_custom();

    // Everything is read before anything is stored, so a damaged file leaves
    // the tables as they were.
    std::vector<QString> etichette;
    etichette.reserve(ordine.size());
    QByteArray byte;
    for (const EtichettaCustom& e : ordine) {
        const auto esito = e.riga_intera ? lettore.riga(byte) : lettore.campo(byte);
        // An I/O error drops everything read so far, leaving the tables unchanged.
        if (esito == LettoreEtichette::Esito::errore) return errore_file(57, "Device I/O error");
        // Too few labels: `etichette_lette` says how many were read, and no table is changed.
        if (esito == LettoreEtichette::Esito::fine_file) {
            EsitoLinguaCustom corto;
            corto.stato = EsitoLinguaCustom::Stato::fine_file;
            corto.etichette_lette = static_cast<int>(etichette.size());
            return corto;
        }
        QString testo = utf8 ? QString::fromUtf8(byte)
                             : QString::fromStdString(platform::win1252ToUtf8(byte.toStdString()));
        etichette.push_back(e.escape ? decodifica_escape(testo) : testo);
    }

    for (std::size_t i = 0; i < ordine.size(); ++i) {
        // Where `voce` gives no slot for a table and index, that label is read but not stored.
        if (QString* dove = voce(testi, ordine[i].tabella, ordine[i].indice)) *dove = etichette[i];
    }
    EsitoLinguaCustom esito;
    esito.etichette_lette = static_cast<int>(etichette.size());
    return esito;
}

// Each `\n` becomes CR LF and each `\t` becomes a tab; any other backslash stays as it is, so
// "a\nb" becomes "a", CR LF, "b".
QString decodifica_escape(const QString& testo) {
    QString risultato = testo;
    risultato.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    risultato.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return risultato;
}

}  // namespace soffil
