#include "frm_printbox.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "Accessibile.h"
#include "CasellaLimitata.h"
#include "CodaStampa.h"
#include "FileStampa.h"
#include "Servizi.h"
#include "Stampante.h"
#include "SuperficieStampante.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

constexpr int kCampo = 30;   // characters of a header field
constexpr int kNote = 300;   // characters of the notes

}  // namespace

frm_printbox::frm_printbox(PaginaStampa pagina, Stato& s, QWidget* parent)
    : QDialog(parent), s_(s), pagina_(std::move(pagina)) {
    setObjectName(QStringLiteral("frm_printbox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const TabellaTesti& t = s_.testi.testi_opzioni_stampa;
    setWindowTitle(t[-1]);

    Label1 = new EtichettaAccorciata(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Label2[i] = new QLabel(t[5 + i], this);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Text2[i] = new QLineEdit(this);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setMinimumWidth(220);
        nomina(Text2[i], t[5 + i]);
        griglia->addWidget(Label2[i], 1 + i, 0);
        griglia->addWidget(Text2[i], 1 + i, 1);
    }

    Frame1 = new QGroupBox(t[0], this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTabChangesFocus(true);
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 4 + 12);
    auto* note = new QVBoxLayout(Frame1);
    note->addWidget(Text1);
    note->addStretch();

    Command1 = new QPushButton(t[1], this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(t[2], this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(t[3], this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command1, &QPushButton::clicked, this, &frm_printbox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm_printbox::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_printbox::Command3_Click);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);

    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Frame1, 1);
    sotto->addLayout(pulsanti);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(sotto);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The out-of-limits warning that the data sheet's Print asked for is
    // offered as the notes of that page only, once.
    if (s_.tipo_stampa == 3 && s_.avviso_fuori_limiti)
        avviso_ = s_.testi.titolo_avviso + QStringLiteral(" ") + s_.testi.testo_fuori_limiti;
    s_.avviso_fuori_limiti = false;
    // The header fields keep at most 30 characters, the notes 300; the
    // company of the user data, which the settings file keeps in 80, comes
    // into the customer field as a copy for the pages, cut as the field
    // keeps it, which is what the pages print.
    for (int i = 0; i < 3; ++i) CasellaLimitata::applica(Text2[i], RegoleCasella{kCampo});
    CasellaLimitata::applica(Text1, RegoleCasella{kNote});
    CasellaLimitata::carica(Text1, avviso_.isEmpty() ? s_.note_stampa : avviso_, Caricamento::tagliato);
    if (s_.dati_stampa[0].isEmpty()) s_.dati_stampa[0] = s_.dati_utente[0].trimmed();
    for (int i = 0; i < 3; ++i) CasellaLimitata::carica(Text2[i], s_.dati_stampa[i], Caricamento::tagliato);
    aggiorna_stampante();
    Text1->setVisible(s_.tipo_stampa == 3);
    Command1->setDefault(true);
}

void frm_printbox::aggiorna_stampante() {
    Label1->impostaTesto(s_.testi.testi_opzioni_stampa[4] + QStringLiteral(":  ") + nome_stampante_applicazione());
}

CampiStampa frm_printbox::campi() const {
    CampiStampa c;
    for (int i = 0; i < 3; ++i) {
        c.etichette[i] = Label2[i]->text();
        c.dati[i] = Text2[i]->text();
    }
    c.titolo_note = Frame1->title();
    c.note = Text1->toPlainText();
    return c;
}

void frm_printbox::conserva_campi() {
    for (int i = 0; i < 3; ++i) s_.dati_stampa[i] = Text2[i]->text();
}

void frm_printbox::Command1_Click() {
    const int tipo = s_.tipo_stampa;
    if (tipo >= 1 && tipo <= 6) {
        if (!pagina_) {
            servizi().messaggio(testo_stampa(TestoStampa::pagina_mancante, s_), s_.testi.testi_opzioni_stampa[-1],
                                Servizi::Pulsanti::Ok, Servizi::Icona::Informazione);
        } else if (const QString ostacolo = controllo_ ? controllo_(campi()) : QString(); !ostacolo.isEmpty()) {
            servizi().messaggio(ostacolo, s_.testi.testi_opzioni_stampa[-1], Servizi::Pulsanti::Ok,
                                Servizi::Icona::Avviso);
            return;
        } else if (!stampa_documento(pagina_, campi(), s_)) {
            // Nothing printed: the dialog stays with its fields for another try.
            return;
        } else {
            stampato_ = true;
        }
    }
    s_.note_stampa = Text1->toPlainText();
    conserva_campi();
    accept();
}

void frm_printbox::Command2_Click() {
    scegli_stampante(this);
    aggiorna_stampante();
}

void frm_printbox::Command3_Click() {
    // Leaving keeps the user's notes; the warning offered at opening, left
    // as it was, is not theirs.
    const QString note = Text1->toPlainText();
    if (avviso_.isEmpty() || note != avviso_) s_.note_stampa = note;
    conserva_campi();
    reject();
}

std::unique_ptr<frm_printbox> crea_stampa(std::int16_t tipo, PaginaStampa pagina, QWidget* padre, Stato& s,
                                          ControlloStampa controllo) {
    s.tipo_stampa = tipo;
    auto dialogo = std::make_unique<frm_printbox>(std::move(pagina), s, padre);
    dialogo->impostaControllo(std::move(controllo));
    return dialogo;
}

bool apri_stampa(std::int16_t tipo, PaginaStampa pagina, QWidget* padre, Stato& s, ControlloStampa controllo) {
    const std::unique_ptr<frm_printbox> dialogo = crea_stampa(tipo, std::move(pagina), padre, s, std::move(controllo));
    servizi().eseguiModale(dialogo.get());
    return dialogo->stampato();
}

namespace {

// A PDF printer that writes file laid out as modello: the same sheet,
// margins, resolution and colours, so that the document is the one that
// modello would print.
std::unique_ptr<QPrinter> pdf_come(const QPrinter& modello, const QString& file) {
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(file);
    pdf->setResolution(modello.resolution());
    pdf->setPageLayout(modello.pageLayout());
    pdf->setColorMode(modello.colorMode());
    pdf->setDocName(modello.docName());
    pdf->setCreator(modello.creator());
    pdf->setFontEmbeddingEnabled(modello.fontEmbeddingEnabled());
    pdf->setPdfVersion(modello.pdfVersion());
    return pdf;
}

}  // namespace

bool stampa_documento(QPrinter& stampante, const PaginaStampa& pagina, const CampiStampa& campi, Stato& s) {
    // Every document is first written whole into a PDF file of its own and
    // checked; then it takes the place of the chosen file or goes to the
    // printer's queue. A failure anywhere is reported and leaves no file.
    const bool su_file = stampante.outputFormat() == QPrinter::PdfFormat;
    const QString nome =
        su_file ? testo_stampa(TestoStampa::file_pdf, s) + QStringLiteral(" ") +
                      QDir::toNativeSeparators(QFileInfo(stampante.outputFileName()).absoluteFilePath())
                : stampante.printerName();
    const auto fallito = [&](const QString& perche) {
        servizi().messaggio(testo_stampa(TestoStampa::stampa_fallita, s).arg(nome, perche),
                            s.testi.testi_opzioni_stampa[-1], Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
        return false;
    };
    if (!su_file) {
        if (const QString perche = stampante_non_pronta(stampante.printerName()); !perche.isEmpty())
            return fallito(perche);
    }
    FileStampa file(su_file ? stampante.outputFileName() : QString());
    if (!file.crea()) return fallito(file.errore());
    {
        const auto pdf = pdf_come(stampante, file.percorso());
        SuperficieStampante superficie(*pdf);
        if (pagina) pagina(superficie, campi);
        superficie.fine();
        if (!superficie.ok()) return fallito(superficie.errore() + file.scarta());
    }
    if (!file.controlla()) return fallito(file.errore());
    if (su_file) return file.sostituisci() || fallito(file.errore());
    const QString titolo = stampante.docName().isEmpty() ? QStringLiteral("Soffil") : stampante.docName();
    const InvioCoda invio = invia_alla_coda(stampante.printerName(), file.percorso(), titolo, opzioni_coda(stampante));
    return invio.ok() || fallito(invio.errore);
}

bool stampa_documento(const PaginaStampa& pagina, const CampiStampa& campi, Stato& s) {
    QPrinter& stampante = stampante_applicazione();
    if (stampante.outputFormat() != QPrinter::PdfFormat) return stampa_documento(stampante, pagina, campi, s);
    // A PDF file: every print asks for its file. The one chosen last in
    // Printer Setup, or printed last, is only proposed; the save dialog asks
    // before it replaces a file that exists. A file that could not be
    // written is never proposed again: its folder may be one the user cannot
    // write, or no folder at all.
    const QString prima = stampante.outputFileName();
    const QString proposta = prima.isEmpty() ? file_pdf_proposto() : prima;
    // The file written is the one the dialog asked about (it adds ".pdf" to
    // a name typed without it).
    const QString file = servizi().fileDaSalvare(testo_stampa(TestoStampa::file_pdf, s), proposta,
                                                 QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return false;
    stampante.setOutputFileName(file);
    if (!stampa_documento(stampante, pagina, campi, s)) {
        stampante.setOutputFileName(prima);
        return false;
    }
    ricorda_file_pdf(file);
    return true;
}

}  // namespace soffil
