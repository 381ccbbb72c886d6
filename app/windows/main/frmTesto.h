// A read-only window showing one text file, such as the licence text.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace soffil {

class frmTesto : public QWidget {
    Q_OBJECT
public:
    explicit frmTesto(QWidget* parent = nullptr);

    QPlainTextEdit* Testo;

    // Shows the file (Windows-1252, or UTF-8 with its byte-order mark);
    // false when it cannot be read, and the window stays empty.
    bool apri(const QString& percorso);
};

// A new viewer window on the licence text eula.txt of the archive folder,
// not yet shown; none when the file is missing or cannot be read.
frmTesto* finestra_licenza(const QString& cartella_programma);
// Opens the licence text in a new viewer window and shows it; nothing
// happens when the file is missing.
void mostra_licenza(const QString& cartella_programma);

}  // namespace soffil
