#include "Stampante.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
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
    QPrintDialog dialogo(&stampante_applicazione(), padre);
    dialogo.setObjectName(QStringLiteral("dialogo_stampante"));
    // Here the dialog chooses the printer; it prints nothing.
    for (QDialogButtonBox* pulsanti : dialogo.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = pulsanti->button(QDialogButtonBox::Ok)) ok->setText(testo_stampa(TestoStampa::scegli));
    return servizi().eseguiModale(&dialogo) == QDialog::Accepted;
}

}  // namespace soffil
