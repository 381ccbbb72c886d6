// The busy window shown while the archive installer runs.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace soffil {

class Filmato : public QWidget {
    Q_OBJECT
public:
    explicit Filmato(QWidget* parent = nullptr);

    QProgressBar* Animazione_1;  // a busy indicator: no range, always moving
    // What closing the window by its close box does instead of closing it
    // (the question whether to stop waiting); the program closes it itself.
    std::function<void()> alla_chiusura;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is a request to close the window, as its close box is.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace soffil
