/*
 * Returns the single notifier, built on first call and shared by every caller.
 */
#include "Notifiche.h"

namespace soffil {

Notifiche& Notifiche::istanza() {
    static Notifiche notifiche;
    return notifiche;
}

}  // namespace soffil
