#include "frm_griglia_about.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "Accessibile.h"
#include "Servizi.h"
#include "Testo1252.h"
#include "Versione.h"

namespace soffil {
namespace {

// Field k of a series line goes to this column; fields past the fourth
// also land in the fan-archive column.
constexpr int kColonnaCampo[4] = {0, 2, 3, 1};

// CR LF, a lone CR and a lone LF each end a line, and empty or all-blank lines are dropped. Kept
// lines are not trimmed. Example: "a\r\n\r\nb\rc" gives a, b, c.
QStringList righe(const QString& testo) {
    QString t = testo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList tutte = t.split(QLatin1Char('\n'));
    QStringList piene;
    for (const QString& r : tutte)
        if (!r.trimmed().isEmpty()) piene.append(r);
    return piene;
}

}  // namespace

VersioniArchivi analizza_versioni(const QString& buffer) {
    VersioniArchivi v;
    // The library's buffer ends at its first NUL.
    const QString testo = buffer.left(buffer.indexOf(QChar(u'\0')) < 0 ? buffer.size() : buffer.indexOf(QChar(u'\0')));
    // Text that is blank up to the NUL leaves valido false; any other text is valid, however its
    // later lines look.
    if (testo.trimmed().isEmpty()) return v;
    v.valido = true;
    const QStringList linee = righe(testo);
    if (linee.isEmpty()) return v;
    const QString prima = linee.first().trimmed();
    const qsizetype blank = prima.indexOf(QLatin1Char(' '));
    // With no blank, the whole first line is the name and the version stays empty; "CALC 2.1"
    // gives "calc.dll" and "2.1".
    const QString nome = blank < 0 ? prima : prima.left(blank);
    v.nome_libreria = (nome.trimmed() + QStringLiteral(".dll")).toLower();
    v.versione_libreria = blank < 0 ? QString() : prima.mid(blank + 1).trimmed();
    for (qsizetype i = 1; i < linee.size(); ++i) {
        std::array<QString, 4> riga;
        const QStringList campi = linee[i].split(QLatin1Char(','));
        // min(k, 3) sends every field from the fourth on to column 1, each overwriting the one
        // before. Example: "S1, F2, P3, A4, X5" becomes the row {S1, X5, F2, P3}. A line with
        // fewer fields leaves its other cells empty.
        for (qsizetype k = 0; k < campi.size(); ++k) riga[kColonnaCampo[std::min<qsizetype>(k, 3)]] = campi[k].trimmed();
        v.righe.push_back(riga);
    }
    return v;
}

frm_griglia_about::frm_griglia_about(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frm_griglia_about"));
    setWindowTitle(QStringLiteral("Archive files versions"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont piccolo(QStringLiteral("Liberation Sans"));
    piccolo.setPointSizeF(7.5);
    // Cells and headers use 7.5 points; the three labels get the bold 10.5-point font below.
    setFont(piccolo);
    QFont etichette(QStringLiteral("Liberation Sans"));
    etichette.setPointSizeF(10.5);
    etichette.setBold(true);

    Etichetta_1 = new QLabel(this);
    Etichetta_2 = new QLabel(this);
    Etichetta_3 = new QLabel(this);
    for (QLabel* l : {Etichetta_1, Etichetta_2, Etichetta_3}) l->setFont(etichette);
    Etichetta_1->setObjectName(QStringLiteral("Etichetta_1"));
    Etichetta_2->setObjectName(QStringLiteral("Etichetta_2"));
    Etichetta_3->setObjectName(QStringLiteral("Etichetta_3"));
    FlexGrid_1 = new QTableWidget(1, 4, this);
    FlexGrid_1->setObjectName(QStringLiteral("FlexGrid_1"));
    nomina(FlexGrid_1, windowTitle());
    FlexGrid_1->setFont(piccolo);
    FlexGrid_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid_1->verticalHeader()->setVisible(false);
    FlexGrid_1->horizontalHeader()->setHighlightSections(false);
    // Rows are as high as the small font plus 4 pixels.
    FlexGrid_1->verticalHeader()->setDefaultSectionSize(QFontMetrics(piccolo).height() + 4);
    Bottone_2 = new QPushButton(QStringLiteral("Copy"), this);
    Bottone_2->setObjectName(QStringLiteral("Bottone_2"));
    Bottone_1 = new QPushButton(QStringLiteral("Back"), this);
    Bottone_1->setObjectName(QStringLiteral("Bottone_1"));
    connect(Bottone_1, &QPushButton::clicked, this, &frm_griglia_about::Bottone_1_Click);
    connect(Bottone_2, &QPushButton::clicked, this, &frm_griglia_about::Bottone_2_Click);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Bottone_2);
    pulsanti->addWidget(Bottone_1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Etichetta_1);
    layout->addWidget(Etichetta_2);
    layout->addWidget(Etichetta_3);
    layout->addWidget(FlexGrid_1, 1);
    layout->addLayout(pulsanti);

    // Widths start at zero and stay zero when the text is invalid, so the dialog then falls back
    // to its 480-pixel minimum width.
    larghezze_colonne = {0, 0, 0, 0};
    load_arc_versions();
    for (int c = 0; c < 4; ++c) FlexGrid_1->setColumnWidth(c, larghezze_colonne[c]);
    int larghezza = 40;
    for (int w : larghezze_colonne) larghezza += w;
    // The width is 40 pixels plus all column widths, at least 480; columns of 100, 120, 110 and
    // 130 give 500.
    resize(std::max(larghezza, 480), 420);
}

void frm_griglia_about::load_arc_versions() {
    const VersioniArchivi v = analizza_versioni(s_.buffer_dll);
    // On invalid text only the error message is shown: the headers are blanked and the labels and
    // the single row stay empty.
    if (!v.valido) {
        servizi().messaggio(QStringLiteral("Attenzione si \u00e8 verificato un errore nella ricerca delle\r\n"
                                           "informazioni relative alla versione degli archivi"),
                            QStringLiteral("ERRORE"), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
        FlexGrid_1->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
        return;
    }
    const QFontMetrics misura(FlexGrid_1->font());
    // Each text is measured in the grid's font and widened by 30%, rounded; 100 pixels of text
    // give 130.
    auto larghezza = [&](const QString& t) { return static_cast<int>(std::lrint(1.3 * misura.horizontalAdvance(t))); };

    Etichetta_1->setText(versione::titolo + QStringLiteral("   Ver.  ") + versione::numeri() + QStringLiteral("  - Build   ") +
                         versione::commenti);
    const QStringList intestazioni = {QStringLiteral("Range - Version"), QStringLiteral("Performance data"),
                                      QStringLiteral("Products codes"), QStringLiteral("Accessories codes")};
    FlexGrid_1->setHorizontalHeaderLabels(intestazioni);
    for (int c = 0; c < 4; ++c) larghezze_colonne[c] = larghezza(intestazioni[c]);
    Etichetta_2->setText(v.nome_libreria);
    Etichetta_3->setText(v.versione_libreria);

    // The grid keeps at least one row, also when the text has only its first line.
    FlexGrid_1->setRowCount(std::max<int>(1, static_cast<int>(v.righe.size())));
    for (int r = 0; r < static_cast<int>(v.righe.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            const QString& t = v.righe[r][c];
            auto* cella = new QTableWidgetItem(t);
            // The series column is shaded with the palette's button colour.
            if (c == 0) cella->setBackground(palette().button());
            FlexGrid_1->setItem(r, c, cella);
            // Column widths start at the header widths and only grow; empty cells do not count.
            if (!t.isEmpty()) larghezze_colonne[c] = std::max(larghezze_colonne[c], larghezza(t));
        }
}

void frm_griglia_about::Bottone_1_Click() { accept(); }

void frm_griglia_about::Bottone_2_Click() {
    // The library's text ends at its NUL; the blank padding after it is no text.
    const qsizetype fine = s_.buffer_dll.indexOf(QChar(u'\0'));
    // Without a NUL the whole buffer is copied.
    const QString testo = fine < 0 ? s_.buffer_dll : s_.buffer_dll.left(fine);
    // The copy is the title line, CR LF, then the library text with trailing blanks removed.
    servizi().copiaTesto(Etichetta_1->text() + QStringLiteral("\r\n") + senzaBlanchiFinali(testo));
}

}  // namespace soffil
