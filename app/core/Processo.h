// What the program sets for its own process before anything else runs. The
// program's entry calls it first; tests that meet the same conditions run it
// too, so that they see what the program sees.
#pragma once

namespace soffil {

// A file-size limit (a quota, a limit that a login shell set) must not end
// the program in the middle of a write: with SIGXFSZ caught by a handler that
// does nothing, a write beyond the limit fails with EFBIG and is reported
// like one on a full disk. Every program started from here gets the signal
// at its default.
void prepara_processo();

}  // namespace soffil
