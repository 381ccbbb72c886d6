// The performance curves of the data sheet's fan at its duty point: the
// one-fan chart beside the table of the 20 curve points in the user's units,
// the duty point's row marked. Ctrl+I and Ctrl+O ask the library again for
// the inlet or the outlet sound column.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>

#include "Calcolo2_curve.h"
#include "DatiCurve.h"
#include "Global.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace charts {
class GraficoBox;
}

namespace soffil {


// What the window takes from the data sheet.
struct DaScheda {
    int noise_dec = 1;            // decimals of the data sheet's sound values
    std::int16_t richiesta = 0;   // the side request of its curve call (0 default)
};

// Which side's sound the curve export gave for a request (-1 inlet, -2
// outlet, other: default): the requested side when the fan has a level
// there, else the outlet when it has one, else the inlet. -1 outlet, 0 inlet
// (the window's Output).
std::int16_t lato_rumore(const FanRecord& ventola, std::int16_t richiesta);

// The table's texts from s.punti_curva: captions (column 6 by lato),
// units, and the 20 points with each column's factor and decimals; the sound
// level rounded once to noise_dec decimals, halves to the even one, as the
// data sheet shows it. A row the library did not write (all zero) stays empty.
TabellaCurve tabella_curve(const Stato& s, int noise_dec, std::int16_t lato);

// The chart's inputs in the units in force.
charts::IngressiCurve ingressi_curve(const Stato& s, const QString& titolo_rumore);

class frmVcurves2 : public QDialog {
    Q_OBJECT
public:
    frmVcurves2(Stato& s = stato(), DaScheda scheda = {}, QWidget* parent = nullptr);

    // Modal, after carica_curve has filled punti_curva and flag_calcolo for
    // scheda_corrente with the side request scheda.richiesta.
    static void apri(Stato& s, const DaScheda& scheda, QWidget* parent = nullptr);
    // The window it shows, loaded and not yet shown.
    static std::unique_ptr<frmVcurves2> crea(Stato& s, const DaScheda& scheda, QWidget* parent = nullptr);

    charts::GraficoBox* graph;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QTableWidget* Grid1;
    QPushButton* Command1;  // Copy
    QPushButton* Command2;  // Print: the performance-curves page
    QPushButton* Command3;  // Exit

    std::int16_t Output = 0;  // sound side shown: 0 inlet, -1 outlet

    void Form_Load();
    const CurveVentola& dati() const { return dati_; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // The window's keys, Ctrl+C, Ctrl+I and Ctrl+O, at their release; false
    // for any other key, which is no command.
    bool Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);
    void CopySelectedTextToClipboard(QTableWidget* myFlex);
    // Asks the library again with the side request in flag_calcolo. False
    // after a failure: the window then shows what it showed before.
    bool ricalcola_curve();

protected:
    // The window's keys, let go on any control, are the window's (and the
    // control's no more); any other key is the control's.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void riempi(std::int16_t lato);
    void disegna();

    Stato& s_;
    DaScheda scheda_;
    CurveVentola dati_;
};

}  // namespace soffil
