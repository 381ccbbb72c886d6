/*
 * Swaps Qt's own translator for the one of the chosen language. At most one is installed at a
 * time: it is kept in a static so that the next call can remove it before loading another.
 */
#include "TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <memory>

namespace soffil {

bool carica_traduzioni_qt(int lingua) {
    static std::unique_ptr<QTranslator> attuale;
    // The old translator is removed first, so a failed load or a switch to English leaves Qt on
    // its built-in English texts.
    if (attuale) {
        QCoreApplication::removeTranslator(attuale.get());
        attuale.reset();
    }
    const char* sigla = nullptr;
    switch (lingua) {
    case 1: sigla = "de"; break;
    case 3: sigla = "es"; break;
    case 4: sigla = "fr"; break;
    case 5: sigla = "it"; break;
    default: return true;  // Qt speaks English
    }
    auto traduttore = std::make_unique<QTranslator>();
    // qt_<sigla> gathers the translations of every Qt module installed.
    if (!traduttore->load(QStringLiteral("qt_") + QLatin1String(sigla),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(traduttore.get());
    attuale = std::move(traduttore);
    return true;
}

}  // namespace soffil
