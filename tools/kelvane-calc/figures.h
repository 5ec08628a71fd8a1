#pragma once

// Reading the report's texts back: where a print table field stands in
// totalsFields()' fixed order, and sums of shown figures.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane::calc {

// Position of a print table field in the order totalsFields() returns
// them; every name the writers use is one of the 64.
std::size_t totalsFieldIndex(std::string_view name);

// A sum of figures as the report shows them ("0.0", one decimal, with
// `decimalSeparator`): each shown figure is added exactly, tenth by tenth,
// so the sum is what a reader adding up the column gets. A blank figure
// adds nothing.
class FigureSum {
public:
    explicit FigureSum(std::string_view decimalSeparator) : m_separator(decimalSeparator) {}

    void add(std::string_view figure, long long times = 1);
    // The sum in the same format as the figures.
    std::string text() const;

private:
    std::string m_separator;
    // Whole tenths: exact up to 2^64 tenths, far beyond any real building.
    long double m_tenths = 0;
};

// The length of a UTF-8 text in characters, for lining up columns.
std::size_t displayWidth(std::string_view utf8);

// The bytes of a file name as valid UTF-8 (an invalid sequence becomes
// U+FFFD), for output that must be UTF-8.
std::string utf8Name(std::string_view bytes);

} // namespace kelvane::calc
