// The readable report: both tables of the Report screen for each room,
// then the summary.

#include "tools/kelvane-calc/formatwriters.h"

#include "engine/split.h"
#include "engine/workedtext.h"
#include "report/document/reportrows.h"
#include "tools/kelvane-calc/figures.h"
#include "units/units.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace kelvane::calc {
namespace {

struct Row {
    std::string caption;
    std::size_t figure;  // field positions in the room's texts
    std::size_t share;
};

std::vector<Row> rowsOf(std::span<const ReportRow> rows)
{
    std::vector<Row> out;
    for (const ReportRow &r : rows)
        out.push_back({r.text.toStdString(), totalsFieldIndex(r.figureField.toStdString()),
                       totalsFieldIndex(r.shareField.toStdString())});
    return out;
}

std::string headerText(std::span<const HeaderCell> header, int column)
{
    return header[static_cast<std::size_t>(column)].text.toStdString();
}

void pad(std::string &line, std::size_t width)
{
    line.append(width, ' ');
}

void left(std::string &line, std::string_view text, std::size_t width)
{
    line += text;
    pad(line, width - std::min(width, displayWidth(text)));
}

void right(std::string &line, std::string_view text, std::size_t width)
{
    pad(line, width - std::min(width, displayWidth(text)));
    line += text;
}

// Control characters of a free text would act on the terminal; they are
// shown as U+FFFD. Line breaks and tabs stay.
std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c0 = c < 0x20 && c != '\n' && c != '\t';
        const bool del = c == 0x7F;
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                        && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c0 || del || c1) {
            out += "\xEF\xBF\xBD";
            i += c1 ? 1 : 0;
        } else {
            out += text[i];
        }
    }
    return out;
}

class TextWriter : public ReportWriter {
public:
    TextWriter(std::ostream &out, UnitSystem units, std::string_view decimalSeparator, const WriterOptions &options)
        : m_out(out), m_units(units), m_options(options), m_gainSum(decimalSeparator), m_loadSum(decimalSeparator),
          m_gains(rowsOf(gainsRows())), m_loads(rowsOf(loadRows())),
          m_ratioHeader(headerText(gainsHeader(), 2)), m_totalGain(totalsFieldIndex("gain total")),
          m_totalLoad(totalsFieldIndex("rload total")),
          m_customer(totalsFieldIndex(kCustomerInfoField)), m_project(totalsFieldIndex(kProjectInfoField))
    {
        for (const auto *rows : {&m_gains, &m_loads})
            for (const Row &r : *rows)
                m_captionWidth = std::max(m_captionWidth, displayWidth(r.caption));
    }

    void room(const RoomEntry &room) override
    {
        const auto &f = room.texts.fields;
        std::string s;
        if (m_rooms++ > 0)
            s += '\n';
        const std::string name = utf8Name(room.file);
        s += name + '\n' + std::string(displayWidth(name), '=') + '\n';
        if (!room.error.empty())
            s += "The file could not be shown; these are the figures of a new default project.\n";
        info(s, "Customer Info:", f[m_customer].text);
        info(s, "Project Info:", f[m_project].text);

        std::size_t figureWidth = std::max(displayWidth(gainHeader(m_units)), displayWidth(loadHeader(m_units)));
        std::size_t shareWidth = displayWidth(m_ratioHeader);
        for (const auto *rows : {&m_gains, &m_loads}) {
            for (const Row &r : *rows) {
                figureWidth = std::max(figureWidth, displayWidth(f[r.figure].text));
                shareWidth = std::max(shareWidth, displayWidth(f[r.share].text));
            }
        }
        table(s, gainHeader(m_units), m_gains, f, figureWidth, shareWidth);
        table(s, loadHeader(m_units), m_loads, f, figureWidth, shareWidth);
        if (room.texts.incomplete)
            s += '\n' + std::string(kIncompleteNote) + '\n';
        sizing(s, room.texts, room.roomType);
        m_out << s;

        m_summary.push_back({name, f[m_totalGain].text, f[m_totalLoad].text});
        m_gainSum.add(f[m_totalGain].text);
        m_loadSum.add(f[m_totalLoad].text);
    }

    void failed(std::string_view, std::string_view) override {}

    void roomTable(const RoomTable &table) override { m_table = table; }

    void finish(bool withSummary) override
    {
        if (m_table && m_table->job) {
            std::string s = m_rooms > 0 ? "\n" : "";
            const std::string title = "Job: " + printable(m_table->title);
            s += title + '\n' + std::string(displayWidth(title), '=') + '\n';
            info(s, "Customer:", m_table->customer);
            info(s, "Notes:", m_table->notes);
            roomTableText(s, *m_table);
            m_out << s;
            return;
        }
        if (!withSummary)
            return;
        m_summary.push_back({"Sum", m_gainSum.text(), m_loadSum.text()});
        const std::string fileHeader = "File";
        const std::string gain(gainHeader(m_units));
        const std::string load(loadHeader(m_units));
        std::size_t fileWidth = fileHeader.size();
        std::size_t gainWidth = gain.size();
        std::size_t loadWidth = load.size();
        for (const SummaryLine &l : m_summary) {
            fileWidth = std::max(fileWidth, displayWidth(l.file));
            gainWidth = std::max(gainWidth, displayWidth(l.gain));
            loadWidth = std::max(loadWidth, displayWidth(l.load));
        }
        std::string s = m_rooms > 0 ? "\n" : "";
        if (m_table) {
            s += "Rooms\n=====\n";
            roomTableText(s, *m_table);
            s += '\n';
        }
        s += "Summary\n=======\n";
        const auto line = [&](const std::string &file, const std::string &g, const std::string &l) {
            left(s, file, fileWidth);
            s += "  ";
            right(s, g, gainWidth);
            s += "  ";
            right(s, l, loadWidth);
            s += '\n';
        };
        line(fileHeader, gain, load);
        for (std::size_t i = 0; i < m_summary.size(); ++i) {
            if (i + 1 == m_summary.size())
                s += std::string(fileWidth + gainWidth + loadWidth + 4, '-') + '\n';
            line(m_summary[i].file, m_summary[i].gain, m_summary[i].load);
        }
        m_out << s;
    }

private:
    struct SummaryLine {
        std::string file;
        std::string gain;
        std::string load;
    };

