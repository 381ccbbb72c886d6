// The print dialog: names the printer that will be used, lets the user choose
// another, takes the header fields (customer, project, reference) and, for
// the fan data sheet, the notes; Print prints the page of the current kind.
//
// A window that prints hands its page over as a callable:
//     apri_stampa(3, [dati](Superficie& s, const CampiStampa& c) { stampa_scheda(s, dati, c); }, this);
// The header fields and notes live in the shared state (dati_stampa,
// note_stampa) from one opening to the next, for the run only.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "EtichettaAccorciata.h"
#include "Global.h"
#include "Superficie.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace soffil {

// What a page reads of the print dialog, as the user left it.
struct CampiStampa {
    std::array<QString, 3> etichette;  // captions: customer, project, reference
    std::array<QString, 3> dati;       // their fields
    QString titolo_note;               // caption of the notes frame
    QString note;                      // the notes (the data sheet prints them)
};

// A printed page: draws on the surface, setting its orientation first, and
// may start further sheets; the caller ends the document.
using PaginaStampa = std::function<void(Superficie& s, const CampiStampa& campi)>;
// Asked by Print before printing: what keeps the page from printing the
// fields as they stand (notes that will not fit), as a message for the user;
// empty when the page can print them.
using ControlloStampa = std::function<QString(const CampiStampa& campi)>;

class frm_printbox : public QDialog {
    Q_OBJECT
public:
    // The kind is s.tipo_stampa; pagina prints it (an empty one: the page of
    // that kind cannot be printed yet).
    explicit frm_printbox(PaginaStampa pagina, Stato& s = stato(), QWidget* parent = nullptr);

    // The printer in use: a PDF file's name, up to the file system's limit,
    // shortened in the middle where the box, inside the screen, cannot show
    // it whole (whole in its tooltip).
    EtichettaAccorciata* Label1;
    std::array<QLabel*, 3> Label2{};   // captions of the header fields
    std::array<QLineEdit*, 3> Text2{}; // customer, project, reference
    QGroupBox* Frame1;                 // the notes frame
    QPlainTextEdit* Text1;             // the notes, shown for the data sheet only
    QPushButton* Command1;             // Print
    QPushButton* Command2;             // Printer SetUp
    QPushButton* Command3;             // Exit

    CampiStampa campi() const;
    void impostaControllo(ControlloStampa controllo) { controllo_ = std::move(controllo); }
    // True once Print has printed the page.
    bool stampato() const { return stampato_; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void aggiorna_stampante();
    void conserva_campi();

    Stato& s_;
    PaginaStampa pagina_;
    ControlloStampa controllo_;
    QString avviso_;  // the out-of-limits warning offered as notes at opening, if any
    bool stampato_ = false;
};

// Sets tipo_stampa and makes the print dialog over padre, not yet shown.
std::unique_ptr<frm_printbox> crea_stampa(std::int16_t tipo, PaginaStampa pagina, QWidget* padre, Stato& s,
                                          ControlloStampa controllo = {});
// Sets tipo_stampa, shows the print dialog modally over padre (through the
// services) and returns when it has closed: true when a page was printed.
// A controllo that answers with a message keeps Print from printing: the
// message is shown and the dialog stays open for the user to change the fields.
bool apri_stampa(std::int16_t tipo, PaginaStampa pagina, QWidget* padre = nullptr, Stato& s = stato(),
                 ControlloStampa controllo = {});

// Prints one document with pagina on the application's printer and ends it.
// When that printer writes a PDF file (no printer exists, or Printer Setup
// chose a file), every print asks for the file, proposing the one chosen
// last. False when nothing was printed: after a failure, with a message that
// names the printer and the reason; after a cancelled file question, silently.
bool stampa_documento(const PaginaStampa& pagina, const CampiStampa& campi, Stato& s = stato());
// The same on a given printer (no file question). The document is written
// into a temporary PDF and checked; a PDF printer's file is then replaced by
// it (the old file stays when anything failed), a real printer gets it as a
// job of its print queue, checked to be taken.
bool stampa_documento(QPrinter& stampante, const PaginaStampa& pagina, const CampiStampa& campi, Stato& s = stato());

}  // namespace soffil
