// The print dialog's texts that the printing code itself shows: the printer
// dialog's choose button, the failure messages and their reasons, and the
// name of the PDF file that stands in for a missing printer.
#pragma once

#include <QString>

namespace soffil {

struct Stato;

enum class TestoStampa {
    scegli = 8,            // the printer dialog's button that takes the chosen printer
    pagina_mancante = 9,   // a kind whose page cannot be printed
    stampa_fallita = 10,   // "%1" the printer, "%2" the reason
    inizio_fallito = 11,
    pagina_fallita = 12,
    fine_fallita = 13,
    file_pdf = 14,         // the printer's name when a PDF file stands in for it
    note_troppo_lunghe = 15,  // "%1" the lines of the notes, "%2" the lines that fit
    // Why a document did not reach its file or printer (the "%2" of stampa_fallita).
    file_non_creato = 16,        // "%1" the folder, "%2" the system's reason
    file_incompleto = 17,        // "%1" the system's reason
    file_non_sostituito = 18,    // "%1" the system's reason
    stampante_ferma = 19,        // "%1" the printer's own message, may be empty
    stampante_non_accetta = 20,
    stampante_assente = 21,
    sistema_assente = 22,        // "%1" the print system's reason
    lavoro_rifiutato = 23,       // "%1" the print system's reason
    lavoro_annullato = 24,
    // Why a file is not replaced, decided before the document is drawn.
    link_altrui = 25,            // "%1" the link, in a folder that others may write
    link_vuoto = 26,             // "%1" the link, "%2" the missing name it leads to
    non_file_cartella = 27,      // "%1" the name
    non_file_pipe = 28,          // "%1" the name
    non_file_dispositivo = 29,   // "%1" the name
    non_file_socket = 30,        // "%1" the name
    file_irraggiungibile = 31,   // "%1" the name, "%2" the system's reason
    nome_troppo_lungo = 32,      // "%1" the name, "%2" its length in bytes, "%3" the folder's longest
    nome_di_cartella = 33,       // "%1" the name chosen, ending in "/"
    solo_aggiunte = 34,          // "%1" the folder or file kept append-only
    immutabile = 35,             // "%1" the folder or file kept immutable
    // Added to a failure's reason where its temporary file stays.
    temporaneo_rimasto = 36,     // "%1" the temporary file, "%2" the system's reason
    // A new name in an append-only folder: the file not made there, the
    // empty file that stays under the name, the folder whose file system
    // makes no file without a name.
    file_non_fatto = 37,         // "%1" the file, "%2" the system's reason
    vuoto_rimasto = 38,          // "%1" the file
    solo_aggiunte_senza_nome = 39,  // "%1" the folder
};

// The text in the current language (testi_opzioni_stampa); the built-in
// English one when the tables are not loaded.
QString testo_stampa(TestoStampa t);
QString testo_stampa(TestoStampa t, const Stato& s);

// Why a written document did not take its file's place: its temporary file
// (named) was replaced by another meanwhile. In the current language.
QString testo_temporaneo_sostituito(const QString& temporaneo);

}  // namespace soffil
