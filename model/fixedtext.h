#pragma once

#include "model/cp1252.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

// A text of exactly N characters, held as the Windows-1252 bytes the
// project file stores. Assigning a shorter value pads it with spaces on
// the right, a longer one keeps its first N characters. A fresh value is
// N NUL bytes: the record before its first reset.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t width = N;

    FixedText() { m_bytes.fill('\0'); }

    // Assigns UTF-8 text (characters outside Windows-1252 become '?').
    void assign(std::string_view utf8) { assignBytes(utf8ToCp1252(utf8)); }

    // Assigns Windows-1252 bytes as they are.
    void assignBytes(std::string_view bytes)
    {
        const std::size_t n = std::min(bytes.size(), N);
        std::copy_n(bytes.begin(), n, m_bytes.begin());
        std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(n), m_bytes.end(), ' ');
    }

    std::string_view bytes() const { return {m_bytes.data(), N}; }

    // The whole text, padding included, as UTF-8.
    std::string utf8() const { return cp1252ToUtf8(bytes()); }

    // The text without its trailing spaces, as UTF-8: how it is compared
    // with list entries and shown in a box.
    std::string trimmedUtf8() const { return cp1252ToUtf8(trimmedBytes()); }

    std::string_view trimmedBytes() const
    {
        std::string_view v = bytes();
        const auto end = v.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view{} : v.substr(0, end + 1);
    }

    friend bool operator==(const FixedText &, const FixedText &) = default;

private:
    std::array<char, N> m_bytes;
};

} // namespace kelvane
