#pragma once
// The single-byte Windows code pages a rich-text file names with
// "\ansicpg" for its "\'hh" escapes.
#include <QtGlobal>

namespace tw::rtf {

// The character of the byte in the code page. Windows-1250, -1251, -1252,
// -1253, -1254 and -1257 are known; any other number reads as Windows-1252.
char16_t codePageChar(int codePage, unsigned char byte);

} // namespace tw::rtf
