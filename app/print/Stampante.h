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
// saying that it chooses the printer. False when the user cancelled.
bool scegli_stampante(QWidget* padre);

}  // namespace soffil
