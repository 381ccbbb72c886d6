// The services of the running program for what the user meets: every message
// box, modal dialog and file question shown and run as the program runs it
// (so a test meets Qt's own dialogs as the user does, from within their
// loops); what would leave the test (the clipboard, programs started, the
// warning sound) recorded as the scripted services record it.
#pragma once

#include "Servizi.h"
#include "ServiziDesktop.h"

namespace fixture {

class ServiziComeUtente : public soffil::ServiziRegistrati {
public:
    Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona icona) override {
        messaggi.append({testo, titolo, pulsanti});
        return desktop_.messaggio(testo, titolo, pulsanti, icona);
    }
    int eseguiModale(QDialog* dialogo) override {
        ++dialoghiModali;
        return desktop_.eseguiModale(dialogo);
    }
    QString fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) override {
        fileProposti.append(proposta);
        return desktop_.fileDaSalvare(titolo, proposta, filtro);
    }
    // Every copy to the clipboard, text or not.
    int copie = 0;
    void copiaTesto(const QString& testo) override {
        ++copie;
        ServiziRegistrati::copiaTesto(testo);
    }
    void copiaDati(QMimeData* dati) override {
        ++copie;
        ServiziRegistrati::copiaDati(dati);
    }

private:
    soffil::ServiziDesktop desktop_;
};

}  // namespace fixture
