/*
 * Registers the data-sheet windows: the FinestreCollegate hooks let the main windows open the data
 * sheet, the catalogue drawing, the certification window and the catalogue chart. It then lists
 * each window with ElencoFinestre by its name and the name of the window it opens over. A factory
 * made by della_scheda receives the frmSoffil below it, and one made by del_catalogo ignores that
 * window. Factories return raw pointers, so a window made in a unique_ptr is released to the
 * caller.
 */
#include "Registrazione.h"

#include "ComandiCinghie.h"
#include "ElencoFinestre.h"
#include "FinestreCollegate.h"
#include "frmCertificazione.h"
#include "frmCustom.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmGrafico.h"
#include "frmSoffil.h"
#include "frmSoffil_info.h"
#include "frmTrasmiss.h"
#include "frmVcurves2.h"
#include "frm_printbox.h"

namespace soffil {
namespace {

// A window of the data sheet's commands, made over the data sheet sotto.
FinestraElencata della_scheda(const char* nome, std::function<QWidget*(Stato&, frmSoffil&)> apri) {
    return {QString::fromLatin1(nome), QStringLiteral("frmSoffil"), false,
            [apri = std::move(apri)](Stato& s, QWidget* sotto) -> QWidget* {
                // If sotto is null or is not a frmSoffil, the cast fails and no window is made.
                auto* scheda = qobject_cast<frmSoffil*>(sotto);
                return scheda ? apri(s, *scheda) : nullptr;
            }};
}

// A window of the catalogue's buttons, for the fan or series chosen there.
FinestraElencata del_catalogo(const char* nome, std::function<QWidget*(Stato&)> apri) {
    return {QString::fromLatin1(nome), QStringLiteral("frmExplore"), false,
            [apri = std::move(apri)](Stato& s, QWidget*) { return apri(s); }};
}

}  // namespace

void registra_finestre_scheda() {
    FinestreCollegate& finestre = finestre_collegate();
    finestre.scheda = apri_scheda;
    finestre.disegno_catalogo = [](Stato& s) { frmDisegno::apri_da_catalogo(s); };
    finestre.certificazione = [](Stato& s) { frmCertificazione::apri(s); };
    finestre.grafico_catalogo = [](Stato& s) { frmGrafico::apri(s); };

    // The data sheet of the selection's current result, and its windows.
    elenca_finestra({QStringLiteral("frmSoffil"), QStringLiteral("frmSelezione"), false,
                     [](Stato& s, QWidget*) { return new frmSoffil(s); }});
    elenca_finestra(della_scheda("frmDettRum", [](Stato&, frmSoffil& scheda) {
        auto* dettaglio = new frmDettRum(&scheda);
        // The detail window is filled from the data sheet's data before it is handed back.
        dettaglio->mostra(scheda.dati());
        return dettaglio;
    }));
    elenca_finestra(della_scheda("frmSoffil_info", [](Stato& s, frmSoffil& scheda) {
        // A nonzero Flag_inst becomes true, and the caption comes from entry 35 of testi_scheda.
        return new frmSoffil_info(s, scheda.Flag_inst != 0, s.testi.testi_scheda[35], &scheda);
    }));
    elenca_finestra(della_scheda("frmVcurves2", [](Stato&, frmSoffil& scheda) {
        return scheda.finestra_curve().release();
    }));
    elenca_finestra(della_scheda("frmDisegno", [](Stato& s, frmSoffil& scheda) {
        return frmDisegno::crea(s, false, &scheda).release();
    }));
    elenca_finestra(della_scheda("frmTrasmiss", [](Stato& s, frmSoffil& scheda) {
        // When the design fails, the factory returns nullptr and no window is made.
        return trasmissione_standard(s, scheda.ingresso_cinghie(), scheda.record(), scheda.windowTitle(), &scheda)
            .release();
    }));
    elenca_finestra(della_scheda("frmCustom", [](Stato& s, frmSoffil& scheda) {
        // As with Custom, making the dialog sets s.dati_custom_ok, but nothing here shows the
        // dialog or clears the flag afterwards.
        return motore_custom(s, scheda.ingresso_cinghie(), scheda.record(), &scheda).release();
    }));
    // Print; the page it would print is left out (Print then says there is
    // none to print).
    elenca_finestra(della_scheda("frm_printbox", [](Stato& s, frmSoffil& scheda) {
        return crea_stampa(3, {}, &scheda, s).release();
    }));
    // The catalogue windows read the fan or series chosen there from s, not from the window below
    // them.
    elenca_finestra(del_catalogo("frmCertificazione", [](Stato& s) { return new frmCertificazione(s); }));
    elenca_finestra(del_catalogo("frmDisegno", [](Stato& s) { return frmDisegno::crea(s, true).release(); }));
    elenca_finestra(del_catalogo("frmGrafico", [](Stato& s) { return new frmGrafico(s); }));
}

}  // namespace soffil
