#include "Stampante.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "Servizi.h"
#include "SuperficieStampante.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

QPrinter* stampante_ = nullptr;

void elimina_stampante() {
    delete stampante_;
    stampante_ = nullptr;
}

}  // namespace

bool stampanti_installate() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

QPrinter& stampante_applicazione() {
    if (!stampante_) {
        stampante_ = new QPrinter(QPrinter::HighResolution);
        if (!stampanti_installate()) {
            stampante_->setOutputFormat(QPrinter::PdfFormat);
            stampante_->setPageSize(QPageSize(QPageSize::A4));
        }
        // Deleted with the application, while the print system still runs.
        qAddPostRoutine(elimina_stampante);
    }
    return *stampante_;
}

QString nome_stampante_applicazione() { return nome_stampante(stampante_applicazione()); }

bool scegli_stampante(QWidget* padre) {
    QPrinter& stampante = stampante_applicazione();
    // Qt's dialog changes the printer as soon as another one is picked in
    // its list; what was chosen before comes back when the user cancels.
    const QPrinter::OutputFormat formato = stampante.outputFormat();
    const QString nome = stampante.printerName();
    const QString file = stampante.outputFileName();
    const QPageLayout pagina = stampante.pageLayout();
    QPrintDialog dialogo(&stampante, padre);
    dialogo.setObjectName(QStringLiteral("dialogo_stampante"));
    // Here the dialog chooses the printer; it prints nothing.
    for (QDialogButtonBox* pulsanti : dialogo.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = pulsanti->button(QDialogButtonBox::Ok)) ok->setText(testo_stampa(TestoStampa::scegli));
    if (servizi().eseguiModale(&dialogo) != QDialog::Accepted) {
        stampante.setOutputFormat(formato);
        if (formato == QPrinter::NativeFormat) stampante.setPrinterName(nome);
        stampante.setOutputFileName(file);
        stampante.setPageLayout(pagina);
        return false;
    }
    // Another printer prints on its own paper, unless the user chose a paper
    // in the dialog.
    if (stampante.outputFormat() == QPrinter::NativeFormat && stampante.printerName() != nome &&
        stampante.pageLayout().pageSize().isEquivalentTo(pagina.pageSize())) {
        const QPageSize carta = QPrinterInfo::printerInfo(stampante.printerName()).defaultPageSize();
        if (carta.isValid()) stampante.setPageSize(carta);
    }
    return true;
}

}  // namespace soffil
