// One row per room: the file, the total gain and every load row, under a
// header row of print table field names; with several files a last row
// "Sum" adds up each column. RFC 4180: CRLF line ends, a field with a
// comma, a quote or a line break is quoted and its quotes doubled.

#include "tools/kelvane-calc/figures.h"
#include "tools/kelvane-calc/formatwriters.h"

#include <array>
#include <vector>

namespace kelvane::calc {
namespace {

constexpr std::array<std::string_view, 9> kColumns = {
    "gain total", "rload env", "rload sol", "rload prod", "rload resp",
    "rload amb",  "rload sup", "rload safe", "rload total"};

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

class CsvWriter : public ReportWriter {
public:
    explicit CsvWriter(std::ostream &out) : m_out(out)
    {
        std::string header = "file";
        for (const std::string_view column : kColumns) {
            m_index.push_back(totalsFieldIndex(column));
            m_sums.emplace_back(".");
            header += ',';
            header += column;
        }
        m_out << header << "\r\n";
    }

    void room(const RoomEntry &room) override
    {
        std::string line = csvField(utf8Name(room.file));
        for (std::size_t c = 0; c < m_index.size(); ++c) {
            const std::string &figure = room.texts.fields[m_index[c]].text;
            m_sums[c].add(figure);
            line += ',';
            line += csvField(figure);
        }
        m_out << line << "\r\n";
    }

    void failed(std::string_view, std::string_view) override {}

    void finish(bool withSummary) override
    {
        if (!withSummary)
            return;
        std::string line = "Sum";
        for (const FigureSum &sum : m_sums)
            line += ',' + sum.text();
        m_out << line << "\r\n";
    }

private:
    std::ostream &m_out;
    std::vector<std::size_t> m_index;
    std::vector<FigureSum> m_sums;
};

} // namespace

std::unique_ptr<ReportWriter> makeCsvWriter(std::ostream &out) { return std::make_unique<CsvWriter>(out); }

} // namespace kelvane::calc
