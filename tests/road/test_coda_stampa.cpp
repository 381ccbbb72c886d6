// The road of the end-to-end test printed through a real print system: a
// private CUPS scheduler with two virtual PDF printers, "Office_A4" (the
// default destination) and "Office_Letter", whose own paper is US Letter.
// Printer Setup chooses the printer by name; each of the six kinds goes to
// its queue as a job, and the sheets that come out are read back: pages,
// paper, orientation and texts. Then what a user meets at a printer: a
// stopped queue, a queue that refuses jobs, a job refused by the queue, a
// queue removed after Printer Setup and a print system gone, each a message naming the printer with the
// dialog, the lists and the notes kept; and no printer at all, where the page
// goes to a PDF file as before.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include "CodaStampa.h"
#include "OrdineFixture.h"
#include "SchedulerCups.h"
#include "Stampa_ordine.h"
#include "Strada.h"
#include "frm_printbox.h"

namespace soffil::strada {
namespace {

const QString kA4 = QStringLiteral("Office_A4");
const QString kLetter = QStringLiteral("Office_Letter");

// The sheets as the virtual printers give them, mm.
const QSizeF kFoglioA4(210, 297);
const QSizeF kFoglioLetter(215.9, 279.4);

// The printers' unprintable edges: 12 pt all round.
QMarginsF margini_stampante() { return QMarginsF(12, 12, 12, 12) * pdfcheck::kMmPerPunto; }

// The user the tests run as, as the print system knows the jobs' owner.
QString utente() {
    const passwd* p = ::getpwuid(::getuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(::getuid());
}

// The last job of the printer; 0 when it has none.
int ultimo_lavoro(fixture::SchedulerCups& cups, const QString& stampante) {
    int id = 0;
    for (const cups_job_t& j : cups.lavori(stampante)) id = std::max(id, j.id);
    return id;
}

// Qt's printer dialog: the printers it lists, the one chosen by name, then
// its button that takes it (or Cancel).
struct SceltaStampante {
    QString nome;
    bool conferma = true;
    QStringList elencate;  // what the list showed
};

void scegli_nel_dialogo(QDialog* d, SceltaStampante& scelta) {
    auto* lista = d->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(lista, nullptr) << "the printer dialog has no list of printers";
    scelta.elencate.clear();
    for (int i = 0; i < lista->count(); ++i) scelta.elencate << lista->itemText(i);
    const int i = lista->findText(scelta.nome);
    ASSERT_GE(i, 0) << scelta.nome.toStdString() << " not listed: " << scelta.elencate.join(", ").toStdString();
    lista->setCurrentIndex(i);
    auto* pulsanti = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(pulsanti, nullptr);
    QPushButton* b = pulsanti->button(scelta.conferma ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// One scheduler for the whole suite; gone with it.
class CodaBase : public Strada {
protected:
    static void SetUpTestSuite() {
        fixture::appQt();
        cups = new fixture::SchedulerCups(QStringLiteral("queue"));
        if (cups->ok()) cups->aggiungi(kA4, QStringLiteral("A4"), true);
        if (cups->ok()) cups->aggiungi(kLetter, QStringLiteral("Letter"), false);
    }
    static void TearDownTestSuite() {
        delete cups;
        cups = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(cups && cups->ok()) << cups->errore().toStdString();
        Strada::SetUp();
        copioni[QStringLiteral("dialogo_stampante")] = [this](QDialog* d) { scegli_nel_dialogo(d, scelta); };
    }

    // The printers of the system, as they are.
    void prepara_stampante() override {}

    // File, Printer Setup: nome chosen in the printer dialog.
    void imposta_stampante(const QString& nome) {
        scelta = {nome, true, {}};
        principale->mnu_PrinterSet->trigger();
        // Every printer of the system is offered.
        EXPECT_TRUE(scelta.elencate.contains(kA4) && scelta.elencate.contains(kLetter))
            << scelta.elencate.join(", ").toStdString();
    }

    // Print pressed: the dialog names the printer, closes without asking for
    // a file, and the queue has one more job, which ends printed; its sheets
    // become kind<n>.pdf.
    void premi_stampa(QDialog* d, int tipo) override {
        auto* etichetta = controllo<QLabel>(d, "Label1");
        ASSERT_NE(etichetta, nullptr);
        EXPECT_EQ(etichetta->text(), QStringLiteral("Printer:  ") + stampante);
        const int prima = ultimo_lavoro(*cups, stampante);
        QFile::remove(cups->uscita(stampante));
        registrati.fileProposti.clear();
        premi(d, "Command1");
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(registrati.fileProposti.isEmpty()) << registrati.fileProposti.join(", ").toStdString();
        EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
        const int lavoro = ultimo_lavoro(*cups, stampante);
        ASSERT_GT(lavoro, prima) << "no job reached " << stampante.toStdString();
        EXPECT_EQ(cups->attendi_lavoro(stampante, lavoro), IPP_JSTATE_COMPLETED);
        QFile::remove(pdf(tipo));
        ASSERT_TRUE(QFile::copy(cups->uscita(stampante), pdf(tipo))) << "no sheets from job " << lavoro;
        stampati.insert(tipo);
    }

    // The sheets read back: each of the printer's paper, standing, with a
    // landscape page laid turned on it; every word inside the printable area
    // and none over another.
    pdfcheck::Documento documento(int tipo) override {
        pdfcheck::Documento doc = pdfcheck::leggi_pdf(pdf(tipo), margini_stampante(), true);
        const bool orizzontale = tipo == 1 || tipo == 2 || tipo == 4;
        for (const pdfcheck::Pagina& p : doc.pagine) {
            const QSizeF uscito = p.girata ? p.foglio.transposed() : p.foglio;
            EXPECT_NEAR(uscito.width(), foglio.width(), 0.5) << "kind " << tipo;
            EXPECT_NEAR(uscito.height(), foglio.height(), 0.5) << "kind " << tipo;
            EXPECT_EQ(p.girata, orizzontale) << "kind " << tipo;
        }
        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc, 0.3)) << "kind " << tipo;
        return doc;
    }

    static fixture::SchedulerCups* cups;
    SceltaStampante scelta;
    QString stampante = kA4;    // the printer the road prints on
    QSizeF foglio = kFoglioA4;  // and its paper
};

fixture::SchedulerCups* CodaBase::cups = nullptr;

// ---- the road ----------------------------------------------------------------------------

struct Carta {
    const char* stampante;
    QSizeF foglio;
};

class CodaStampa : public CodaBase, public ::testing::WithParamInterface<Carta> {
protected:
    void SetUp() override {
        CodaBase::SetUp();
        stampante = QString::fromLatin1(GetParam().stampante);
        foglio = GetParam().foglio;
        // The sheets that came out stay in the program folder (or SOFFIL_E2E_OUT/<printer>).
        if (!qEnvironmentVariableIsEmpty("SOFFIL_E2E_OUT")) {
            cartella_pdf += QLatin1Char('/') + stampante;
            ASSERT_TRUE(QDir().mkpath(cartella_pdf));
        }
    }

};

TEST_P(CodaStampa, EveryKindThroughThePrinterQueue) {
    ASSERT_NO_FATAL_FAILURE(avvio());
    // A choice cancelled changes nothing; the one taken holds for the run.
    scelta = {stampante == kA4 ? kLetter : kA4, false, {}};
    principale->mnu_PrinterSet->trigger();
    EXPECT_EQ(nome_stampante_applicazione(), kA4);
    ASSERT_NO_FATAL_FAILURE(imposta_stampante(stampante));
    EXPECT_EQ(nome_stampante_applicazione(), stampante);
    ASSERT_NO_FATAL_FAILURE(selezione());
    ASSERT_NO_FATAL_FAILURE(scheda());
    ASSERT_NO_FATAL_FAILURE(catalogo());
    ASSERT_NO_FATAL_FAILURE(ordine());
    EXPECT_EQ(stampati, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Carte, CodaStampa,
                         ::testing::Values(Carta{"Office_A4", kFoglioA4}, Carta{"Office_Letter", kFoglioLetter}),
                         [](const auto& info) { return std::string(info.param.stampante); });

// ---- faults at the printer -----------------------------------------------------------------

class GuastiCoda : public CodaBase {};

struct Guasto {
    const char* nome;
    QString stampante;                     // chosen through the print dialog's Printer SetUp
    std::function<bool(fixture::SchedulerCups&)> prima;  // done to the print system before Print
    QString nel_messaggio;
    std::function<bool(fixture::SchedulerCups&)> dopo;   // undone after
};

TEST_F(GuastiCoda, AFaultAtThePrinterIsAMessageAndKeepsEverything) {
    ASSERT_NO_FATAL_FAILURE(avvio());
    ASSERT_NO_FATAL_FAILURE(imposta_stampante(kA4));
    copioni[QStringLiteral("frm_printbox")] = [this](QDialog* d) { stampa_dialogo(d); };
    ASSERT_NO_FATAL_FAILURE(catalogo());
    ASSERT_NO_FATAL_FAILURE(compila_ordine());
    frmOrdine* f = principale->ordine();
    const DatiOrdine ordine = f->dati_ordine();
    s.note_stampa = QStringLiteral("Kept notes");
    const auto cmd = [](const char* programma, QStringList argomenti) {
        return [=](fixture::SchedulerCups& c) { return c.comando(QString::fromLatin1(programma), argomenti); };
    };
    const auto niente = [](fixture::SchedulerCups&) { return true; };
    const Guasto guasti[] = {
        {"queue stopped", kA4, cmd("cupsdisable", {kA4}), "stopped", cmd("cupsenable", {kA4})},
        {"queue refusing jobs", kA4, cmd("cupsreject", {kA4}), "does not accept", cmd("cupsaccept", {kA4})},
        // Ready by every sign, but the job itself is refused: no success without a job.
        {"job refused at the queue", kA4, cmd("lpadmin", {"-p", kA4, "-u", "deny:" + utente()}), "refused",
         cmd("lpadmin", {"-p", kA4, "-u", "allow:all"})},
        {"queue removed after Printer Setup", kLetter, cmd("lpadmin", {"-x", kLetter}), "no longer", niente},
        {"print system gone", kA4, [](fixture::SchedulerCups& c) { c.ferma(); return !c.attivo(); },
         "cannot be reached", niente},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.nome);
        registrati.messaggi.clear();
        QFile::remove(cups->uscita(g.stampante));
        const int lavori = ultimo_lavoro(*cups, kA4);
        bool aperto = false;
        copioni[QStringLiteral("frm_printbox")] = [&](QDialog* d) {
            auto* cliente = controllo<QLineEdit>(d, "Text2_0");
            ASSERT_NE(cliente, nullptr);
            cliente->setText(kCliente);
            // Printer Setup in the print dialog, then the fault, then Print.
            scelta = {g.stampante, true, {}};
            premi(d, "Command2");
            EXPECT_EQ(controllo<QLabel>(d, "Label1")->text(), QStringLiteral("Printer:  ") + g.stampante);
            ASSERT_TRUE(g.prima(*cups)) << cups->errore().toStdString();
            premi(d, "Command1");
            // The dialog stays with its fields for another try.
            aperto = d->isVisible();
            EXPECT_EQ(cliente->text(), kCliente);
            ASSERT_EQ(registrati.messaggi.size(), 1);
            const QString m = registrati.messaggi[0].testo;
            if (qEnvironmentVariableIsSet("SOFFIL_SHOW_MESSAGES")) std::fprintf(stderr, "%s\n", qPrintable(m));
            EXPECT_TRUE(m.contains(QStringLiteral("\"") + g.stampante + QStringLiteral("\""))) << m.toStdString();
            EXPECT_TRUE(m.contains(g.nel_messaggio)) << m.toStdString();
            premi(d, "Command3");
        };
        premi(f, "Command3");
        EXPECT_TRUE(aperto);
        // Nothing printed; the lists, the note and the dialog's fields stay.
        if (cups->attivo()) {
            EXPECT_EQ(ultimo_lavoro(*cups, kA4), lavori);
        }
        EXPECT_FALSE(QFile::exists(cups->uscita(g.stampante)));
        const DatiOrdine dopo = f->dati_ordine();
        EXPECT_EQ(dopo.standard.righe, ordine.standard.righe);
        EXPECT_EQ(dopo.speciali.righe, ordine.speciali.righe);
        EXPECT_EQ(dopo.note, ordine.note);
        EXPECT_EQ(s.note_stampa, QStringLiteral("Kept notes"));
        EXPECT_EQ(s.dati_stampa[0], kCliente);
        ASSERT_TRUE(g.dopo(*cups)) << cups->errore().toStdString();
    }
}

// ---- an instance of a queue --------------------------------------------------------------------

// The user's own instance of a queue ("Office_A4/draft", kept in his
// lpoptions) prints on that queue with the instance's options; the queue
// itself keeps its own. The client reads lpoptions from the home folder it
// sees first, so the suite has a home of its own before the scheduler starts.
class IstanzeCoda : public CodaBase {
protected:
    static void SetUpTestSuite() {
        casa = new QTemporaryDir;
        QDir(casa->path()).mkpath(QStringLiteral(".cups"));
        QFile opzioni(casa->path() + QStringLiteral("/.cups/lpoptions"));
        if (opzioni.open(QIODevice::WriteOnly)) opzioni.write("Dest Office_A4/draft copies=2\n");
        opzioni.close();
        qputenv("HOME", QFile::encodeName(casa->path()));
        CodaBase::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        CodaBase::TearDownTestSuite();
        delete casa;
        casa = nullptr;
    }
    static QTemporaryDir* casa;
};

QTemporaryDir* IstanzeCoda::casa = nullptr;

TEST_F(IstanzeCoda, AnInstancePrintsOnItsQueueWithItsOwnOptions) {
    // A one-page document, as the program hands its pages over.
    const QString file = pdfcheck::pdf_temporaneo(QStringLiteral("queue_instance"));
    {
        QPdfWriter scrittore(file);
        QPainter pittore(&scrittore);
        pittore.drawText(QPointF(100, 100), QStringLiteral("One page"));
    }
    struct Caso {
        QString destinazione;
        std::size_t fogli;
    };
    for (const Caso& c : {Caso{QStringLiteral("Office_A4/draft"), 2}, Caso{kA4, 1}}) {
        SCOPED_TRACE(c.destinazione.toStdString());
        EXPECT_TRUE(stampante_non_pronta(c.destinazione).isEmpty()) << stampante_non_pronta(c.destinazione).toStdString();
        QFile::remove(cups->uscita(kA4));
        const InvioCoda r = invia_alla_coda(c.destinazione, file, QStringLiteral("instance"), {{"media", "A4"}});
        ASSERT_TRUE(r.ok()) << r.errore.toStdString();
        EXPECT_EQ(cups->attendi_lavoro(kA4, r.lavoro), IPP_JSTATE_COMPLETED);
        const pdfcheck::Documento doc = pdfcheck::leggi_pdf(cups->uscita(kA4));
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        EXPECT_EQ(doc.pagine.size(), c.fogli);
    }
}

// ---- no printer at all -----------------------------------------------------------------------

class SenzaStampanti : public ::testing::Test {};

TEST_F(SenzaStampanti, ThePagesGoToAPdfFileAsBefore) {
    fixture::appQt();
    fixture::SchedulerCups vuoto(QStringLiteral("empty"));
    ASSERT_TRUE(vuoto.ok()) << vuoto.errore().toStdString();
    ServiziRegistrati registrati;
    Servizi* prima = impostaServizi(&registrati);
    Stato s;
    carica_testi(2, "Soffil", s.testi);
    EXPECT_FALSE(stampanti_installate());
    EXPECT_EQ(stampante_applicazione().outputFormat(), QPrinter::PdfFormat);
    const QString file = pdfcheck::pdf_temporaneo(QStringLiteral("queue_no_printer"));
    registrati.fileSalvataggio = file;
    QString etichetta;
    registrati.rispostaModale = [&](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        etichetta = box->Label1->text();
        box->Command1->click();
        return box->result();
    };
    const DatiOrdine d = fixture::ordine(3, 1);
    EXPECT_TRUE(apri_stampa(6, [d](Superficie& sup, const CampiStampa&) { stampa_ordine(sup, d); }, nullptr, s));
    impostaServizi(prima);
    EXPECT_EQ(etichetta, QStringLiteral("Printer:  PDF file"));
    EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
    const pdfcheck::Documento doc = pdfcheck::leggi_pdf(file);
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(doc.frase(0, QStringLiteral("X0001")));
}

}  // namespace
}  // namespace soffil::strada

// Qt's printer dialog leaves a clean-up that fails when the tests'
// application, a static object, ends among the other static objects (the
// program's own application ends inside main). Once the tests have run and
// their scheduler is stopped, the process ends without them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int esito = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(esito);
}
