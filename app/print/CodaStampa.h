// The print system (CUPS) as the program meets it when it prints on a
// printer: is the printer there and ready, hand it a finished PDF, and what
// became of that job. Qt's printer hands its document over without a word
// about the answer, so the program sends the document itself and reads the
// answer here. CUPS_SERVER and the usual client settings choose the system.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QPrinter;

namespace soffil {

using OpzioniCoda = QList<QPair<QByteArray, QByteArray>>;

// Empty when the printer exists and takes jobs now; otherwise why not, in
// the user's language (stopped, not accepting jobs, gone, no print system).
QString stampante_non_pronta(const QString& stampante);

// The job options that Qt's printer would send for stampante's settings:
// the paper, copies and collation, two-sided printing and the options chosen
// in the printer dialog's properties.
OpzioniCoda opzioni_coda(const QPrinter& stampante);

struct InvioCoda {
    int lavoro = 0;  // the job's id; 0 when the system refused the document
    QString errore;  // why not, in the user's language
    bool ok() const { return lavoro > 0 && errore.isEmpty(); }
};

// Hands the PDF file to the printer's queue as one job titled titolo, then
// asks for the job: refused at once or cancelled by the system is an error.
InvioCoda invia_alla_coda(const QString& stampante, const QString& file, const QString& titolo,
                          const OpzioniCoda& opzioni);

}  // namespace soffil
