// One row per room: the file, the total gain and every load row, under a
// header row of print table field names; with several files a last row
// "Sum" adds up each column. With the sizing columns the row goes on with
// the equipment size and the plausibility notes; the "Sum" row leaves
// those empty. A job's rows end on the Job window's split columns
// (sensible, latent, SHR, supply air, supply airflow, as that table shows
// them), in which the "Block" row holds the block's sums and the "Block
// load" row the split of the block load. RFC 4180: CRLF line ends, a field with a
// comma, a quote or a line break is quoted and its quotes doubled.

#include "engine/split.h"
#include "tools/kelvane-calc/figures.h"
#include "tools/kelvane-calc/formatwriters.h"
#include "report/document/reportrows.h"
#include "units/units.h"

#include <array>
#include <vector>

namespace kelvane::calc {
namespace {

constexpr std::array<std::string_view, 9> kColumns = {
    "gain total", "rload env", "rload sol", "rload prod", "rload resp",
    "rload amb",  "rload sup", "rload safe", "rload total"};

// The sensible and latent load, then the sizing columns, after the
// report's; their notes join the sizing notes.
constexpr std::array<std::string_view, 12> kSplitColumns = {
    "sensible kW", "latent kW", "sensible BTU/h", "latent BTU/h", "SHR", "moisture kg/h", "moisture lb/h",
    "supply air C", "supply m3/h", "supply L/s", "supply cu.ft/min", "supply air changes"};
constexpr std::array<std::string_view, 12> kSplitCaptions = {
    "Sensible Load (kW)", "Latent Load (kW)", "Sensible Load (BTU/h)", "Latent Load (BTU/h)",
    "Sensible Heat Ratio", "Moisture (kg/h)", "Moisture (lb/h)", "Supply Air Temperature (°C)",
    "Supply Airflow (m³/h)", "Supply Airflow (L/s)", "Supply Airflow (cu.ft/min)", "Supply Air Changes (/h)"};
constexpr std::array<std::string_view, 9> kSizingColumns = {
    "load kW", "load BTU/h", "load tons", "nominal kW", "nominal BTU/h", "floor area m2", "W/m2",
    "BTU/h per sq ft", "notes"};
constexpr std::array<std::string_view, 9> kSizingCaptions = {
    "Load (kW)", "Load (BTU/h)", "Load (tons)", "Next Nominal Unit (kW)", "Next Nominal Unit (BTU/h)",
    "Floor Area (m²)", "Load per Floor Area (W/m²)", "Load per Floor Area (BTU/h per sq ft)", "Notes"};

// The Job window's columns a job's rows end on, by field name.
constexpr std::array<std::pair<JobColumn, std::string_view>, 5> kJobColumns = {{
    {JobColumn::Sensible, "sensible"},
    {JobColumn::Latent, "latent"},
    {JobColumn::SensibleHeatRatio, "sensible heat ratio"},
    {JobColumn::SupplyAir, "supply air"},
    {JobColumn::SupplyFlow, "supply airflow"},
}};

// A report column by the Report screen's caption of its row and the
// unit of its figures: "Enclosures (temp. diff.) (W)". The two tables
// both end on "Total"; the table's heading tells them apart.
std::string columnCaption(std::string_view field, UnitSystem units)
{
    const std::string unit = units == UnitSystem::American ? " (BTU/h)" : " (W)";
    for (const auto &[rows, table] : {std::pair{gainsRows(), "Heat Gain"}, std::pair{loadRows(), "Heat Load"}}) {
        for (const ReportRow &row : rows) {
            if (row.figureField.toStdString() != field)
                continue;
            const std::string caption = row.text.toStdString();
            return (caption == "Total" ? std::string(table) + " Total" : caption) + unit;
        }
    }
    return std::string(field);
}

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
    CsvWriter(std::ostream &out, UnitSystem units, const WriterOptions &options) : m_out(out), m_options(options)
    {
        const bool captions = m_options.csvCaptions;
        std::string header = captions ? "File" : "file";
        if (m_options.job)
            header += captions ? ",Room,Count" : ",room,count";
        for (const std::string_view column : kColumns) {
            m_index.push_back(totalsFieldIndex(column));
            m_sums.emplace_back(".");
            m_blockSums.emplace_back(".");
            header += ',';
            header += csvField(captions ? columnCaption(column, units) : std::string(column));
        }
        if (m_options.csvSizing) {
            for (const std::string_view column : captions ? kSplitCaptions : kSplitColumns) {
                header += ',';
                header += csvField(column);
            }
            for (const std::string_view column : captions ? kSizingCaptions : kSizingColumns) {
                header += ',';
                header += csvField(column);
            }
        }
        if (m_options.job) {
            const JobTableRow captionsRow = jobTableHeader(units);
            for (const auto &[column, field] : kJobColumns)
                header += ',' + csvField(captions ? captionsRow.cell(column) : std::string(field));
        }
        m_out << header << "\r\n";
    }

    void room(const RoomEntry &room) override
    {
        std::string line = csvField(utf8Name(room.file));
        if (m_options.job)
            line += ',' + csvField(room.name) + ',' + std::to_string(room.count);
        for (std::size_t c = 0; c < m_index.size(); ++c) {
            const std::string &figure = room.texts.fields[m_index[c]].text;
            m_sums[c].add(figure);
            m_blockSums[c].add(figure, room.count);
            line += ',';
            line += csvField(figure);
        }
        if (m_options.csvSizing)
            sizing(line, room.texts, room.roomType);
        if (m_options.job && room.row)
            jobCells(line, *room.row);
        m_out << line << "\r\n";
    }

