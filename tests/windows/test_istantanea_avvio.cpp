// A snapshot of the catalogue as the whole start-up leaves it on the demo
// archive, in English and German: every node of the tree (opened) with its
// key, image and label, which labels the tree cuts short, and the widths of
// the window, its splitter, the tree and the grid. Any change to how the
// catalogue is read, stored or put into the tree must leave it equal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Programma.h"
#include "Servizi.h"
#include "frmExplore.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

// Builds the snapshot text for one language: the tests pass 2 for English and 1 for German. It
// copies the demo archive into a temporary folder, saves default settings there, then runs the
// whole start-up from a fresh state that knows only that folder. Each failure returns a short text
// in place of the snapshot, so the comparison in the test fails and shows that text.
QString istantanea(int lingua) {
    fixture::TempFolder cartella;
    // Start-up works on this copy inside the temporary folder, not on the archive in the build
    // directory.
    fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(), fs::copy_options::recursive);
    Stato s;
    stato_iniziale(s);
    s.cartella_programma = QString::fromStdString(cartella.path().string());
    s.lingua = static_cast<std::int16_t>(lingua);
    s.subset_corrente = 10;
    if (!salva_default(s)) return QStringLiteral("settings not written");
    // The language and subset reach start-up only through the settings saved above, because this
    // state starts again from stato_iniziale and gets just the program folder.
    Stato avvio;
    stato_iniziale(avvio);
    avvio.cartella_programma = s.cartella_programma;
    // A null result means start-up gave no main window, and the snapshot is then replaced by that
    // message.
    const auto principale = avvia_programma(avvio, DialoghiAvvio{});
    if (!principale) return QStringLiteral("no main window");
    // Showing the window and handling pending events come before any width is read, so the sizes
    // recorded are those of the shown window.
    principale->show();
    QApplication::processEvents();
    frmExplore* f = principale->catalogo();
    QStringList righe;
    // The first four lines hold the window size, the splitter's sizes, the tree's width with its
    // first column, and every grid column's width, as in "splitter 289 336".
    righe << QStringLiteral("window %1x%2").arg(f->width()).arg(f->height());
    QStringList divisore;
    for (int d : f->Divisore->sizes()) divisore << QString::number(d);
    righe << QStringLiteral("splitter ") + divisore.join(QLatin1Char(' '));
    righe << QStringLiteral("tree %1 column %2").arg(f->tvSoffil->width()).arg(f->tvSoffil->header()->sectionSize(0));
    QStringList colonne;
    for (int c = 0; c < f->Grid1->columnCount(); ++c) colonne << QString::number(f->Grid1->columnWidth(c));
    righe << QStringLiteral("grid ") + colonne.join(QLatin1Char(' '));
    // Every node opened, the tree's own way, one level after the other.
    for (bool aperto = true; aperto;) {
        // A pass that opens any node is followed by another pass, so nodes that appear only after
        // their parent is opened get opened too; the loop ends after a pass that opens nothing.
        aperto = false;
        // A node is opened when it is closed, its indicator is not hidden, and it either has
        // children or its indicator is forced on while it has none.
        for (QTreeWidgetItemIterator it(f->tvSoffil); *it; ++it)
            if (!(*it)->isExpanded() && (*it)->childIndicatorPolicy() != QTreeWidgetItem::DontShowIndicator &&
                ((*it)->childCount() > 0 || (*it)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)) {
                (*it)->setExpanded(true);
                aperto = true;
            }
    }
    // Events raised by the expansions are handled before the nodes are read.
    QApplication::processEvents();
    // Each node gives one line: two spaces for each level of depth, the key from UserRole, the
    // image from UserRole + 1, the label, and " [cut]" when the tree shortens that label.
    for (QTreeWidgetItemIterator it(f->tvSoffil); *it; ++it) {
        int livello = 0;
        // Depth is the number of parents above the node, so a top-level node such as Root gets 0
        // and "  V1-0-0" gets 1.
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++livello;
        righe << QString(2 * livello, QLatin1Char(' ')) + (*it)->data(0, Qt::UserRole).toString() + QLatin1Char(' ') +
                     (*it)->data(0, Qt::UserRole + 1).toString() + QLatin1Char(' ') + (*it)->text(0) +
                     (f->tvSoffil->etichetta_ridotta(*it) ? QStringLiteral(" [cut]") : QString());
    }
    // The main window is closed before the lines are joined with newlines.
    principale->close();
    return righe.join(QLatin1Char('\n'));
}

// Each test registers its own services: SetUp makes sure the application exists and installs
// registrati, and TearDown puts back the services that were there before.
class Istantanea : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
    }
    void TearDown() override { impostaServizi(precedenti); }
    // Collects the messages sent through the services during start-up; both tests expect it to
    // stay empty.
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

