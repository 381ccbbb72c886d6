// Tells the open windows that the language or the units changed, so each
// re-captions or redisplays itself; windows connect when they are made, so
// they are served in the order they were loaded (main window first).
#pragma once

#include <QObject>

namespace soffil {

class Notifiche : public QObject {
    Q_OBJECT
public:
    static Notifiche& istanza();

signals:
    void testi_cambiati();   // the text tables hold a new language
    // The units dialog's OK; caselle: it set the selection window's unit
    // boxes ("All units"), whose handlers then take each box's unit.
    void unita_cambiate(bool caselle = true);
    void subset_cambiato();  // another product subset is in force
};

}  // namespace soffil
