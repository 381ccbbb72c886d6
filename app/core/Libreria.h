// libOrvesta.so, bound by name at the first call of each routine: from the
// program's folder first, then the system's library search. A missing
// library or routine is reported once and the call fails; nothing crashes.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>

#include "orvesta.h"

namespace soffil {

class Libreria {
public:
    static Libreria& istanza();

    // The folder searched before the system search (the program's folder).
    void impostaCartella(const QString& cartella);
    // The routine of that name, or nullptr after a message when it is missing.
    void* simbolo(const char* nome);

    template <typename F>
    F* routine(const char* nome, F* /*tipo*/ = nullptr) {
        return reinterpret_cast<F*>(simbolo(nome));
    }

    // Forgets the loaded library (tests).
    void scarica();

private:
    Libreria() = default;
    bool carica();

    QString cartella_;
    void* handle_ = nullptr;
    bool segnalata_ = false;  // the missing library was reported already
    std::map<std::string, void*> simboli_;
};

// Binds an export by its name with the type declared in orvesta.h:
//   if (auto f = ORV_ROUTINE(GET_ARC_VERSION)) f(&lingua, testo);
#define ORV_ROUTINE(nome) (::soffil::Libreria::istanza().routine<decltype(::nome)>(#nome))

}  // namespace soffil
