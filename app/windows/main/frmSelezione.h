// The selection window: the duty point with its units and the air density,
// the series to search, the selection run and its result grid with sorting
// and the certification note of the highlighted fan. It lives for the whole
// run (hidden when closed) and is rebuilt when the product subset changes.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "Global.h"
#include "Selezione.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextEdit;

namespace soffil {

class frmSelezione : public QWidget {
    Q_OBJECT
public:
    explicit frmSelezione(Stato& s = stato(), QWidget* parent = nullptr);

    // Controls, by their names.
    QLabel* Label1;
    QListWidget* ListSoffil;
    QGroupBox* InData;
    std::array<QLabel*, 3> Label2{};  // volume flow, V.F. reduction, motor efficiency
    QLabel* Pressione;
    std::array<QRadioButton*, 2> Press_opt{};  // static, total
    QGroupBox* Frame2;                         // air density
    std::array<QRadioButton*, 2> RO_opt{};     // auto, fixed
    std::array<QLabel*, 3> Label_Ro{};         // temperature, altitude, density
    QGroupBox* Frame4;                         // power correction
    QLabel* FattCP;
    std::array<QRadioButton*, 2> FCP_opt{};  // automatic, custom
    QGroupBox* Frame1;                       // outlet
    std::array<QRadioButton*, 2> Outlet{};   // ducted, free
    std::array<QLineEdit*, 8> MaskEdBox1{};  // the eight inputs
    QLabel* FConversione;                    // "Units" over the unit boxes of the input data
    QLabel* Frame3;                          // "Units" over the unit boxes of the density
    std::array<QComboBox*, 5> Combo1{};      // units of inputs 0 .. 4
    QLabel* Label3;                          // unit of input 5
    QLabel* Label4;                          // " %" of input 6
    QLabel* Label5;                          // " %" of input 7
    QPushButton* Command_Start;
    QPushButton* C_soffilatore;
    // Row 0 lies under the sort buttons (the grid's column headings, which
    // also show the units of row 1); row 1 the units; then the results and
    // one blank row.
    QTableWidget* Grid1;
    QTextEdit* testo_amca;

    std::array<bool, 11> ordine_colonne{};  // true after an ascending sort of the column
    std::array<int, 151> serie_in_lista{};  // item k (1-based) -> index in lista_serie

    // Public operations of other windows.
    void Combo1_Click(int indice);
    void inizializzazione_testi();
    void ini_units();
    void change_units();
    // Fills the result grid from risultati: the rows of the last results, in
    // their order, each with its entry as row data, the limit marks, the first
    // row highlighted; the units row and the blank last row stay.
    void riempi_griglia_risultati();
    // The window as a new load makes it (another product subset).
    void ricarica();

    // Handlers, as the controls call them; tests call them the same way.
    void MaskEdBox1_GotFocus(int indice);
    void MaskEdBox1_KeyDown(int indice, int codice_tasto);
    // The key as the box takes it: 0 refused, else the character code.
    int MaskEdBox1_KeyPress(int indice, int codice_tasto);
    void MaskEdBox1_KeyUp(int indice);
    void MaskEdBox1_LostFocus(int indice);
    void RO_opt_Click(int indice);
    void FCP_opt_Click(int indice);
    void Press_opt_Click(int indice);
    void Outlet_Click(int indice);
    void ListSoffil_Click();
    void Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);
    void Command_Start_Click();
    void Ordina_Click(int indice);
    void C_soffilatore_Click();
    void Grid1_DblClick(int riga);
    void Grid1_KeyUp(int tasto);

    // An input's value in its display format ("0.##" and the like).
    QString formato(int indice, double valore) const;
    // The caption of an input, which messages name it by.
    QString nome_ingresso(int indice) const;
    // The box's text as a number in the locale's format; empty when it is none.
    std::optional<double> leggi_numero(const QString& testo) const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisci();
    void carica();
    // The unit of box indice taken as the unit of its input, the settings not
    // written: Combo1_Click without its save, for the windows that set every
    // box in one action and write the settings once. False where the box
    // has no unit chosen.
    bool cambia_unita(int indice);
    void prepara_input();
    void evidenzia_riga(bool si);
    void scrivi_unita_griglia();
    void svuota_griglia();
    void mostra_nota();
    void aggiorna_intestazioni();
    // Fills the density box, whatever changed: the density the run will use,
    // derived from temperature and altitude with Auto, the one entered with
    // Fixed, in the unit shown and the input's display format.
    void mostra_densita();
    // The automatic density, kg/m3 in single precision, of the temperature and
    // altitude stored; nothing when either lies outside the range in which it
    // is computed, and then `fuori` gets that input's index (2 or 3).
    std::optional<double> densita_automatica(int* fuori = nullptr) const;
    // Start's refusal of that input, with the range in the input's unit.
    void rifiuta_fuori_intervallo(int casella);
    void aggiorna_vista();
    void abilita_dettagli();
    void apri_scheda(int indice);
    // Stores the box's text as Storing on a key release does.
    void memorizza(int indice);
    // A box whose text is no number shows its value again and the refusal
    // is said (dopo: once the focus has moved); false when its text is a number.
    bool rifiuta_non_numero(int indice, bool dopo);
    void rifiuta(int testo, int casella);

    Stato& s_;
    std::array<bool, 8> modificata_{};  // edited since the value was last stored
    std::array<bool, 8> non_numero_{};  // the box's text, as last stored, is no number
    std::array<double, 8> valore_entrata_{};  // the value stored when the box was entered or set
    bool risultati_mostrati_ = false;
    std::optional<double> ultima_densita_auto_;  // kg/m3, the last automatic density computed
};

}  // namespace soffil
