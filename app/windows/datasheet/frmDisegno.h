// The dimension drawing of one fan: the series' drawing at its own size and
// the table of its 25 main dimensions in millimetres or inches. Opened from
// the catalogue window (its chosen fan) and from the data sheet (its fan);
// the printed data sheet loads the same content without a window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "DatiDisegno.h"
#include "Global.h"
#include "platform/emf/EmfReader.h"

class QLabel;
class QPushButton;

namespace soffil {


// The dimension letters, fixed captions of the window.
extern const std::array<const char*, N_QUOTE> kLettereQuote;

// The content for the catalogue's fan (da_esplora) or the data sheet's
// (risultati(risultato_corrente)); reads the fan's archive record into
// s.record_dat. The hidden load of the printed data sheet.
DisegnoVentola carica_disegno(Stato& s, bool da_esplora);

// The dimension values of record in the units in force (metric or imperial).
std::array<QString, N_QUOTE> valori_quote(const Stato& s, const ArchivioRecord& record);

// Copy Data: a Tab before every letter and every value, CR LF after each line.
QString testo_quote(const DisegnoVentola& d);

// The drawing's size in pixels at the given resolution; 0 x 0 without one.
QSize dimensione_disegno(const DisegnoVentola& d, double dpi);
// The drawing as a picture of its own size at the given resolution, on white.
QImage immagine_disegno(const DisegnoVentola& d, double dpi);

// Picture1: shows the drawing at its own size from the top-left corner.
class DisegnoBox : public QWidget {
public:
    explicit DisegnoBox(QWidget* parent = nullptr);
    void imposta(std::shared_ptr<const platform::emf::Metafile> disegno);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const platform::emf::Metafile> disegno_;
};

class frmDisegno : public QDialog {
    Q_OBJECT
public:
    explicit frmDisegno(Stato& s = stato(), QWidget* parent = nullptr);

    // Modal, for the data sheet's fan or the catalogue's chosen fan.
    static void apri_da_scheda(Stato& s, QWidget* parent = nullptr);
    static void apri_da_catalogo(Stato& s, QWidget* parent = nullptr);
    // The window they show, loaded and not yet shown.
    static std::unique_ptr<frmDisegno> crea(Stato& s, bool da_catalogo, QWidget* parent = nullptr);

    DisegnoBox* Picture1;
    std::array<QLabel*, N_QUOTE> Label1{};
    std::array<QLabel*, N_QUOTE> Label2{};
    QLabel* Label3;
    QPushButton* Command1;  // Exit
    QPushButton* Command2;  // Copy Drawing
    QPushButton* Command3;  // Print: the dimension drawing page
    QPushButton* Command4;  // Copy Data

    // Fills the window for the fan that disegno_da_esplora names.
    void Form_Load();
    const DisegnoVentola& dati() const { return dati_; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    Stato& s_;
    DisegnoVentola dati_;
};

}  // namespace soffil
