// The list window: the fans chosen for an offer with their quantities,
// special marks and accessories. From the catalogue it adds the catalogue's
// fan; from the offer request it edits the list only. Additions and removals
// reach the shared list at once; quantities and marks are written back by
// Done (the window box drops them).
#pragma once

#include <QDialog>
#include <QList>

#include "Catalogo_albero.h"
#include "Global.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeWidget;

namespace soffil {

class EditorGriglia;

class frmConferma : public QDialog {
    Q_OBJECT
public:
    // accessori_catalogo: the catalogue fan's accessories (catalogue mode,
    // modifica_da_ordine false); the catalogue fan is the one at the
    // catalogue indexes.
    explicit frmConferma(Stato& s = stato(), QList<Accessorio> accessori_catalogo = {}, QWidget* parent = nullptr);

    // The accessories that the catalogue window's hidden list holds.
    static QList<Accessorio> accessori_da(const QTreeWidget* lista);

    QGroupBox* Frame2;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Aggiungi;
    QPushButton* Togli;
    QLabel* Image1;
    QLabel* Image3;
    QLabel* Label2;
    QTableWidget* MSFlexGrid1;
    EditorGriglia* txtEdit;
    QGroupBox* Frame1;
    QLabel* Label3;
    QTreeWidget* ListView3;
    QPushButton* Add_acces;
    QPushButton* Rem_acces;
    QLabel* Image2;
    QLabel* Image4;
    QLabel* Label4;
    QTableWidget* MSFlexGrid2;
    EditorGriglia* TxtEdit1;
    QGroupBox* Frame3;
    QPushButton* Esci;
    QTimer* Timer1;

    void Aggiungi_Click();
    void Togli_Click();
    void Add_acces_Click();
    void Rem_acces_Click();
    void Esci_Click();
    void Timer1_Timer();
    void MSFlexGrid1_Click(int riga, int colonna);
    void MSFlexGrid2_Click(int riga, int colonna);

    int selezionato_corrente() const { return selezionato_corrente_; }
    int stato_lampeggio() const { return stato_lampeggio_; }

protected:
    // Esc closes nothing here: with no cell editor open it would close the
    // window and drop the quantities and marks typed since it opened. It
    // gives the warning sound of a refused request instead.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void carica_accessori_catalogo();
    void mostra_accessori_disponibili();
    void mostra_accessori_scelti(int flag);
    void cambia_speciale(QTableWidget* griglia);
    void MSFlexGrid1_EnterCell(int riga, int colonna);
    // The accessory grid's quantities and marks into the list, for the fan it shows.
    void scrivi_accessori();
    void conferma_editor();
    void abilita_accessori(bool si);
    void evidenzia(int selezionato);
    void lampeggia(int stato);
    void avviso(const QString& testo);

    Stato& s_;
    QList<Accessorio> accessori_catalogo_;
    QString cella_catalogo_;  // the catalogue fan's cell; empty unless the node is a fan
    int selezionato_corrente_ = 0;
    bool nessuna_scelta_ = true;
    bool aggiunta_eseguita_ = false;
    int stato_lampeggio_ = 0;
};

}  // namespace soffil
