// The catalogue window: the tree of ranges, series and fans, the range and
// series descriptions with the series picture, and the standard data of the
// chosen fan in one grid row. It holds the accessories of the chosen fan for
// the list window.
#pragma once

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <array>
#include <functional>

#include "Catalogo_albero.h"
#include "Global.h"

class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace soffil {

// The catalogue tree: tells the window of mouse presses, node clicks (left or
// right button, not on the expand sign) and of keys, as its handlers expect.
class AlberoCatalogo : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::indexFromItem;
    // Whether the label of item shows cut short (elided) at the tree's width.
    bool etichetta_ridotta(QTreeWidgetItem* item) const;
signals:
    void MouseDown(Qt::MouseButton pulsante);
    void NodeClick(QTreeWidgetItem* nodo);
    void NodoDaTastiera(QTreeWidgetItem* nodo);  // reached with the arrow keys
    void KeyDown(int tasto);
    void KeyUp(int tasto, Qt::KeyboardModifiers modificatori);

protected:
    // A label cut short shows whole in a tool tip.
    bool viewportEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    QTreeWidgetItem* premuto_ = nullptr;
};

// A window another window opens: empty until that window exists. The owner
// hears of every change, so the controls that use it follow.
class Aggancio {
public:
    Aggancio& operator=(std::function<void()> apri) {
        apri_ = std::move(apri);
        if (cambiato_) cambiato_();
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(apri_); }
    void operator()() const {
        if (apri_) apri_();
    }
    void al_cambio(std::function<void()> cambiato) { cambiato_ = std::move(cambiato); }

private:
    std::function<void()> apri_;
    std::function<void()> cambiato_;
};

class frmExplore : public QWidget {
    Q_OBJECT
public:
    explicit frmExplore(Stato& s = stato(), QWidget* parent = nullptr);

    // Controls, by their names.
    std::array<QLabel*, 3> lblInfoWnd{};
    QSplitter* Divisore;  // between the tree and the panes
    AlberoCatalogo* tvSoffil;
    QLabel* Image1;
    QTextEdit* Gamma_txt;
    QFrame* Frame1;
    QPushButton* Command1;  // Drawing
    QPushButton* Command2;  // Graph
    QPushButton* Command3;  // TO SELECT
    QPushButton* Command4;  // Help, never shown
    QLabel* Picture1;
    QTextEdit* Serie_txt;
    QTreeWidget* ListAccessori;
    QTableWidget* Grid1 = nullptr;
    QFrame* Tip1;
    QLabel* Label1;
    QTimer* Timer1;

    bool show_amca = true;

    // Windows reached from here; each does nothing until its window exists,
    // and the buttons that open them stay disabled until then.
    Aggancio apri_certificazione;  // modal certification text of codice_amca_modello
    Aggancio apri_lista;           // modal list window of the catalogue fan
    Aggancio apri_disegno;         // modal dimension drawing
    Aggancio apri_grafico;         // modal chart

    // Adds every node of the catalogue (with the subset in force).
    void riempi_albero();
    // The tree item of a key, or nullptr; a fan's series gets its fans first.
    QTreeWidgetItem* nodo(const QString& chiave);

    void conferma_selezione();
    void inizializza_testi();
    void clear_all();
    void ini_units();
    void change_units();
    // The description panes again in the new language.
    void ricarica_descrizioni();

    // Handlers.
    void tvSoffil_NodeClick(QTreeWidgetItem* nodo);
    // A node reached with the keys is shown without opening or closing it.
    void tvSoffil_NodoDaTastiera(QTreeWidgetItem* nodo);
    void tvSoffil_Expand(QTreeWidgetItem* nodo);
    void tvSoffil_Collapse(QTreeWidgetItem* nodo);
    void tvSoffil_MouseDown(Qt::MouseButton pulsante);
    void tvSoffil_KeyDown(int tasto);
    void tvSoffil_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Drawing and Graph for a fan shown, TO SELECT, each while its window exists.
    void aggiorna_comandi();
    // Pointer position in twips relative to the grid.
    void Grid1_MouseMove(double x, double y);
    void Timer1_Timer();

    const QString& gamma_mostrata() const { return gamma_mostrata_; }
    const QString& serie_mostrata() const { return serie_mostrata_; }

    // The window keeps its size (its frame has no sizing border), whatever
    // its panes would like or its texts in any language.
    QSize sizeHint() const override { return size(); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The designation column takes the grid's width that the value columns leave.
    void adatta_griglia();
    void mostra_nodo(QTreeWidgetItem* nodo);
    void mostra_info_gamma();
    void mostra_info_serie();
    void mostra_dati_standard();
    void carica_accessori();
    void mostra_logo();
    void svuota_riga();
    void imposta_immagine(QTreeWidgetItem* nodo, int immagine);
    // The tree again from the catalogue (another product subset).
    void ricarica();
    void riempi_descrizione(QTextEdit* riquadro, const QString& nome);
    // A series whose fans have not joined it yet has children too.
    static bool ha_figli(QTreeWidgetItem* nodo) {
        return nodo && (nodo->childCount() > 0 || nodo->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
    }
    // The tree items of n and all its children.
    QTreeWidgetItem* crea_nodi(const NodoCatalogo& n);
    // The fans of a series that has none yet, as its children.
    void aggiungi_ventole(QTreeWidgetItem* serie);
    // The kind of a node follows from its key, not from its children: a
    // series without fans is still a series.
    static bool e_ventola(QTreeWidgetItem* nodo);

    Stato& s_;
    bool clic_albero_ = false;
    bool tasto_destro_ = false;
    bool conferma_tastiera_ = false;
    QString percorso_logo_;
    QString esito_logo_;
    bool da_evento_albero_ = false;
    bool nodo_libero_ = true;
    bool amca_gestito_ = false;
    QString gamma_mostrata_;
    QString serie_mostrata_;
    bool riga_ventola_ = false;  // row 1 shows a fan whose standard data were read
    bool ventola_mostrata_ = false;
};

}  // namespace soffil
