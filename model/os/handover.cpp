#include "model/os/handover.h"

namespace kelvane::os {

std::string handOverHeader(std::size_t size)
{
    std::string header(4, '\0');
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return header;
}

} // namespace kelvane::os
