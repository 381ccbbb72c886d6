// The texts the program reads from the archive folder for its panes and
// windows: range and series descriptions (<name>_<LNG>.txt) and the
// certification text of a range (<range>_C_<LNG>.txt), in every language and
// the custom one with its English fallback. The input gives the kind, the
// language, the range and version names as an archive would (any bytes: a
// name that would leave the folder must find nothing) and the file's
// content, written under the name the reader looks for, in either letter
// case. A text reads whole or not at all: a description has no CR LF left,
// a certification text is lines each trimmed and ended by CR LF.
#include <QFile>
#include <filesystem>

#include "Catalogo_albero.h"
#include "Certificazione.h"
#include "FuzzArchive.h"
#include "FuzzInput.h"
#include "Global.h"
#include "Testi.h"
#include "platform/ConfinedFolder.h"

using namespace soffil;

namespace {

[[noreturn]] void difetto(const char* cosa) {
    std::fprintf(stderr, "catalogue texts: %s\n", cosa);
    std::abort();
}

// A name as the archives give it: bytes read as Windows-1252.
QString nome(fuzz::Input& in) {
    const std::string b = in.bytes(in.between(0, 14));
    return QString::fromLatin1(b.data(), static_cast<qsizetype>(b.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto stato = [] {
        auto s = std::make_unique<Stato>();
        carica_testi(2, QStringLiteral("Soffil"), s->testi);
        return s;
    }();
    Stato& s = *stato;
    const auto cartella = fuzz::folder() / "Orvesta_it";
    s.cartella_archivi = QString::fromStdString(cartella.string());

    fuzz::Input in(data, size);
    const int tipo = in.byte() % 3;  // 0 range description, 1 series description, 2 certification text
    s.lingua = static_cast<std::int16_t>(in.between(0, 7));  // 0 and 7 are no language: English is read
    s.lingua_custom_presente = in.flag();
    const bool inglese = in.flag();  // the file in English only (the custom language's fallback)
    const bool maiuscolo = in.flag();
    const QString gamma = nome(in), versione = nome(in);
    s.catalogo(1, 0, 0) = gamma;
    s.catalogo(1, 1, 0) = versione;

    const int lingua = s.lingua >= 1 && s.lingua <= 6 ? s.lingua : 2;
    const QString codice = s.testi.codici_lingua[inglese ? 2 : lingua];
    const QString nome_serie = chiave_serie(s, 1, 1);
    QString file = tipo == 0   ? nome_gamma(s, 1) + QLatin1Char('_') + codice + QStringLiteral(".txt")
                   : tipo == 1 ? nome_serie + QLatin1Char('_') + codice + QStringLiteral(".txt")
                               : gamma.trimmed() + QStringLiteral("_C_") + codice + QStringLiteral(".txt");
    file = maiuscolo ? file.toUpper() : file.toLower();
    const std::string contenuto = in.bytes(in.left());
    const std::string nome_file = QFile::encodeName(file).toStdString();
    const bool scritto = platform::isSafeFileName(nome_file);
    if (scritto) fuzz::writeFile(nome_file, reinterpret_cast<const uint8_t*>(contenuto.data()), contenuto.size());

    if (tipo == 2) {
        const QString t = testo_certificazione(s, 1);
        if (t != QLatin1String(kFileCertificazioneMancante)) {
            if (!t.isEmpty() && !t.endsWith(QStringLiteral("\r\n"))) difetto("a certification line without its CR LF");
            QStringList righe = t.split(QStringLiteral("\r\n"));
            righe.removeLast();
            for (const QString& r : righe) {
                if (r.contains(QLatin1Char('\r')) || r.contains(QLatin1Char('\n'))) difetto("a line break inside a line");
                if (r != r.trimmed()) difetto("a certification line not trimmed");
            }
        }
    } else {
        const QString chiave = tipo == 0 ? nome_gamma(s, 1) : nome_serie;
        if (const auto percorso = file_descrizione(s, chiave)) {
            if (!percorso->startsWith(s.cartella_archivi + QLatin1Char('/')))
                difetto("a description found outside the archive folder");
            if (leggi_descrizione(*percorso).contains(QStringLiteral("\r\n"))) difetto("a CR LF left in a description");
        }
        file_immagine_serie(s, nome_serie);
    }
    if (scritto) std::filesystem::remove(cartella / nome_file);
    return 0;
}
