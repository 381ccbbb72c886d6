/*
 * Keeps one list of window entries for the whole process, built on first use from the main area's
 * fixed entries and then extended or overridden through elenca_finestra. Each entry pairs a
 * window's name and the entry it opens from with a factory that makes the window. The entries
 * built by figlia do not construct their window: they run the main window's menu command and then
 * fetch what it brought up. The message entries build a message box from the state's texts and its
 * default path.
 */
#include "ElencoFinestre.h"

#include <QDir>
#include <QMdiArea>
#include <QMessageBox>

#include "CalcoliScheda.h"
#include "Filmato.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "ServiziDesktop.h"
#include "frmAbout.h"
#include "frmBrowser.h"
#include "frmConferma.h"
#include "frmExplore.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmSelezione.h"
#include "frmSplash.h"
#include "frmSubset.h"
#include "frmTesto.h"
#include "frmUnitsData.h"
#include "frmUserData.h"
#include "frm_griglia_about.h"
#include "frm_printbox.h"

namespace soffil {
namespace {

// qobject_cast gives null when sotto is not the main window.
MDIfrm* principale(QWidget* w) { return qobject_cast<MDIfrm*>(w); }

// A child window brought up by its command of the main window.
FinestraElencata figlia(const char* nome, void (MDIfrm::*comando)(), std::function<QWidget*(MDIfrm&)> finestra) {
    // The entry always opens from the main window and is marked as a child window. When sotto is
    // no main window, the factory returns null without running the command.
    return {QString::fromLatin1(nome), QStringLiteral("MDIfrm"), true,
            [comando, finestra](Stato&, QWidget* sotto) -> QWidget* {
                MDIfrm* m = principale(sotto);
                if (!m) return nullptr;
                (m->*comando)();
                return finestra(*m);
            }};
}

QList<FinestraElencata> finestre_principali() {
    // An empty string marks the entries of the start-up, which open over no window.
    const QString start_up;
    const QString main_window = QStringLiteral("MDIfrm");
    return {
        // The start-up's.
        {QStringLiteral("frmSplash"), start_up, false, [](Stato&, QWidget*) { return new frmSplash; }},
        {QStringLiteral("Filmato"), start_up, false, [](Stato&, QWidget*) { return new Filmato; }},
        {QStringLiteral("frmSubset"), start_up, false, [](Stato& s, QWidget*) { return new frmSubset(s); }},
        // The main window's commands.
        figlia("frmExplore", &MDIfrm::mnu_Catalogo_Click, [](MDIfrm& m) { return m.catalogo(); }),
        figlia("frmSelezione", &MDIfrm::mnu_Scelta_Click, [](MDIfrm& m) { return m.selezione(); }),
        figlia("frmOrdine", &MDIfrm::mnu_Ordine_Click, [](MDIfrm& m) { return m.ordine(); }),
        figlia("frmBrowser", &MDIfrm::mnu_WebInfo_Click, [](MDIfrm& m) { return m.area->findChild<frmBrowser*>(); }),
        {QStringLiteral("frmLanguage"), main_window, false,
         [](Stato& s, QWidget* sotto) { return new frmLanguage(s, sotto); }},
        {QStringLiteral("frmUnitsData"), main_window, false,
         [](Stato& s, QWidget* sotto) { return new frmUnitsData(s, sotto); }},
        {QStringLiteral("frmUserData"), main_window, false,
         [](Stato& s, QWidget* sotto) { return new frmUserData(s, sotto); }},
        {QStringLiteral("frmGraphOptions"), main_window, false,
         [](Stato& s, QWidget* sotto) { return new frmGraphOptions(s, sotto); }},
        {QStringLiteral("frmAbout"), main_window, false,
         [](Stato& s, QWidget* sotto) { return new frmAbout(s, sotto); }},
        // A message, as the services show it: the save that another run's
        // save keeps waiting, and the question at the end.
        {QStringLiteral("QMessageBox"), main_window, false,
         [](Stato& s, QWidget* sotto) {
             // The message's placeholder gets the default path in native separators. The Yes/No
             // entry below fills its own text with the same path.
             return scatola_messaggio(s.testi.testi_messaggi[47].arg(QDir::toNativeSeparators(percorso_default(s))),
                                      s.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso, sotto);
         }},
        {QStringLiteral("QMessageBox Yes/No"), main_window, false,
         [](Stato& s, QWidget* sotto) {
             return scatola_messaggio(s.testi.testi_messaggi[48].arg(QDir::toNativeSeparators(percorso_default(s))),
                                      s.testi.titolo_avviso, Servizi::Pulsanti::SiNo, Servizi::Icona::Domanda, sotto);
         }},
        // The About box's.
        {QStringLiteral("frmTesto"), QStringLiteral("frmAbout"), false,
         [](Stato& s, QWidget*) { return finestra_licenza(s.cartella_programma); }},
        {QStringLiteral("frm_griglia_about"), QStringLiteral("frmAbout"), false,
         [](Stato& s, QWidget* sotto) {
             versione_archivi(s);
             return new frm_griglia_about(s, sotto);
         }},
        // The catalogue's Add: the list window on the accessories shown.
        {QStringLiteral("frmConferma"), QStringLiteral("frmExplore"), false,
         [](Stato& s, QWidget* sotto) {
             auto* catalogo = qobject_cast<frmExplore*>(sotto);
             // Over anything but a catalogue window, the list window gets no accessories and no
             // parent.
             return new frmConferma(s, catalogo ? frmConferma::accessori_da(catalogo->ListAccessori) : QList<Accessorio>{},
                                    catalogo ? catalogo->window() : nullptr);
         }},
        // The offer request's Print; the page it would print is left out
        // (Print then says there is none to print).
        {QStringLiteral("frm_printbox"), QStringLiteral("frmOrdine"), false,
         [](Stato& s, QWidget* sotto) { return crea_stampa(6, {}, sotto, s).release(); }},
    };
}

QList<FinestraElencata>& elenco() {
    // A function-local static: the list is built on the first call only, and every caller reads
    // and changes the same list.
    static QList<FinestraElencata> finestre = finestre_principali();
    return finestre;
}

}  // namespace

// Entries are matched on both the name and the opening entry, so one window opened from two places
// stays as two entries. An unmatched entry is appended after the main area's entries.
void elenca_finestra(FinestraElencata f) {
    QList<FinestraElencata>& finestre = elenco();
    for (FinestraElencata& g : finestre)
        if (g.nome == f.nome && g.sopra == f.sopra) {
            g = std::move(f);
            return;
        }
    finestre.append(std::move(f));
}

// Returns the shared list by reference, so a later elenca_finestra also changes what an earlier
// caller holds.
const QList<FinestraElencata>& finestre_elencate() { return elenco(); }

}  // namespace soffil
