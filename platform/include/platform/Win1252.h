// Windows-1252 single-byte text, the encoding of every archive, settings and
// language file and of the library boundary.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of one Windows-1252 byte (undefined codes: the C1
// control of the same number).
char32_t win1252ToUnicode(unsigned char byte);

// Single-byte Windows-1252 bytes to UTF-8. The five undefined codes map to
// the C1 control of the same number, so no byte is lost.
std::string win1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; characters without a code become '?'. Malformed
// UTF-8 bytes are taken as Latin-1 so a damaged text never throws.
std::string utf8ToWin1252(std::string_view utf8);

}  // namespace platform
