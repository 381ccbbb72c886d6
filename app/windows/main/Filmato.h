// The busy window shown while the archive installer runs.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace soffil {

class Filmato : public QWidget {
    Q_OBJECT
public:
    explicit Filmato(QWidget* parent = nullptr);

    QProgressBar* Animazione_1;  // a busy indicator: no range, always moving
};

}  // namespace soffil
