// The main window: it holds the child windows, carries the menus through
// which every other window is reached, switches the product subset and ends
// the program when it closes.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>

#include "Global.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace soffil {

class frmAbout;
class frmBrowser;
class frmExplore;
class frmGraphOptions;
class frmSelezione;
class frmOrdine;

class MDIfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIfrm(Stato& s = stato(), QWidget* parent = nullptr);
    ~MDIfrm() override;

    QMdiArea* area;
    QMenu* mnu_File;
    QAction* mnu_PrinterSet;
    QAction* mnu_CloseAll;
    QAction* mnu_FileExit;
    QMenu* mnu_View;
    QAction* mnu_Catalogo;
    QAction* mnu_Scelta;
    QAction* mnu_Ordine;
    QAction* mnu_WebInfo;
    QMenu* mnu_Tools;
    QAction* mnu_Lingua;
    QAction* mnu_units;
    QAction* mnu_Utente;
    QAction* mnu_plot;
    QMenu* mnu_subsets;
    std::array<QAction*, 11> mnu_subsets_subset{};  // 0..9 the subsets, 10 all fans
    QMenu* mnu_Help;
    QAction* mnu_HelpAbout;

    // Menu captions and subset names in the current language.
    void load_text();

    // The printer that printer set-up chooses and printing uses (the
    // application's one, stampante_applicazione()).
    QPrinter& stampante();

    // Adds w to the window area and shows it. After a change of language the
    // window takes again the size and place it would take at start, or
    // keeps the size the user gave it (ridisponi_figlia).
    void aggiungi_figlia(QWidget* w);
    // The catalogue window, loaded by the start-up; the Catalog command
    // brings it back emptied.
    void imposta_catalogo(frmExplore* catalogo);
    frmExplore* catalogo() const;
    // At start, before it is shown: the main window at its design size,
    // grown within the primary screen to hold every child window whole at
    // its place in the cascade that the commands make, and centred on it,
    // wherever the other screens lie. Never afterwards:
    // the user's size stays.
    void contieni_figlie();
    // The same on a screen whose free area is schermo.
    void contieni_figlie(const QRect& schermo);
    // Every child window shown laid out in the window area as the last Open
    // command laid it out: while the windows lie as its cascade left them,
    // each at its place in it; else where it is, inside the area
    // (entro_area). Also whenever the area changes size (the main window
    // maximised, restored or resized).
    void figlie_entro_area();
    // The step of the cascade, down and right, from one child window to the next.
    static int passo_cascata(const QMdiSubWindow* f);
    void mnu_Catalogo_Click();
    // The selection window, loaded by the start-up; the Selection command
    // brings it back as it was.
    void imposta_selezione(frmSelezione* selezione);
    frmSelezione* selezione() const;
    void mnu_Scelta_Click();
    // The offer-request window, loaded by the start-up; the Order command shows it.
    void imposta_ordine(frmOrdine* ordine);
    frmOrdine* ordine() const;
    void mnu_Ordine_Click();

    void mnu_PrinterSet_Click();
    void mnu_CloseAll_Click();
    void mnu_FileExit_Click();
    void mnu_WebInfo_Click();
    void mnu_Lingua_Click();
    void mnu_units_Click();
    void mnu_Utente_Click();
    void mnu_plot_Click();
    void mnu_subsets_subset_Click(int indice);
    void mnu_HelpAbout_Click();

    // The caption: "ORVESTA Morsland - " title " Ver. " numbers " - " comment.
    static QString didascalia();

    // The design size, 14415 x 9900 twips: what the window takes when it is
    // centred before it is first shown.
    QSize sizeHint() const override { return {961, 660}; }

signals:
    // The main window has closed (Exit or its window box): the program ends,
    // whatever other windows, shown or hidden, still exist.
    void programma_chiuso();

protected:
    // Closing the main window closes every window of the program.
    void closeEvent(QCloseEvent* evento) override;
    // Shown, and whenever the area changes size, the child windows fit it.
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    // Restored or resized, the window's frame comes back inside the screen;
    // moved, its title bar stays within the mouse's reach.
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;

private:
    void load_subsets_menu();
    // Cascades the visible child windows with davanti last, in front: each
    // one step further down and right than the one behind it, at its own
    // size where the area holds it there, else shortened as far as its
    // layout gives; one that would scroll there moves up and left as far as
    // it must to show whole, while half a step of the title bar of the
    // window behind it still shows; else shortened at its step (its content
    // scrolling).
    void cascata(QMdiSubWindow* davanti);
    // What every Open command does once its window is ready: child window
    // figlia shown, active and last in the cascade, then the focus given to
    // fuoco (a control, or the window, which passes it on to one).
    void porta_davanti(QWidget* figlia, QWidget* fuoco);
    // The part of the area that child window f is laid out in: while the
    // windows lie as the last cascade left them, no window moved or sized by
    // the user since, f is moved to its place in the cascade and laid out
    // below it; one that would scroll there, as near to it as it lies whole
    // with the title bar behind it in view, in the whole area. Else the
    // whole area.
    QRect posto_figlia(QMdiSubWindow* f);
    // The window's frame back inside the screen (intera), or only its title
    // bar below the screen's top edge, once the window manager has placed it.
    // A restore to the frame where the user last moved the window keeps it
    // there.
    void cornice_sullo_schermo(bool intera);
    // Whether the window lies as the window manager lays it out maximised,
    // on assi axes at least (1 or 2): on such an axis at a size it has
    // maximised to on one of the screens; on each axis within a screen's
    // free area at that size, or where the user left it. In the normal
    // state, a frame on the way into or out of that state, one axis at a
    // time or both at once.
    bool come_massimizzata(int assi = 1) const;
    // Every maximised child window back in its frame: the information page
    // would stay maximised behind the others, out of reach.
    void senza_massimizzate();
    // Shows a modeless window of ours and keeps track of it for Close All.
    void mostra_libera(QWidget* w);

    Stato& s_;
    // Where it was last moved to in the normal state, and its sizes
    // maximised (on each screen it was maximised on): its inside, which the
    // window system reports exactly (the frame's margins as Qt reads them
    // may still be the other state's).
    QRect dentro_utente_;
    QList<QSize> dimensioni_grandi_;
    // The widest border the window manager's frame has been seen with: what
    // a place read in the middle of the manager's steps may be off by.
    int bordo_ = 0;
    QPointer<frmBrowser> browser_;
    QPointer<frmExplore> catalogo_;
    QPointer<frmSelezione> selezione_;
    QPointer<frmOrdine> ordine_;
    // The modeless dialogs: a second click brings the open one forward.
    QPointer<frmGraphOptions> opzioni_grafico_;
    QPointer<frmAbout> about_;
    QList<QPointer<QWidget>> libere_;
    // The child windows of the last cascade, from the back to the front.
    QList<QPointer<QMdiSubWindow>> cascata_;
    // The program is ending: its child windows close one after the other.
    bool chiusura_in_corso_ = false;
};

}  // namespace soffil
