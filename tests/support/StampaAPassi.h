// A print to a PDF file as the print dialog takes it, step by step: the
// chosen file checked and the temporary file made (FileStampa::crea), a
// data sheet page written into it by Qt's PDF writer through the real
// surface, the file checked (controlla) and put in place (sostituisci), with
// a moment between the steps for someone else to act.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "../print/PdfCheck.h"
#include "FileStampa.h"
#include "Stampa_scheda.h"
#include "SuperficieStampante.h"
#include "frm_printbox.h"

namespace fixture {

// The print dialog's fields, filled in.
inline soffil::CampiStampa campi() {
    soffil::CampiStampa c;
    c.etichette = {"Customer", "Project", "Reference"};
    c.dati = {"ACME Fans", "Tower B", "R-17"};
    c.titolo_note = "Notes";
    c.note = "Delivery within four weeks";
    return c;
}

// A data sheet page with a little of everything it prints.
inline soffil::PaginaStampa pagina_scheda() {
    soffil::PaginaScheda p;
    p.nome_sede = QStringLiteral("Orvesta Morsland S.p.A.");
    p.indirizzo_sede = QStringLiteral("Via delle Pale 1\r\n00000 Orvesano (XX) - Italy");
    p.nome_ventola = QStringLiteral("CBR 400 S");
    p.unita_e_uscita = QStringLiteral("Single Unit - Ducted Outlet");
    return [p](soffil::Superficie& s, const soffil::CampiStampa& c) { soffil::stampa_scheda(s, p, c); };
}

enum class Momento { dopo_la_creazione, dopo_la_scrittura, dopo_il_controllo };

inline const char* nome_momento(Momento m) {
    switch (m) {
    case Momento::dopo_la_creazione: return "after the temporary file was made";
    case Momento::dopo_la_scrittura: return "after the document was written";
    case Momento::dopo_il_controllo: return "after the document was checked";
    }
    return "";
}

struct EsitoPassi {
    bool sostituito = false;
    QString errore;  // why not, as FileStampa says it
};

// The print of the data sheet page to scelto; intanto runs at momento, given
// the print's file.
inline EsitoPassi stampa_a_passi(const QString& scelto, Momento momento,
                                 const std::function<void(const soffil::FileStampa&)>& intanto) {
    EsitoPassi e;
    soffil::FileStampa file(scelto);
    if (!file.crea()) {
        e.errore = file.errore();
        return e;
    }
    if (momento == Momento::dopo_la_creazione) intanto(file);
    {
        auto p = pdfcheck::stampante_pdf(file.percorso());
        soffil::SuperficieStampante sup(*p);
        pagina_scheda()(sup, campi());
        if (!sup.fine()) {
            e.errore = sup.errore();
            return e;
        }
    }
    if (momento == Momento::dopo_la_scrittura) intanto(file);
    if (!file.controlla()) {
        e.errore = file.errore();
        return e;
    }
    if (momento == Momento::dopo_il_controllo) intanto(file);
    e.sostituito = file.sostituisci();
    e.errore = file.errore();
    return e;
}

inline EsitoPassi stampa_a_passi(const QString& scelto, Momento momento, const std::function<void()>& intanto) {
    return stampa_a_passi(scelto, momento, [&](const soffil::FileStampa&) { intanto(); });
}

}  // namespace fixture
