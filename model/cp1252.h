#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The project file keeps its texts as Windows-1252 bytes, one byte per
// character. These two convert between that code page and UTF-8.
//
// A character that Windows-1252 cannot represent is written as '?', the
// replacement Windows itself uses for its "best fit" conversions; invalid
// UTF-8 is treated the same way. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as the C1 control
// characters of the same value, so every byte survives a round trip.
std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);

} // namespace kelvane
