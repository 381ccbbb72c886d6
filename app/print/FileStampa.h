// The file that a printed document is written into before it goes anywhere:
// a temporary file beside the PDF the user chose (or in the temporary folder,
// for a printer). Qt's PDF writer reports no failed write, so the file is
// checked after the writer closed it: flushed to the disk, larger than zero
// and a whole PDF. Only then does it replace the target; otherwise it is
// removed and the old target stays as it was.
//
// The temporary file is kept open from its making to its rename, and never
// reopened by its name: the writer writes it, and it is checked, given its
// permissions and renamed, through its descriptor and in the folder found
// when the target was checked. It has no name at all until then where the
// file system allows it, so a print killed meanwhile leaves nothing behind;
// elsewhere it is named after the print's process, the user's alone until
// the end, and a later print of the same file removes what such a print
// left once its process has ended.
// In a folder that other users may write, what they put under its name
// meanwhile (a link to another file of the user) is never written, changed
// or moved into place: the print fails and says so.
#pragma once

#include <QString>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Descriptor.h"

namespace platform {
class ReplacementFile;
}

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
    // The target is the name chosen (a regular file or a name not yet taken)
    // or the regular file that its links lead to, each link (of the last
    // name and of every folder on the way) followed only as
    // platform::mayFollowLink allows; refused, with the reason, are a link of
    // another user (but root) in a folder that others may write, sticky or
    // not, a link that leads nowhere, a folder, a pipe, a device, a socket,
    // a file the user may not write, a name ending in "/", a name longer than
    // its folder takes, and what the file system keeps from change (an
    // immutable folder or file, an append-only file, a file in an
    // append-only folder).
    bool crea();
    // Where the writer writes: a name of the open temporary file itself.
    QString percorso() const { return percorso_; }
    // Flushes the written file to the disk and checks it; false with errore().
    bool controlla();
    // After controlla(): renames the file over the target (keeping the old
    // target's permissions, group and ACL where it is the user's own, as
    // platform::isOwnFileThere decides, else the rights of any file the user
    // makes in that folder, none that the old target did not give its group
    // or others);
    // false with errore(), everything left as it was, when the target has
    // meanwhile become something other than a file or the temporary name no
    // longer is the file written. In an append-only folder the file only
    // takes a free name; where it had to be written anew there and that
    // failed (a file system without links, the disk full), the empty file
    // that the folder keeps under the name is said.
    bool sostituisci();
    // What failed, in the user's language.
    QString errore() const { return errore_; }
    // Removes the temporary file now, as a failure leaves it; empty, or
    // where its name cannot go (an append-only folder), what a message adds
    // to say so, naming it (the file is emptied).
    QString scarta();

private:
    QString destinazione_;  // the target, as messages name it
    std::string nome_;      // the target's name in its folder
    platform::Descriptor cartella_;  // the target's folder, open
    QString cartella_mostrata_;      // and as messages name it
    std::unique_ptr<platform::ReplacementFile> file_;
    QString percorso_;
    // The rights of any file the user makes in the target's folder: given
    // at the end to a file that replaces no file of his own (none for a
    // printer's document, which stays his alone).
    std::optional<mode_t> modo_file_nuovo_;
    QString errore_;
    bool controllato_ = false;
    bool solo_aggiunte_ = false;  // the folder is append-only: the file goes only where its name is free
};

// Why the writing of file stopped short, as the system says it: the disk
// full, or the file-size limit reached; empty when neither is the case.
QString perche_file_corto(const QString& file);

// Empty when file holds a whole PDF: its header, a trailer at the very end
// whose startxref points at the cross-reference table, and every object of
// that table where the table says; otherwise what is wrong with it.
QString pdf_intero(const QString& file);

}  // namespace soffil