    // The equipment size and the plausibility notes under the tables,
    // then the sensible and latent load; the choice of a unit by its
    // sensible capacity is a note of the size.
    void sizing(std::string &s, const RoomTexts &texts, RoomType roomType) const
    {
        const std::string_view sep = texts.decimalSeparator;
        s += "\nEquipment Size\n";
        for (const std::string &line : sizingLines(equipmentSize(texts.details), m_units, sep))
            s += line + '\n';
        for (const std::string &line : splitSizingLines(texts.split, m_units, sep))
            s += line + '\n';
        for (const PlausibilityNote &note : plausibilityNotes(texts.details, roomType, m_units, sep))
            s += "Note: " + note.text + '\n';
        const auto notes = splitNotes(texts.split, m_units, sep);
        for (const SplitNote &note : notes) {
            if (note.kind == SplitNoteKind::ChosenBySensible)
                s += "Note: " + note.text + '\n';
        }
        s += "\nSensible and Latent Load\n";
        for (const std::string &line : roomSplitLines(texts.split, m_units, sep))
            s += line + '\n';
        for (const SplitNote &note : notes) {
            if (note.kind != SplitNoteKind::ChosenBySensible)
                s += "Note: " + note.text + '\n';
        }
    }

    // The room table with its block total row, the block's lines and why
    // any room is not counted or carries a warning.
    void roomTableText(std::string &s, const RoomTable &table) const
    {
        std::vector<const JobTableRow *> rows{&table.header};
        for (const RoomTableEntry &room : table.rooms)
            rows.push_back(&room.row);
        rows.push_back(&table.blockRow);
        std::array<std::size_t, kJobColumnCount> width{};
        for (const JobTableRow *row : rows) {
            // The block row's statement stands on its own line below.
            for (std::size_t c = 0; c + 1 < width.size(); ++c)
                width[c] = std::max(width[c], displayWidth(printable(row->cells[c])));
        }
        s += '\n';
        for (const JobTableRow *row : rows) {
            if (row == &table.blockRow)
                s += std::string(std::accumulate(width.begin(), width.end() - 1, std::size_t{0}) + 2 * (width.size() - 1),
                                 '-') + '\n';
            std::string l;
            for (std::size_t c = 0; c < width.size(); ++c) {
                const std::string cell = row == &table.blockRow && c + 1 == width.size() ? std::string()
                                                                                          : printable(row->cells[c]);
                if (c > 0)
                    l += "  ";
                if (c == 0 || c + 1 == width.size())
                    left(l, cell, width[c]);
                else
                    right(l, cell, width[c]);
            }
            while (!l.empty() && l.back() == ' ')
                l.pop_back();
            s += l + '\n';
        }
        s += '\n';
        for (const std::string &line : table.blockLines)
            s += line + '\n';
        for (const RoomTableEntry &room : table.rooms) {
            if (!room.message.empty())
                s += "Note: " + printable(room.row.cells[0]) + " (" + room.file + "): " + printable(room.message) + '\n';
        }
    }

    void info(std::string &s, std::string_view label, const std::string &text) const
    {
        // Continuation lines stand under the first; an empty text leaves
        // the label alone on its line.
        const std::size_t indent = 15;
        s += label;
        if (!text.empty())
            pad(s, indent - label.size());
        for (const char c : printable(text)) {
            s += c;
            if (c == '\n')
                pad(s, indent);
        }
        s += '\n';
    }

    void table(std::string &s, std::string_view header, const std::vector<Row> &rows,
               const std::array<TotalsField, 64> &f, std::size_t figureWidth, std::size_t shareWidth) const
    {
        s += '\n';
        const auto line = [&](std::string_view caption, std::string_view figure, std::string_view share) {
            std::string l;
            left(l, caption, m_captionWidth);
            l += "  ";
            right(l, figure, figureWidth);
            l += "  ";
            right(l, share, shareWidth);
            while (!l.empty() && l.back() == ' ')
                l.pop_back();
            s += l + '\n';
        };
        line("", header, m_ratioHeader);
        for (const Row &r : rows)
            line(r.caption, f[r.figure].text, f[r.share].text);
    }

    std::ostream &m_out;
    UnitSystem m_units;
    WriterOptions m_options;
    FigureSum m_gainSum;
    FigureSum m_loadSum;
    std::vector<Row> m_gains;
    std::vector<Row> m_loads;
    std::string m_ratioHeader;
    std::size_t m_totalGain;
    std::size_t m_totalLoad;
    std::size_t m_customer;
    std::size_t m_project;
    std::size_t m_captionWidth = 0;
    std::size_t m_rooms = 0;
    std::vector<SummaryLine> m_summary;
    std::optional<RoomTable> m_table;
};

} // namespace

std::unique_ptr<ReportWriter> makeTextWriter(std::ostream &out, UnitSystem units, std::string_view decimalSeparator,
                                             const WriterOptions &options)
{
    return std::make_unique<TextWriter>(out, units, decimalSeparator, options);
}

} // namespace kelvane::calc
