// The archive-versions window: the calculation library's name and version
// and, per archive series, the versions of its fan, product and accessory
// archives, as the library reports them.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

#include "Global.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace soffil {

// The version text split as the window shows it.
struct VersioniArchivi {
    bool valido = false;  // false: empty, or starting with NUL
    QString nome_libreria;      // the first word of line 1, lower case, ".dll" appended
    QString versione_libreria;  // the rest of line 1
    // One row per further line: series, fan, product and accessory archive.
    std::vector<std::array<QString, 4>> righe;
};
// Lines end in CR LF; a lone LF or CR is taken as a line end too and empty
// lines are skipped, so damaged text never hangs or fails.
VersioniArchivi analizza_versioni(const QString& buffer);

class frm_griglia_about : public QDialog {
    Q_OBJECT
public:
    explicit frm_griglia_about(Stato& s = stato(), QWidget* parent = nullptr);

    QLabel* Etichetta_1;
    QLabel* Etichetta_2;
    QLabel* Etichetta_3;
    QTableWidget* FlexGrid_1;
    QPushButton* Bottone_2;  // Copy
    QPushButton* Bottone_1;  // Back

    void Bottone_1_Click();
    void Bottone_2_Click();

private:
    void load_arc_versions();

    Stato& s_;
    std::array<int, 4> larghezze_colonne{};
};

}  // namespace soffil
