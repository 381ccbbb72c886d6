/*
 * Loads libOrvesta.so with dlopen on the first need and keeps each routine's address in simboli_
 * under its name, in the one instance that istanza gives. carica tries the folder set by
 * impostaCartella, or else the application's folder, then the bare name through the dynamic
 * loader's search. scarica empties the cache and closes the library, so the next simbolo loads it
 * again and may report again.
 */
#include "Libreria.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Servizi.h"

namespace soffil {

namespace {
constexpr const char* kFile = "libOrvesta.so";
constexpr const char* kTitle = "FATAL ERROR";
}  // namespace

Libreria& Libreria::istanza() {
    static Libreria libreria;
    return libreria;
}

void Libreria::impostaCartella(const QString& cartella) { cartella_ = cartella; }

bool Libreria::carica() {
    // A loaded library is never opened a second time.
    if (handle_) return true;
    QString folder = cartella_;
    // Without a QCoreApplication and with no folder set, only the loader's search is tried.
    if (folder.isEmpty() && QCoreApplication::instance()) folder = QCoreApplication::applicationDirPath();
    if (!folder.isEmpty()) {
        const QString path = QDir(folder).filePath(kFile);
        if (QFileInfo::exists(path)) handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    // A name without a slash goes through the loader's search path. RTLD_NOW resolves every symbol
    // at load, so a missing dependency fails here and not at a later call.
    if (!handle_) handle_ = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    // segnalata_ keeps the message to one per load; later failures return false silently until
    // scarica.
    if (!handle_ && !segnalata_) {
        segnalata_ = true;
        // dlerror reports the last dlopen that failed, the one by bare name.
        const char* why = dlerror();
        servizi().messaggio(QStringLiteral("The calculation library %1 could not be loaded.\n%2")
                                .arg(QString::fromLatin1(kFile), why ? QString::fromLocal8Bit(why) : QString()),
                            QString::fromLatin1(kTitle), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
    }
    return handle_ != nullptr;
}

void* Libreria::simbolo(const char* nome) {
    // Cached addresses are returned without touching the library.
    if (const auto it = simboli_.find(nome); it != simboli_.end()) return it->second;
    if (!carica()) return nullptr;
    void* address = dlsym(handle_, nome);
    if (!address) {
        servizi().messaggio(QStringLiteral("The routine %1 is missing from the calculation library %2.")
                                .arg(QString::fromLatin1(nome), QString::fromLatin1(kFile)),
                            QString::fromLatin1(kTitle), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
        return nullptr;  // asked again next time, reported again
    }
    // Only addresses that were found are cached.
    simboli_[nome] = address;
    return address;
}

void Libreria::scarica() {
    // The cache is emptied before dlclose, so no address outlives the library it came from.
    simboli_.clear();
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    segnalata_ = false;
}

}  // namespace soffil
