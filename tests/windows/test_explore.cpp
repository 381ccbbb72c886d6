// The catalogue window on the demo archive: the tree with and without a
// subset, what a range, a series and a fan show, units, language, keys.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QSplitter>

#include <QScrollBar>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTextEdit>
#include <QToolTip>
#include <QHelpEvent>
#include <cmath>
#include <cstring>

#include "AppQt.h"
#include "Catalogo.h"
#include "Catalogo_albero.h"
#include "Global.h"
#include "Libreria.h"
#include "Notifiche.h"
#include "Servizi.h"
#include "Subset.h"
#include "Testi.h"
#include "MDIfrm.h"
#include "frmExplore.h"
#include "orvesta.h"
#include "platform/RecordFile.h"

namespace soffil {
namespace {

const QString kCartella = QStringLiteral(SOFFIL_BIN_DIR);

// A design width in twips as pixels at 96 dpi.
int px_progetto(int twip) { return static_cast<int>(std::lround(twip / 15.0)); }

// The record of a fan (or, with k = 1, the header) read straight from its fan archive.
ArchivioRecord record_archivio(const QString& serie, const QString& nome) {
    platform::RecordFile file;
    ArchivioRecord r{};
    EXPECT_TRUE(file.open((kCartella + "/Orvesta_it/" + serie + ".DAT").toStdString(), sizeof r));
    for (std::int64_t k = 1; k <= file.count(); ++k) {
        EXPECT_TRUE(file.read(k, &r));
        if (nome.isEmpty() || QString::fromLatin1(r.nome, 18).trimmed() == nome) return r;
    }
    ADD_FAILURE() << nome.toStdString();
    return r;
}

float parametro(const ArchivioRecord& r, int i) {
    float p;
    std::memcpy(&p, reinterpret_cast<const char*>(&r.parametri_archivio) + sizeof(float) * i, sizeof p);
    return p;
}

double standard(const ArchivioRecord& r, int i) {
    float f;
    std::memcpy(&f, reinterpret_cast<const char*>(&r.valori_standard) + sizeof(float) * i, sizeof f);
    // The library keeps five decimals of the stored float; the row three.
    const double cinque = std::trunc(static_cast<double>(f) * 100000.0) / 100000.0;
    return std::floor(cinque * 1000 + 0.5) / 1000;
}

QString leggi_file(const QString& nome) {
    QFile f(kCartella + "/Orvesta_it/" + nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return QString::fromLatin1(f.readAll()).replace("\r\n", "\n");
}

class Catalogo : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        vecchia = QDir::currentPath();
        QDir::setCurrent(kCartella);
        Libreria::istanza().impostaCartella(kCartella);
        s.lingua = 2;
        s.separatore_decimale = '.';
        carica_testi(2, QStringLiteral("Soffil"), s.testi);
        ASSERT_TRUE(carica_archivi(s, kCartella));
        carica_subset(s, kCartella);
        s.subset_corrente = SUBSET_TUTTI;
        s.avvio_in_corso = false;
    }
    void TearDown() override {
        f.reset();
        impostaServizi(precedenti);
        QDir::setCurrent(vecchia);
    }
    frmExplore& apri() {
        f = std::make_unique<frmExplore>(s);
        f->apri_certificazione = [this] { certificazioni << s.codice_amca_modello; };
        f->apri_lista = [this] { ++liste; };
        f->apri_disegno = [this] { disegni << s.disegno_da_esplora; };
        f->riempi_albero();
        return *f;
    }
    QTreeWidgetItem* nodo(const char* chiave) {
        QTreeWidgetItem* n = f->nodo(QString::fromLatin1(chiave));
        EXPECT_NE(n, nullptr) << chiave;
        return n;
    }
    QString cella(int r, int c) const { return f->Grid1->item(r, c)->text(); }
    QStringList riga() const {
        QStringList l;
        for (int c = 0; c < 14; ++c) l << cella(1, c);
        return l;
    }
    // Events come from devices of the test, so no device of the process
    // outlives the test's application.
    void clic(QTreeWidgetItem* n, Qt::MouseButton pulsante = Qt::LeftButton) {
        f->show();
        f->tvSoffil->scrollToItem(n);
        const QPointF p = f->tvSoffil->visualItemRect(n).center();
        QWidget* v = f->tvSoffil->viewport();
        const QPointF g = v->mapToGlobal(p);
        QMouseEvent premi(QEvent::MouseButtonPress, p, p, g, pulsante, pulsante, {}, &mouse);
        QApplication::sendEvent(v, &premi);
        QMouseEvent rilascia(QEvent::MouseButtonRelease, p, p, g, pulsante, {}, {}, &mouse);
        QApplication::sendEvent(v, &rilascia);
    }
    // Keys go to the tree's own handlers, as the tree control reports them
    // (a synthetic key event would leave a keyboard device behind at exit).
    void tasto(int k, Qt::KeyboardModifiers m = {}) {
        emit f->tvSoffil->KeyDown(k);
        if (k == Qt::Key_Down) {
            QTreeWidgetItem* sotto = f->tvSoffil->itemBelow(f->tvSoffil->currentItem());
            f->tvSoffil->setCurrentItem(sotto);
            emit f->tvSoffil->NodoDaTastiera(sotto);
        }
        emit f->tvSoffil->KeyUp(k, m);
    }
    QPointingDevice mouse{QStringLiteral("test mouse"), 901, QInputDevice::DeviceType::Mouse,
                          QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3};

    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    QString vecchia;
    std::unique_ptr<frmExplore> f;
    QList<int> certificazioni;
    int liste = 0;
    QList<bool> disegni;  // disegno_da_esplora at each drawing opened
};

TEST_F(Catalogo, TreeHoldsEveryRangeSeriesAndFanWithLabelsFromTheArchives) {
    apri();
    ASSERT_EQ(f->tvSoffil->topLevelItemCount(), 1);
    QTreeWidgetItem* radice = f->tvSoffil->topLevelItem(0);
    EXPECT_EQ(radice->text(0), "ORVESTA Morsland - Fans");
    EXPECT_TRUE(radice->isExpanded());
    ASSERT_EQ(radice->childCount(), 3);
    const QStringList gamme = {"CBR", "DDM", "PLR"};
    const QStringList etichette = {QString(), "(AMCA Licensed for Air Performance)",
                                   "(AMCA Licensed for Sound and Air Performance)",
                                   "(AMCA Licensed for Sound and Air Performance)",
                                   "(AMCA Licensed for Sound and Air Performance and FEG)",
                                   "(AMCA Licensed for Sound and Air Performance and FEG)"};
    const QMap<int, QString> negative = {{-1, "(AMCA Licensed for Air Performance)"},
                                         {-2, "(AMCA Licensed for Sound and Air Performance)"},
                                         {-3, "(AMCA Licensed for Sound and Air Performance)"},
                                         {-4, "(AMCA Licensed for Air Performance and FEG)"},
                                         {-5, "(AMCA Licensed for Sound and Air Performance and FEG)"}};
    int ventole = 0;
    QSet<int> codici_serie;
    for (int g = 0; g < 3; ++g) {
        QTreeWidgetItem* r = radice->child(g);
        EXPECT_EQ(r->text(0), gamme[g]);
        EXPECT_EQ(r->data(0, Qt::UserRole).toString(), QStringLiteral("V%1-0-0").arg(g + 1));
        for (int v = 0; v < r->childCount(); ++v) {
            QTreeWidgetItem* serie = r->child(v);
            EXPECT_EQ(serie->data(0, Qt::UserRole).toString(), QStringLiteral("V%1-%2-0").arg(g + 1).arg(v + 1));
            const QString versione = s.catalogo(g + 1, v + 1, 0).toString();
            const QString nome = gamme[g] + "-" + versione;
            const ArchivioRecord testata = record_archivio(nome, {});
            const int c = static_cast<int>(parametro(testata, 73));
            codici_serie << c;
            const QString etichetta = c > 0 ? etichette.value(c) : negative.value(c);
            EXPECT_EQ(serie->text(0), etichetta.isEmpty() ? versione : versione + " " + etichetta) << nome.toStdString();
            // A series shows that it has fans; they are there once it is opened.
            const bool ha_ventole = s.catalogo(g + 1, v + 1, -1).toInt() > 0;
            EXPECT_EQ(f->tvSoffil->model()->hasChildren(f->tvSoffil->indexFromItem(serie)), ha_ventole);
            serie->setExpanded(true);
            EXPECT_EQ(serie->childCount(), s.catalogo(g + 1, v + 1, -1).toInt());
            for (int k = 0; k < serie->childCount(); ++k, ++ventole) {
                QTreeWidgetItem* ventola = serie->child(k);
                const QString d = designazione(s.catalogo(g + 1, v + 1, k + 1).toString());
                const int cv = static_cast<int>(parametro(record_archivio(nome, d), 73));
                const QString ev = cv > 0 ? etichette.value(cv) : QString();
                EXPECT_EQ(ventola->text(0), ev.isEmpty() ? d : d + " " + ev);
                EXPECT_EQ(ventola->childCount(), 0);
            }
        }
    }
    EXPECT_EQ(ventole, 29);
    // The demo archive has a series of each sign and one without a label.
    EXPECT_TRUE(codici_serie.contains(0));
    EXPECT_TRUE(codici_serie.contains(-2));
    EXPECT_TRUE(codici_serie.contains(-5));
    EXPECT_EQ(nodo("V1-2-2")->text(0), "CBR 400 HT");  // fan code -3: no label
}

TEST_F(Catalogo, SubsetKeepsItsRangesAndSeriesOnly) {
    s.subset_corrente = 2;  // high-temperature fans: CBR-HT and DDM-T
    ASSERT_GE(s.n_subset, 3);
    apri();
    QTreeWidgetItem* radice = f->tvSoffil->topLevelItem(0);
    ASSERT_EQ(radice->childCount(), 2);
    EXPECT_EQ(radice->child(0)->text(0), "CBR");
    ASSERT_EQ(radice->child(0)->childCount(), 1);
    EXPECT_EQ(radice->child(0)->child(0)->data(0, Qt::UserRole).toString(), "V1-2-0");
    radice->child(0)->child(0)->setExpanded(true);
    EXPECT_EQ(radice->child(0)->child(0)->childCount(), 4);
    EXPECT_EQ(radice->child(1)->text(0), "DDM");
    ASSERT_EQ(radice->child(1)->childCount(), 1);
    EXPECT_TRUE(radice->child(1)->child(0)->text(0).startsWith("T "));
    // The keys stay those of the whole catalogue.
    EXPECT_EQ(radice->child(1)->child(0)->data(0, Qt::UserRole).toString(), "V2-2-0");
    // A language change relabels in place, also with a subset.
    carica_testi(1, QStringLiteral("Soffil"), s.testi);
    s.lingua = 1;
    f->inizializza_testi();
    EXPECT_EQ(radice->child(0)->child(0)->text(0), "HT " + s.testi.testi_catalogo[16]);
    EXPECT_EQ(radice->text(0), s.testi.titolo_catalogo);
}

TEST_F(Catalogo, SubsetSwitchRebuildsTheTree) {
    apri();
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    clic(nodo("V1-1-2"));
    s.subset_corrente = 0;  // backward-curved fans: CBR-S, CBR-HT, PLR-S
    emit Notifiche::istanza().subset_cambiato();
    QTreeWidgetItem* radice = f->tvSoffil->topLevelItem(0);
    ASSERT_EQ(f->tvSoffil->topLevelItemCount(), 1);
    ASSERT_EQ(radice->childCount(), 2);
    EXPECT_EQ(radice->child(0)->childCount(), 2);
    EXPECT_EQ(radice->child(1)->text(0), "PLR");
    EXPECT_EQ(riga().join(""), "");
    EXPECT_TRUE(f->Gamma_txt->toPlainText().isEmpty());
    EXPECT_FALSE(f->Command1->isEnabled());
}

TEST_F(Catalogo, CatalogCommandClosesEveryNodeButTheRoot) {
    MDIfrm principale(s);
    f = std::make_unique<frmExplore>(s);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    frmExplore* finestra = f.release();  // the window area owns it now
    principale.aggiungi_figlia(finestra);
    finestra->riempi_albero();
    principale.imposta_catalogo(finestra);
    principale.show();  // a shown tree scrolls to the node each collapse selects
    EXPECT_TRUE(principale.mnu_Catalogo->isEnabled());
    finestra->tvSoffil_NodeClick(finestra->nodo("V2-0-0"));
    finestra->tvSoffil_NodeClick(finestra->nodo("V2-1-0"));
    finestra->tvSoffil_NodeClick(finestra->nodo("V2-1-1"));
    ASSERT_EQ(finestra->Grid1->item(1, 0)->text(), "DDM 7-7 S");
    principale.mnu_Catalogo->trigger();
    for (QTreeWidgetItemIterator it(finestra->tvSoffil); *it; ++it)
        EXPECT_EQ((*it)->isExpanded(), (*it)->data(0, Qt::UserRole).toString() == "Root");
    EXPECT_EQ(finestra->tvSoffil->currentItem(), finestra->tvSoffil->topLevelItem(0));
    EXPECT_TRUE(finestra->Gamma_txt->toPlainText().isEmpty());
    EXPECT_TRUE(finestra->Serie_txt->toPlainText().isEmpty());
    EXPECT_EQ(finestra->Grid1->item(1, 0)->text(), "");
    EXPECT_EQ(finestra->ListAccessori->topLevelItemCount(), 0);
    EXPECT_EQ(finestra->Picture1->pixmap().size(), QSize(160, 120));  // the logo
    EXPECT_EQ(finestra->lblInfoWnd[1]->text(), s.testi.testi_catalogo[2]);  // no range named
    EXPECT_EQ(finestra->lblInfoWnd[2]->text(), s.testi.testi_catalogo[7]);
}

TEST_F(Catalogo, RangeSeriesAndFanFillThePanes) {
    apri();
    // A range: its description, the logo, an empty row.
    clic(nodo("V1-0-0"));
    EXPECT_EQ(f->lblInfoWnd[1]->text(), "Product Description - RANGE - CBR");
    EXPECT_EQ(f->Gamma_txt->toPlainText(), leggi_file("CBR_ENU.txt"));
    ASSERT_FALSE(f->Picture1->pixmap().isNull());
    const QImage logo(kCartella + "/Orvesta_it/logo.bmp");
    EXPECT_EQ(f->Picture1->pixmap().size(), logo.size());
    EXPECT_EQ(f->Picture1->pixmap().toImage().pixel(80, 52), logo.pixel(80, 52));
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_TRUE(nodo("V1-0-0")->isExpanded());

    // A series: certification window once, description, picture.
    clic(nodo("V1-1-0"));
    EXPECT_EQ(certificazioni, QList<int>{1});
    EXPECT_TRUE(nodo("V1-1-0")->isExpanded());
    EXPECT_EQ(f->lblInfoWnd[2]->text(), "VERSION - CBR-S");
    EXPECT_EQ(f->Serie_txt->toPlainText(), leggi_file("CBR-S_ENU.txt"));
    EXPECT_EQ(f->Picture1->pixmap().size(), QSize(160, 120));
    EXPECT_EQ(liste, 0);

    // A fan: the row from the fan archive, the accessories of the accessory archive.
    clic(nodo("V1-1-2"));
    EXPECT_EQ(liste, 0);  // a left click only shows the fan
    EXPECT_EQ(s.indice_gamma * 100 + s.indice_serie * 10 + s.indice_ventola, 112);
    // Drawing has its window here; Graph's is not there.
    EXPECT_TRUE(f->Command1->isEnabled());
    EXPECT_FALSE(f->Command2->isEnabled());
    f->Command1->click();  // the drawing of the catalogue's fan
    EXPECT_EQ(disegni, QList<bool>{true});
    EXPECT_EQ(cella(1, 0), "CBR 280 S");
    EXPECT_EQ(cella(1, 1), "CB0280-001");
    const ArchivioRecord r = record_archivio("CBR-S", "CBR 280 S");
    for (int c = 2; c <= 13; ++c) {
        EXPECT_DOUBLE_EQ(cella(1, c).toDouble(), standard(r, c - 2)) << c;
        EXPECT_DOUBLE_EQ(s.dati_standard[c], standard(r, c - 2)) << c;
    }
    EXPECT_EQ(cella(1, 7), "9");  // blades
    ASSERT_EQ(f->ListAccessori->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(f->ListAccessori->topLevelItem(i)->text(0).isEmpty());
        EXPECT_TRUE(f->ListAccessori->topLevelItem(i)->text(1).endsWith("-CB0280"));
        EXPECT_FALSE(f->ListAccessori->topLevelItem(i)->text(2).isEmpty());
    }
    EXPECT_FALSE(f->ListAccessori->isVisible());

    // Another fan of another range refreshes both panes.
    clic(nodo("V3-0-0"));
    clic(nodo("V3-1-0"));
    clic(nodo("V1-0-0"));  // closes CBR: the series pane empties
    EXPECT_TRUE(f->Serie_txt->toPlainText().isEmpty());
    f->tvSoffil->setCurrentItem(nodo("V3-1-1"));
    clic(nodo("V3-1-1"));
    EXPECT_EQ(cella(1, 0), "PLR 400 S");
    EXPECT_EQ(f->lblInfoWnd[1]->text(), "Product Description - RANGE - PLR");
    EXPECT_EQ(f->Serie_txt->toPlainText(), leggi_file("PLR-S_ENU.txt"));

    // Accessory cases: no record gives one empty item, no entries none.
    clic(nodo("V1-0-0"));  // CBR opens again, its series CBR-S still open
    clic(nodo("V1-1-9"));  // CBR 630 S
    ASSERT_EQ(f->ListAccessori->topLevelItemCount(), 1);
    EXPECT_TRUE(f->ListAccessori->topLevelItem(0)->text(0).isEmpty());
    clic(nodo("V1-1-1"));  // CBR 250 S
    EXPECT_EQ(f->ListAccessori->topLevelItemCount(), 0);
    // Choosing a series empties the row and the list.
    clic(nodo("V1-2-0"));
    EXPECT_EQ(riga().join(""), "");
}

// A button is enabled only while the window it opens exists: the rule holds
// whenever a window joins or leaves, before and after a fan is shown.
TEST_F(Catalogo, ButtonsAreEnabledOnlyWhileTheirWindowsExist) {
    f = std::make_unique<frmExplore>(s);
    f->riempi_albero();
    for (QPushButton* b : {f->Command1, f->Command2, f->Command3})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    int disegni = 0, grafici = 0, liste_aperte = 0;
    f->apri_lista = [&] { ++liste_aperte; };
    EXPECT_FALSE(f->Command3->isEnabled());  // no fan chosen in the tree
    f->apri_disegno = [&] { ++disegni; };
    f->apri_grafico = [&] { ++grafici; };
    EXPECT_FALSE(f->Command1->isEnabled());  // no fan shown yet
    EXPECT_FALSE(f->Command2->isEnabled());
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    EXPECT_FALSE(f->Command3->isEnabled());  // a series
    clic(nodo("V1-1-2"));
    EXPECT_TRUE(f->Command1->isEnabled());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(f->Command3->isEnabled());
    f->Command1->click();
    f->Command2->click();
    f->Command3->click();
    EXPECT_EQ(disegni, 1);
    EXPECT_EQ(grafici, 1);
    EXPECT_EQ(liste_aperte, 1);
    f->apri_grafico = nullptr;  // its window went
    EXPECT_TRUE(f->Command1->isEnabled());
    EXPECT_FALSE(f->Command2->isEnabled());
    clic(nodo("V1-1-0"));  // a series: no fan shown
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_FALSE(f->Command3->isEnabled());
}

// The window keeps its design size in every language: the tree takes the
// room the panes leave it, a label it cannot show whole is cut short and
// shows whole in a tool tip, nothing scrolls sideways; the series picture
// and the panes lie whole inside the window, and the splitter still moves.
// Titles and captions of any length (a custom language) change nothing.
TEST_F(Catalogo, WindowKeepsItsSizeInEveryLanguageAndCutsLongLabelsShort) {
    const QSize progetto(637, 470);  // 9560 twips wide
    const auto punta = [](QWidget* w, QPoint p) {
        QHelpEvent aiuto(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &aiuto);
        const QString testo = QToolTip::isVisible() ? QToolTip::text() : QString();
        // Gone at once, not after the fading delay, before the next one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label")) w->hide();
        return testo;
    };
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(lingua);
        s.lingua = static_cast<std::int16_t>(lingua);
        carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
        apri();
        f->show();
        clic(nodo("V1-0-0"));
        clic(nodo("V1-1-0"));  // the titles name the range and series
        for (QTreeWidgetItemIterator it(f->tvSoffil); *it; ++it) (*it)->setExpanded(true);
        QApplication::processEvents();
        EXPECT_EQ(f->size(), progetto);
        EXPECT_EQ(f->tvSoffil->horizontalScrollBar()->maximum(), 0);
        const QFontMetrics fm = f->tvSoffil->fontMetrics();
        int ridotte = 0, intere = 0;
        for (QTreeWidgetItemIterator it(f->tvSoffil); *it; ++it) {
            QTreeWidgetItem* n = *it;
            f->tvSoffil->scrollToItem(n);
            const QRect r = f->tvSoffil->visualItemRect(n);
            const QString tip = punta(f->tvSoffil->viewport(), r.center());
            // The icon (16) and the text need more than the row gives, or not.
            if (fm.horizontalAdvance(n->text(0)) + 16 > r.width()) {
                ++ridotte;
                EXPECT_EQ(tip, n->text(0));
            } else if (fm.horizontalAdvance(n->text(0)) + 16 + 12 < r.width()) {
                ++intere;
                EXPECT_EQ(tip, QString()) << n->text(0).toStdString();
            }
        }
        EXPECT_GT(ridotte, 0);  // the certification labels
        EXPECT_GT(intere, 0);   // "CBR 400 S"
        const QRect immagine = f->Picture1->contentsRect();
        EXPECT_GE(immagine.width(), 158);
        EXPECT_GE(immagine.height(), 118);
        for (QWidget* w : std::initializer_list<QWidget*>{f->Picture1, f->Serie_txt, f->Gamma_txt, f->Command1,
                                                          f->Command2, f->Command3, f->lblInfoWnd[1], f->Grid1}) {
            const QRect dove(w->mapTo(f.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(f->rect().contains(dove)) << w->objectName().toStdString();
        }
        const QList<int> prima = f->Divisore->sizes();
        f->Divisore->setSizes({prima[0] - 40, prima[1] + 40});
        EXPECT_EQ(f->Divisore->sizes()[0], prima[0] - 40);
        // A change of language while the program runs leaves the size alone.
        carica_testi(lingua % 5 + 1, QStringLiteral("Soffil"), s.testi);
        emit Notifiche::istanza().testi_cambiati();
        QApplication::processEvents();
        EXPECT_EQ(f->size(), progetto);
        f.reset();
    }

    // Captions far longer than the window, as a custom language may give.
    apri();
    f->show();
    clic(nodo("V1-0-0"));
    const QString lungo = QString(QStringLiteral("Produktbeschreibung ")).repeated(8);
    for (int i : {1, 2, 3, 4, 7, 8, 9, 10}) s.testi.testi_catalogo[i] = lungo + QString::number(i);
    emit Notifiche::istanza().testi_cambiati();
    clic(nodo("V1-1-0"));
    QApplication::processEvents();
    EXPECT_EQ(f->size(), progetto);
    QLabel* titolo = f->lblInfoWnd[2];
    EXPECT_EQ(titolo->text(), lungo + "7 - CBR-S");
    EXPECT_TRUE(f->rect().contains(QRect(titolo->mapTo(f.get(), QPoint(0, 0)), titolo->size())));
    EXPECT_EQ(punta(titolo, titolo->rect().center()), titolo->text());
    s.testi.testi_catalogo[7] = QStringLiteral("V");
    emit Notifiche::istanza().testi_cambiati();
    EXPECT_EQ(punta(titolo, titolo->rect().center()), QString());  // whole: no tip
}

// The information page fills the window area; the Catalog command then
// shows the catalogue and cascades the windows, so the page is no longer
// maximised behind it: both keep a title bar the user can reach.
TEST_F(Catalogo, CatalogOverAMaximisedInformationPageKeepsBothReachable) {
    MDIfrm principale(s);
    principale.resize(1200, 900);
    principale.show();
    f = std::make_unique<frmExplore>(s);
    frmExplore* finestra = f.release();
    principale.aggiungi_figlia(finestra);
    finestra->riempi_albero();
    principale.imposta_catalogo(finestra);
    principale.mnu_WebInfo_Click();
    QApplication::processEvents();
    QMdiSubWindow* pagina = nullptr;
    QMdiSubWindow* catalogo = nullptr;
    for (QMdiSubWindow* w : principale.area->subWindowList()) (w->widget() == finestra ? catalogo : pagina) = w;
    ASSERT_NE(pagina, nullptr);
    ASSERT_NE(catalogo, nullptr);
    ASSERT_TRUE(pagina->isMaximized());

    principale.mnu_Catalogo_Click();
    QApplication::processEvents();
    EXPECT_EQ(principale.area->activeSubWindow(), catalogo);
    EXPECT_TRUE(catalogo->isVisible());
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_FALSE(pagina->isMaximized());
    EXPECT_FALSE(catalogo->isMaximized());
    // Cascaded: neither lies exactly over the other; the one behind shows its
    // title bar above or beside the one in front.
    EXPECT_NE(pagina->geometry().topLeft(), catalogo->geometry().topLeft());
    const QRect davanti = catalogo->geometry();
    const QRect dietro = pagina->geometry();
    EXPECT_FALSE(davanti.contains(dietro.topLeft() + QPoint(5, 5)) &&
                 davanti.contains(dietro.topRight() + QPoint(-5, 5)));
}

TEST_F(Catalogo, MetricAndImperialRowsAgree) {
    apri();
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    const ArchivioRecord r = record_archivio("CBR-S", "CBR 500 S");
    const double fattori[12] = {0.58858, 0.0040264, 1, 1.341, 23.7295397917, 1, 2.2046,
                                1 / 25.4, 1 / 25.4, 1 / 25.4, 1 / 25.4, 0.22481};
    const int decimali[12] = {0, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2, 1};
    s.unita_imperiali = true;
    f->ini_units();
    EXPECT_EQ(cella(0, 2), "  [cfm]");
    EXPECT_EQ(cella(0, 3), "[in.wg]");
    clic(nodo("V1-1-7"));
    const QStringList imperiale = riga();
    for (int i = 0; i < 12; ++i) {
        const double p = std::pow(10.0, decimali[i]);
        EXPECT_NEAR(imperiale[i + 2].toDouble(), std::floor(fattori[i] * standard(r, i) * p + 0.5) / p, 1e-9) << i;
    }
    s.unita_imperiali = false;
    emit Notifiche::istanza().unita_cambiate();
    EXPECT_EQ(cella(0, 2), QString::fromUtf8("  [m\xC2\xB3/h]"));
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(cella(1, i + 2).toDouble(), standard(r, i)) << i;
    // Back to imperial: the very texts shown when the fan was chosen.
    s.unita_imperiali = true;
    emit Notifiche::istanza().unita_cambiate();
    EXPECT_EQ(riga(), imperiale);

    // With no fan shown a unit change writes nothing.
    clic(nodo("V1-1-0"));
    emit Notifiche::istanza().unita_cambiate();
    EXPECT_EQ(riga().join(""), "");
}

TEST_F(Catalogo, FanTheLibraryCannotGiveShowsEmptyValues) {
    s.catalogo(1, 1, 1) = QStringLiteral("CBR 999 S,CB0999-001");
    apri();
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    clic(nodo("V1-1-1"));
    EXPECT_EQ(cella(1, 0), "CBR 999 S");
    EXPECT_EQ(cella(1, 1), "CB0999-001");
    for (int c = 2; c <= 13; ++c) EXPECT_EQ(cella(1, c), "") << c;
    emit Notifiche::istanza().unita_cambiate();
    for (int c = 2; c <= 13; ++c) EXPECT_EQ(cella(1, c), "") << c;
}

// Until the drawing window is there, its command stays disabled on a fan.
TEST_F(Catalogo, DrawingCommandNeedsItsWindow) {
    apri();
    f->apri_disegno = nullptr;
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    clic(nodo("V1-1-2"));
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_TRUE(disegni.isEmpty());
}

TEST_F(Catalogo, SeriesWithoutFansIsNoFan) {
    // What start-up leaves for a series whose fan archive is missing fans:
    s.catalogo(3, 1, -1) = std::int16_t(0);
    apri();
    clic(nodo("V3-0-0"));
    QTreeWidgetItem* serie = nodo("V3-1-0");
    EXPECT_EQ(serie->childCount(), 0);
    clic(serie);
    EXPECT_EQ(s.indice_ventola, 0);
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_EQ(riga().join(""), "");
    EXPECT_EQ(f->lblInfoWnd[2]->text(), "VERSION - PLR-S");
    tasto(Qt::Key_Return);
    f->Command3_Click();
    EXPECT_EQ(liste, 0);
}

TEST_F(Catalogo, KeysAndRightButtonOpenTheListOnFansOnly) {
    apri();
    clic(nodo("V2-0-0"));
    clic(nodo("V2-1-0"));  // DDM-S: code 0, no certification window
    EXPECT_TRUE(certificazioni.isEmpty());
    f->tvSoffil->setFocus();
    tasto(Qt::Key_Return);
    EXPECT_EQ(liste, 0);
    tasto(Qt::Key_Down);  // the first fan, shown without a click
    EXPECT_EQ(cella(1, 0), "DDM 7-7 S");
    EXPECT_EQ(liste, 0);
    tasto(Qt::Key_Return);
    EXPECT_EQ(liste, 1);
    clic(nodo("V2-1-2"), Qt::RightButton);
    EXPECT_EQ(liste, 2);
    EXPECT_EQ(cella(1, 0), "DDM 9-9 S");
    f->Command3_Click();
    EXPECT_EQ(liste, 3);
    clic(nodo("V2-1-3"));
    EXPECT_EQ(liste, 3);

    // Ctrl+N silences the certification window, Ctrl+Shift+N brings it back.
    tasto(Qt::Key_N, Qt::ControlModifier);
    clic(nodo("V2-2-0"));  // DDM-T, code 3
    EXPECT_TRUE(certificazioni.isEmpty());
    EXPECT_TRUE(nodo("V2-2-0")->isExpanded());
    tasto(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    clic(nodo("V2-3-0"));  // DDM-TW, code -5
    EXPECT_EQ(certificazioni, QList<int>{-5});
    // Collapsing and opening the root never shows it.
    clic(nodo("Root"));
    clic(nodo("Root"));
    EXPECT_EQ(certificazioni, QList<int>{-5});
}

TEST_F(Catalogo, LanguageChangeRelabelsTreeAndReloadsDescriptions) {
    apri();
    clic(nodo("V1-0-0"));
    clic(nodo("V1-1-0"));
    carica_testi(4, QStringLiteral("Soffil"), s.testi);
    s.lingua = 4;
    emit Notifiche::istanza().testi_cambiati();
    EXPECT_EQ(f->windowTitle(), s.testi.testi_catalogo[-1]);
    EXPECT_EQ(nodo("Root")->text(0), s.testi.titolo_catalogo);
    EXPECT_EQ(nodo("V1-1-0")->text(0), "S " + s.testi.testi_catalogo[11]);
    EXPECT_EQ(nodo("V1-1-3")->text(0), "CBR 315 S " + s.testi.testi_catalogo[11]);
    EXPECT_EQ(nodo("V1-2-2")->text(0), "CBR 400 HT");
    EXPECT_EQ(f->lblInfoWnd[1]->text(), s.testi.testi_catalogo[2]);
    EXPECT_EQ(f->Gamma_txt->toPlainText(), leggi_file("CBR_FRA.txt"));
    EXPECT_EQ(f->Serie_txt->toPlainText(), leggi_file("CBR-S_FRA.txt"));
    EXPECT_EQ(f->Command3->text(), s.testi.testi_catalogo[10]);
    // A series first opened after the change shows its fans in the new language.
    clic(nodo("V2-0-0"));
    clic(nodo("V2-2-0"));
    EXPECT_EQ(nodo("V2-2-0")->childCount(), 3);
    EXPECT_EQ(nodo("V2-2-1")->text(0), "DDM 9-9 T " + s.testi.testi_catalogo[12]);
}

TEST_F(Catalogo, TipNamesTheQuantityUnderThePointer) {
    apri();
    f->show();
    f->Grid1_MouseMove(2200 + 600 * 11 + 300, 200);  // middle of column 13
    EXPECT_TRUE(f->Tip1->isVisible());
    EXPECT_EQ(f->Label1->text(), " " + s.testi.testi_dati_standard[11] + " ");
    // Moved left so that it ends just inside the window (80 twips).
    EXPECT_LT(f->Tip1->x() + f->Tip1->width(), f->width());
    EXPECT_GE(f->Tip1->x() + f->Tip1->width(), f->width() - 10);
    f->Grid1_MouseMove(2200 + 300, 200);
    EXPECT_EQ(f->Label1->text(), " " + s.testi.testi_dati_standard[0] + " ");
    for (const auto& [x, y] : {std::pair{2200.0 + 100, 200.0}, {2200.0 + 590, 200.0}, {700.0, 200.0}, {2500.0, 450.0}}) {
        f->Grid1_MouseMove(x, y);
        EXPECT_FALSE(f->Tip1->isVisible()) << x << " " << y;
    }
    f->Grid1_MouseMove(2500, 200);
    f->Timer1_Timer();
    EXPECT_FALSE(f->Tip1->isVisible());
}

// The tip names the column under the pointer as the grid lays it out: at the
// window's own width and at a wider one, where the designation column takes
// the extra room and every value column moves right.
TEST_F(Catalogo, TipFollowsTheGridsColumnsAtTwoWindowWidths) {
    apri();
    f->show();
    QWidget* vista = f->Grid1->viewport();
    const auto muovi = [&](int x, int y) {  // viewport coordinates
        const QPointF p(x, y);
        QMouseEvent evento(QEvent::MouseMove, p, p, vista->mapToGlobal(p), Qt::NoButton, {}, {}, &mouse);
        QApplication::sendEvent(vista, &evento);
    };
    const int prima = f->width();
    for (const int larghezza : {prima, prima + 300}) {
        SCOPED_TRACE(larghezza);
        f->setFixedSize(larghezza, f->height());
        QApplication::processEvents();
        const int riga0 = f->Grid1->rowViewportPosition(0) + f->Grid1->rowHeight(0) / 2;
        for (int c = 2; c <= 13; ++c) {
            const int sinistra = f->Grid1->columnViewportPosition(c);
            const int mezzo = sinistra + f->Grid1->columnWidth(c) / 2;
            muovi(mezzo, riga0);
            ASSERT_TRUE(f->Tip1->isVisible()) << c;
            EXPECT_EQ(f->Label1->text(), " " + s.testi.testi_dati_standard[c - 2] + " ") << c;
            // Above the grid, from the column's left part, inside the window.
            const QPoint colonna = vista->mapTo(f.get(), QPoint(sinistra, 0));
            EXPECT_LE(f->Tip1->geometry().bottom(), f->Grid1->y()) << c;
            EXPECT_LE(f->Tip1->x(), colonna.x() + f->Grid1->columnWidth(c)) << c;
            EXPECT_LE(f->Tip1->geometry().right(), f->width() - 1) << c;
            if (c < 12) {
                EXPECT_GE(f->Tip1->x(), colonna.x()) << c;
            }
            // Near the column's edges, no tip.
            for (const int x : {sinistra + 2, sinistra + f->Grid1->columnWidth(c) - 2}) {
                muovi(x, riga0);
                EXPECT_FALSE(f->Tip1->isVisible()) << c << " " << x;
            }
        }
        // Over the designation and the code, and over the value row: no tip.
        for (const int c : {0, 1}) {
            muovi(f->Grid1->columnViewportPosition(c) + f->Grid1->columnWidth(c) / 2, riga0);
            EXPECT_FALSE(f->Tip1->isVisible()) << c;
        }
        muovi(f->Grid1->columnViewportPosition(2) + f->Grid1->columnWidth(2) / 2,
              f->Grid1->rowViewportPosition(1) + f->Grid1->rowHeight(1) / 2 + 8);
        EXPECT_FALSE(f->Tip1->isVisible());
    }
    EXPECT_GT(f->Grid1->columnWidth(0), px_progetto(1200));
}

// On an 800 x 600 and a 1024 x 768 screen the main window (maximised there)
// holds the catalogue window whole, in every language, after the Catalog
// command; the user's size of the main window is never changed by it.
TEST_F(Catalogo, CatalogueFitsTheMainWindowOfSmallScreensInEveryLanguage) {
    for (const QSize schermo : {QSize(800, 600), QSize(1024, 768)}) {
        for (int lingua = 1; lingua <= 5; ++lingua) {
            SCOPED_TRACE(testing::Message() << schermo.width() << " " << lingua);
            s.lingua = static_cast<std::int16_t>(lingua);
            carica_testi(lingua, QStringLiteral("Soffil"), s.testi);
            MDIfrm principale(s);
            // What a maximised window leaves under a window manager's title bar.
            principale.resize(schermo.width(), schermo.height() - 30);
            principale.show();
            auto* finestra = new frmExplore(s);
            principale.aggiungi_figlia(finestra);
            finestra->riempi_albero();
            principale.imposta_catalogo(finestra);
            QApplication::processEvents();
            principale.mnu_Catalogo_Click();
            QApplication::processEvents();
            QMdiSubWindow* catalogo = principale.area->activeSubWindow();
            ASSERT_NE(catalogo, nullptr);
            EXPECT_TRUE(principale.area->viewport()->rect().contains(catalogo->geometry()));
            EXPECT_EQ(principale.size(), QSize(schermo.width(), schermo.height() - 30));
        }
    }
}

}  // namespace
}  // namespace soffil