    void failed(std::string_view, std::string_view) override {}

    // A job ends on its block: each column times the counts, added up,
    // and the total after the diversity factor.
    void roomTable(const RoomTable &table) override
    {
        if (!table.job)
            return;
        std::string line = "Block," + csvField(kBlockHonesty) + ',' + std::to_string(table.block.units);
        for (const FigureSum &sum : m_blockSums)
            line += ',' + sum.text();
        if (m_options.csvSizing)
            line += std::string(kSplitColumns.size() + kSizingColumns.size(), ',');
        jobCells(line, table.blockRow);
        m_out << line << "\r\n";

        // file, room, count, then the figures: only the total load is the block's.
        line = "Block load,diversity " + formatFixed(table.block.diversityPercent, 0, ".") + " %,";
        line += std::string(kColumns.size(), ',') + formatFixed(table.block.blockLoad, 1, ".");
        if (m_options.csvSizing) {
            line += std::string(kSplitColumns.size(), ',');
            sizingFigures(line, table.block.size);
            line += ',' + csvField(kBlockHonesty);
        }
        const BlockFigures &b = table.block;
        const auto n = [](double v, int decimals) { return formatFixed(v, decimals, "."); };
        line += ',' + n(b.blockSensible, 1) + ',' + n(b.blockLatent, 1) + ',' +
                (b.sensibleHeatRatio ? n(*b.sensibleHeatRatio, 2) : std::string("none")) + ",," +
                n(b.blockSupplyFlow, 1);
        m_out << line << "\r\n";
    }

    void finish(bool withSummary) override
    {
        if (!withSummary)
            return;
        std::string line = "Sum";
        for (const FigureSum &sum : m_sums)
            line += ',' + sum.text();
        if (m_options.csvSizing)
            line += std::string(kSplitColumns.size() + kSizingColumns.size(), ',');
        m_out << line << "\r\n";
    }

private:
    static void jobCells(std::string &line, const JobTableRow &row)
    {
        for (const auto &[column, field] : kJobColumns)
            line += ',' + csvField(row.cell(column));
    }

    void sizing(std::string &line, const RoomTexts &texts, RoomType roomType) const
    {
        splitFigures(line, texts.split);
        sizingFigures(line, equipmentSize(texts.details));
        std::string notes;
        for (const PlausibilityNote &note : plausibilityNotes(texts.details, roomType, texts.units, "."))
            notes += (notes.empty() ? "" : " ") + note.text;
        for (const SplitNote &note : splitNotes(texts.split, texts.units, "."))
            notes += (notes.empty() ? "" : " ") + note.text;
        line += ',';
        line += csvField(notes);
    }

    static void splitFigures(std::string &line, const LoadSplit &p)
    {
        const auto number = [](double v, int decimals) { return formatFixed(v, decimals, "."); };
        const auto btuh = [](double w) { return toShown(w, Quantity::ReportHeat, UnitSystem::American); };
        for (const std::string &value :
             {number(p.sensible / 1000.0, 3), number(p.latent / 1000.0, 3), number(btuh(p.sensible), 1),
              number(btuh(p.latent), 1), p.sensibleHeatRatio ? number(*p.sensibleHeatRatio, 3) : std::string(),
              number(p.moistureKilogramsPerHour, 3), number(p.moisturePoundsPerHour, 3),
              number(p.supplyTemperature, 2), p.supplyFlow ? number(*p.supplyFlow, 1) : std::string(),
              p.supplyFlow ? number(p.supplyLitresPerSecond, 1) : std::string(),
              p.supplyFlow ? number(p.supplyCubicFeetPerMinute, 1) : std::string(),
              p.supplyAirChanges ? number(*p.supplyAirChanges, 1) : std::string()}) {
            line += ',';
            line += value;
        }
    }

    static void sizingFigures(std::string &line, const EquipmentSize &e)
    {
        const auto number = [](double v, int decimals) { return formatFixed(v, decimals, "."); };
        for (const std::string &value :
             {number(e.kilowatts, 3), number(e.btuh, 1), number(e.tons, 3),
              e.nominalKilowatts ? number(*e.nominalKilowatts, 1) : std::string(),
              e.nominalBtuh ? number(*e.nominalBtuh, 0) : std::string(), number(e.floorArea, 2),
              e.floorArea > 0.0 ? number(e.wattsPerSquareMetre, 1) : std::string(),
              e.floorArea > 0.0 ? number(e.btuhPerSquareFoot, 1) : std::string()}) {
            line += ',';
            line += value;
        }
    }


    std::ostream &m_out;
    WriterOptions m_options;
    std::vector<std::size_t> m_index;
    std::vector<FigureSum> m_sums;
    std::vector<FigureSum> m_blockSums;
};

} // namespace

std::unique_ptr<ReportWriter> makeCsvWriter(std::ostream &out, UnitSystem units, const WriterOptions &options)
{
    return std::make_unique<CsvWriter>(out, units, options);
}

} // namespace kelvane::calc
