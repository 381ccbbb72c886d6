#include "Stampante.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <unistd.h>

#include "Servizi.h"
#include "SuperficieStampante.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

QPrinter* stampante_ = nullptr;
QString ultimo_file_pdf_;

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

QString file_pdf_proposto() {
    if (!ultimo_file_pdf_.isEmpty()) return ultimo_file_pdf_;
    // Where desktop programs save documents, when the user can write there.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const bool scrivibile = !documenti.isEmpty() &&
                            ::access(QFile::encodeName(documenti).constData(), W_OK | X_OK) == 0 &&
                            QFileInfo(documenti).isDir();
    return QDir(scrivibile ? documenti : QDir::homePath()).filePath(QStringLiteral("Soffil.pdf"));
}

void ricorda_file_pdf(const QString& file) { ultimo_file_pdf_ = file; }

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
    // Qt's dialog would propose print.pdf in the home folder: "Print to
    // File" proposes the same file as the print's own file question.
    if (file.isEmpty())
        if (auto* campo = dialogo.findChild<QLineEdit*>(QStringLiteral("filename")))
            campo->setText(file_pdf_proposto());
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
    if (stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty())
        ricorda_file_pdf(stampante.outputFileName());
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
