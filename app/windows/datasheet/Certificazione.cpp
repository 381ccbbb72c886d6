/*
 * Maps a certification code and whether the fan is ducted to a pair of numbers for the data sheet,
 * the info page and the graph, gives each code its series seal, and loads a range's certification
 * statement from the archive folder. The statement is looked up in the current language, read from
 * code page 1252, and returned with every line trimmed and ended by CR LF.
 */
#include "Certificazione.h"

#include <QFile>
#include <QStringList>
#include <cmath>

#include "Global.h"
#include "Testo1252.h"
#include "LetturaFile.h"
#include "platform/ConfinedFolder.h"

namespace soffil {
namespace {

// Only codes 1 through 5 are defined.
bool definito(int codice) { return codice >= 1 && codice <= 5; }

}  // namespace

Certificazione certificazione_scheda(std::int16_t codice, bool canalizzata) {
    // A fan that is not ducted adds 1 to the second number: code 3 gives {1, 69} ducted and {1,
    // 70} not ducted.
    const int c = canalizzata ? 0 : 1;
    switch (codice) {
    case 5:
    case 4: return {3, 65 + c};
    case 3: return {1, 69 + c};
    case 2: return {1, 47 + c};
    // Code 1 and any code above 5 land here and give {0, 39 + c}; zero and negative codes give an
    // empty value.
    default: return codice >= 1 ? Certificazione{0, 39 + c} : Certificazione{};
    }
}

Certificazione certificazione_info(std::int16_t codice, bool canalizzata) {
    const int c = canalizzata ? 0 : 1;
    switch (codice) {
    case 5: return {3, 67 + c};
    case 4: return {3, 63 + c};
    case 3: return {1, 53 + c};
    case 2: return {1, 49 + c};
    default: return codice >= 1 ? Certificazione{0, 41 + c} : Certificazione{};
    }
}

// The code is compared exactly, so any other value, including a fraction, gives an empty value.
Certificazione certificazione_grafico(double codice) {
    if (codice == 5) return {3, 11};
    if (codice == 4) return {3, 10};
    if (codice == 3) return {1, 9};
    if (codice == 2) return {1, 8};
    if (codice == 1) return {0, 5};
    return {};
}

// The sign is dropped: -4 gives 3; 0 or 6 gives -1.
int sigillo_serie(std::int16_t codice) {
    const int c = std::abs(static_cast<int>(codice));
    if (!definito(c)) return -1;
    return c == 1 ? 0 : c <= 3 ? 1 : 3;
}

QString testo_certificazione(const Stato& s, int g) {
    if (g < s.catalogo.basso(0) || g > s.catalogo.alto(0)) return QString::fromLatin1(kFileCertificazioneMancante);
    const QString gamma = s.catalogo(g, 0, 0).toString().trimmed();
    const platform::ConfinedFolder cartella(QFile::encodeName(s.cartella_archivi).toStdString());
    const auto nome_file = [&](const QString& lingua) {
        return QFile::encodeName(gamma + QStringLiteral("_C_") + lingua + QStringLiteral(".txt")).toStdString();
    };
    // A language outside 1 to 6 is read as 2.
    const int lingua = s.lingua >= 1 && s.lingua <= 6 ? s.lingua : 2;
    auto percorso = cartella.find(nome_file(s.testi.codici_lingua[lingua]));
    // Only language 6 falls back to the ENU file, and only when the custom language is present.
    if (!percorso && s.lingua_custom_presente && lingua == 6)
        percorso = cartella.find(nome_file(QStringLiteral("ENU")));
    if (!percorso) return QString::fromLatin1(kFileCertificazioneMancante);
    // A statement is a page of text; a FIFO, a device or a link out of the
    // folder in its place is no statement.
    const auto byte = leggi_file_trovato(QFile::decodeName(QByteArray::fromStdString(*percorso)), 1 << 20);
    if (!byte) return QString::fromLatin1(kFileCertificazioneMancante);
    // Lines end at CR LF, CR or LF; each is shown trimmed.
    QString testo = da1252(*byte);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList righe = testo.split(QLatin1Char('\n'));
    // A final line break adds no empty line: "a\nb\n" gives "a\r\nb\r\n".
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    QString risultato;
    for (const QString& riga : righe) risultato += riga.trimmed() + QStringLiteral("\r\n");
    return risultato;
}

}  // namespace soffil
