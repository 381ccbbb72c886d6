// Every top-level window of the program's list of windows besides its main
// window and the main window's child windows, each made afresh on the shared
// state (which holds a chosen fan and its curves) as its command makes it, for
// the tests that open them all one after the other. The windows of the data
// sheet open over one data sheet of that fan; the others over no window.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ElencoFinestre.h"
#include "Global.h"
#include "Registrazione.h"
#include "frmSoffil.h"

namespace fixture {

struct FinestraProgramma {
    std::string nome;
    std::function<QWidget*()> crea;
};

inline std::vector<FinestraProgramma> finestre_programma(soffil::Stato& st) {
    soffil::registra_finestre_scheda();
    // The data sheet the windows of its commands open over, kept as long as
    // the list is.
    std::shared_ptr<soffil::frmSoffil> scheda;
    std::vector<FinestraProgramma> finestre;
    for (const soffil::FinestraElencata& f : soffil::finestre_elencate()) {
        if (f.figlia) continue;
        const bool della_scheda = f.sopra == QStringLiteral("frmSoffil");
        if (della_scheda && !scheda) scheda = std::make_shared<soffil::frmSoffil>(st);
        auto crea = [&st, apri = f.apri, sotto = della_scheda ? scheda : nullptr] { return apri(st, sotto.get()); };
        // A window its command would not open here (no licence text) is left out.
        if (!std::unique_ptr<QWidget>(crea())) continue;
        std::string nome = f.nome.toStdString();
        for (const FinestraProgramma& g : finestre)
            if (g.nome == nome) nome += " over " + f.sopra.toStdString();
        finestre.push_back({nome, crea});
    }
    return finestre;
}

}  // namespace fixture