// English run: same archive and start-up as the German test, with language 2.
TEST_F(Istantanea, CatalogueAfterStartUpInEnglish) {
    EXPECT_EQ(istantanea(2).toStdString(), R"(window 637x470
splitter 289 336
tree 289 column 287
grid 80 67 40 40 40 40 40 40 40 40 40 40 40 40
Root 1 ORVESTA Morsland - Fans
  V1-0-0 3 CBR
    V1-1-0 3 S (AMCA Licensed for Air Performance) [cut]
      V1-1-1 4 CBR 250 S (AMCA Licensed for Air Performance) [cut]
      V1-1-2 4 CBR 280 S (AMCA Licensed for Air Performance) [cut]
      V1-1-3 4 CBR 315 S (AMCA Licensed for Air Performance) [cut]
      V1-1-4 4 CBR 355 S (AMCA Licensed for Air Performance) [cut]
      V1-1-5 4 CBR 400 S
      V1-1-6 4 CBR 450 S (AMCA Licensed for Air Performance) [cut]
      V1-1-7 4 CBR 500 S (AMCA Licensed for Air Performance) [cut]
      V1-1-8 4 CBR 560 S (AMCA Licensed for Air Performance) [cut]
      V1-1-9 4 CBR 630 S (AMCA Licensed for Air Performance) [cut]
    V1-2-0 3 HT (AMCA Licensed for Sound and Air Performance) [cut]
      V1-2-1 4 CBR 315 HT
      V1-2-2 4 CBR 400 HT
      V1-2-3 4 CBR 500 HT (AMCA Licensed for Sound and Air Performance) [cut]
      V1-2-4 4 CBR 630 HT (AMCA Licensed for Sound and Air Performance) [cut]
  V2-0-0 3 DDM
    V2-1-0 3 S
      V2-1-1 4 DDM 7-7 S
      V2-1-2 4 DDM 9-9 S
      V2-1-3 4 DDM 10-10 S
      V2-1-4 4 DDM 12-12 S
      V2-1-5 4 DDM 15-15 S
    V2-2-0 3 T (AMCA Licensed for Sound and Air Performance) [cut]
      V2-2-1 4 DDM 9-9 T (AMCA Licensed for Sound and Air Performance) [cut]
      V2-2-2 4 DDM 10-10 T (AMCA Licensed for Sound and Air Performance) [cut]
      V2-2-3 4 DDM 12-12 T (AMCA Licensed for Sound and Air Performance) [cut]
    V2-3-0 3 TW (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V2-3-1 4 DDM 9-9 TW (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V2-3-2 4 DDM 10-10 TW (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V2-3-3 4 DDM 12-12 TW (AMCA Licensed for Sound and Air Performance and FEG) [cut]
  V3-0-0 3 PLR
    V3-1-0 3 S (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V3-1-1 4 PLR 400 S (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V3-1-2 4 PLR 500 S (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V3-1-3 4 PLR 630 S (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V3-1-4 4 PLR 800 S (AMCA Licensed for Sound and Air Performance and FEG) [cut]
      V3-1-5 4 PLR 1000 S)");
    // Start-up must not report any message through the registered services.
    EXPECT_TRUE(registrati.messaggi.isEmpty());
}

// German run, language 1: the sizes, keys, images and cut marks match the English run, and only
// the label texts change.
TEST_F(Istantanea, CatalogueAfterStartUpInGerman) {
    EXPECT_EQ(istantanea(1).toStdString(), R"(window 637x470
splitter 289 336
tree 289 column 287
grid 80 67 40 40 40 40 40 40 40 40 40 40 40 40
Root 1 ORVESTA Morsland - Ventilatoren
  V1-0-0 3 CBR
    V1-1-0 3 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-1 4 CBR 250 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-2 4 CBR 280 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-3 4 CBR 315 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-4 4 CBR 355 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-5 4 CBR 400 S
      V1-1-6 4 CBR 450 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-7 4 CBR 500 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-8 4 CBR 560 S (AMCA-lizenziert für Luftleistung) [cut]
      V1-1-9 4 CBR 630 S (AMCA-lizenziert für Luftleistung) [cut]
    V1-2-0 3 HT (AMCA-lizenziert für Schall- und Luftleistung) [cut]
      V1-2-1 4 CBR 315 HT
      V1-2-2 4 CBR 400 HT
      V1-2-3 4 CBR 500 HT (AMCA-lizenziert für Schall- und Luftleistung) [cut]
      V1-2-4 4 CBR 630 HT (AMCA-lizenziert für Schall- und Luftleistung) [cut]
  V2-0-0 3 DDM
    V2-1-0 3 S
      V2-1-1 4 DDM 7-7 S
      V2-1-2 4 DDM 9-9 S
      V2-1-3 4 DDM 10-10 S
      V2-1-4 4 DDM 12-12 S
      V2-1-5 4 DDM 15-15 S
    V2-2-0 3 T (AMCA-lizenziert für Schall- und Luftleistung) [cut]
      V2-2-1 4 DDM 9-9 T (AMCA-lizenziert für Schall- und Luftleistung) [cut]
      V2-2-2 4 DDM 10-10 T (AMCA-lizenziert für Schall- und Luftleistung) [cut]
      V2-2-3 4 DDM 12-12 T (AMCA-lizenziert für Schall- und Luftleistung) [cut]
    V2-3-0 3 TW (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V2-3-1 4 DDM 9-9 TW (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V2-3-2 4 DDM 10-10 TW (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V2-3-3 4 DDM 12-12 TW (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
  V3-0-0 3 PLR
    V3-1-0 3 S (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V3-1-1 4 PLR 400 S (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V3-1-2 4 PLR 500 S (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V3-1-3 4 PLR 630 S (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V3-1-4 4 PLR 800 S (AMCA-lizenziert für Schall- und Luftleistung und FEG) [cut]
      V3-1-5 4 PLR 1000 S)");
    // As in English, start-up in German must send no message.
    EXPECT_TRUE(registrati.messaggi.isEmpty());
}

}  // namespace
