#include "tools/kelvane-calc/figures.h"

#include "engine/loadsummary.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kelvane::calc {

std::size_t totalsFieldIndex(std::string_view name)
{
    static const auto fields = totalsFields(LoadSummary{}, UnitSystem::International, {}, {});
    const auto it = std::find_if(fields.begin(), fields.end(), [name](const TotalsField &f) { return f.name == name; });
    return static_cast<std::size_t>(it - fields.begin());
}

void FigureSum::add(std::string_view figure, long long times)
{
    // The digits of a one-decimal figure, separator left out, are its
    // tenths.
    long double tenths = 0;
    for (const char c : figure) {
        if (c >= '0' && c <= '9')
            tenths = tenths * 10 + (c - '0');
    }
    m_tenths += (figure.starts_with('-') ? -tenths : tenths) * static_cast<long double>(times);
}

std::string FigureSum::text() const
{
    if (m_tenths == 0)
        return "0" + m_separator + "0";
    std::array<char, 8192> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(m_tenths),
                                         std::chars_format::fixed, 0);
    std::string digits = ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    if (digits.size() < 2)
        digits.insert(0, "0");
    std::string text = m_tenths < 0 ? "-" : "";
    text += std::string_view(digits).substr(0, digits.size() - 1);
    text += m_separator;
    text += digits.back();
    return text;
}

std::size_t displayWidth(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string utf8Name(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

} // namespace kelvane::calc
