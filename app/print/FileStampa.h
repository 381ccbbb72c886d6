// The file that a printed document is written into before it goes anywhere:
// a temporary file beside the PDF the user chose (or in the temporary folder,
// for a printer). Qt's PDF writer reports no failed write, so the file is
// checked after the writer closed it: flushed to the disk, larger than zero
// and a whole PDF. Only then does it replace the target; otherwise it is
// removed and the old target stays as it was.
#pragma once

#include <QString>

namespace soffil {

class FileStampa {
public:
    // destinazione: the PDF to replace at the end; empty for a document that
    // goes to a printer (the file is then made in the temporary folder).
    explicit FileStampa(QString destinazione = {});
    ~FileStampa();  // removes the temporary file unless it replaced the target
    FileStampa(const FileStampa&) = delete;
    FileStampa& operator=(const FileStampa&) = delete;

    // Checks the target and makes the temporary file; false with errore().
    bool crea();
    // Where the writer writes.
    QString percorso() const { return temporaneo_; }
    // Flushes the written file to the disk and checks it; false with errore().
    bool controlla();
    // After controlla(): renames the file over the target (keeping the old
    // target's permissions, or the usual ones of a new file); false with errore().
    bool sostituisci();
    // What failed, in the user's language.
    QString errore() const { return errore_; }

private:
    QString destinazione_;
    QString temporaneo_;
    QString errore_;
    bool controllato_ = false;
};

// The file that a print to the chosen name replaces: the name itself (a
// regular file or a name not yet taken) or the regular file that its links
// lead to, each link followed only where the kernel would follow it. Empty,
// with perche saying why in the user's language, for anything else: a link
// of another user in a shared sticky folder, a link that leads nowhere, a
// folder, a pipe, a device or a socket.
QString file_da_sostituire(const QString& scelto, QString& perche);

// Why the writing of file stopped short, as the system says it: the disk
// full, or the file-size limit reached; empty when neither is the case.
QString perche_file_corto(const QString& file);

// Empty when file holds a whole PDF: its header, a trailer at the very end
// whose startxref points at the cross-reference table, and every object of
// that table where the table says; otherwise what is wrong with it.
QString pdf_intero(const QString& file);

}  // namespace soffil
