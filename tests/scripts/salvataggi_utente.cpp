// A run of the user's own program that saves its settings, for the tests of
// the checks of the account's turn folders and of the program folder: the
// saves of the program's core, with the user's account (his runtime
// folders, his home) where the test says, so that its turns come and go in
// folders that stand for his.
//   salvataggi_utente <program folder> <runtime folders> <home> <how>
// how: a number of saves; "finche": saves until standard input ends, then
// says how many; "a-meta": one save that stops in its turn (its lock files
// held), says "turno" on standard output and ends it once standard input
// ends; "a-comando": starts as the program does (a killed save's file goes)
// and, as a user changes the language, saves at each line of standard input
// and says "salvato", until it ends. Each save changes the language, so
// each writes and, but for the first that makes the file, takes its turn.
// Those but "a-comando" make their first save at once.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QString>

#include "Global.h"
#include "Impostazioni.h"
#include "Testi.h"

namespace {

std::string g_casa;

std::string casa(uid_t) { return g_casa; }

// Whether standard input has ended (it is only ever closed).
bool finito() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char c;
    return ::read(STDIN_FILENO, &c, 1) <= 0;
}

void aspetta_la_fine() {
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
}

// The write of a save in its turn: it stops there until told.
ssize_t scrivi_a_meta(int fd, const void* dati, size_t n) {
    static bool fermato = false;
    if (!fermato) {
        fermato = true;
        std::fputs("turno\n", stdout);
        std::fflush(stdout);
        aspetta_la_fine();
    }
    return ::write(fd, dati, n);
}

bool salva(soffil::Stato& s) {
    s.lingua = static_cast<std::int16_t>(s.lingua == 1 ? 2 : 1);
    QString errore;
    if (!soffil::salva_default(s, &errore)) {
        std::fprintf(stderr, "the save failed: %s\n", errore.toLocal8Bit().constData());
        return false;
    }
    if (!s.impostazioni_senza_turni.isEmpty()) {
        std::fprintf(stderr, "the save took no turn with every run: %s\n",
                     s.impostazioni_senza_turni.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <program folder> <runtime folders> <home> <saves>|finche|a-meta|a-comando\n",
                     argv[0]);
        return 2;
    }
    soffil::dettaglio::radice_sessioni = argv[2];
    g_casa = argv[3];
    soffil::dettaglio::casa_utente = casa;
    const std::string come = argv[4];

    auto s = std::make_unique<soffil::Stato>();
    s->cartella_programma = QString::fromLocal8Bit(argv[1]);
    soffil::leggi_default(*s);
    soffil::carica_testi(2, QString(), s->testi);
    if (come == "a-comando") {
        soffil::rimuovi_salvataggi_interrotti(*s);
        char riga[64];
        while (std::fgets(riga, sizeof riga, stdin)) {
            if (!salva(*s)) return 1;
            std::fputs("salvato\n", stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    // A first save makes the file and takes no turn.
    if (!salva(*s)) return 1;
    if (come == "a-meta") {
        soffil::dettaglio::scrivi_file = scrivi_a_meta;
        return salva(*s) ? 0 : 1;
    }
    if (come == "finche") {
        long fatti = 0;
        while (!finito()) {
            if (!salva(*s)) return 1;
            ++fatti;
        }
        std::printf("%ld\n", fatti);
        return 0;
    }
    for (long n = std::strtol(come.c_str(), nullptr, 10); n > 0; --n)
        if (!salva(*s)) return 1;
    return 0;
}
