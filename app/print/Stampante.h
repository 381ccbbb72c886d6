// The application's printer: the one that Printer Setup chooses and every
// page prints on, for the whole run. Where no printer is installed it is a
// PDF printer on A4, and printing asks for the file to write.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace soffil {

// The one printer of the program, made on first use (needs the application
// object) and deleted with it.
QPrinter& stampante_applicazione();

// True when the system has at least one printer.
bool stampanti_installate();

// The name that the print dialog shows for the printer in use.
QString nome_stampante_applicazione();

// The system's printer dialog over the application's printer, its button
// saying that it chooses the printer, its "Print to File" proposing
// file_pdf_proposto(). False when the user cancelled.
bool scegli_stampante(QWidget* padre);

// The PDF file that Printer Setup and the print's file question propose:
// the one chosen last in either, at first Soffil.pdf in the user's documents
// folder (the home folder when that is missing or cannot be written).
QString file_pdf_proposto();
// Remembers file as the PDF file chosen last.
void ricorda_file_pdf(const QString& file);

}  // namespace soffil
