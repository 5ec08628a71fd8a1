// {"projects": [...], "failed": [...], "summary": {...}}: each project
// with its file, the error that made a default project stand in (or
// null), whether some input could not be used, then every report text
// keyed by its print table field name in the print table's order, then
// "sizing", "notes" and "details" (the worked calculation; the keys are
// listed in --help). The summary, with several files only, lists each
// room's total gain and load and their sums. UTF-8 throughout; figures
// with a decimal point.

#include "tools/kelvane-calc/figures.h"
#include "tools/kelvane-calc/formatwriters.h"

#include "engine/split.h"
#include "engine/loaddrivers.h"
#include "engine/workedtext.h"
#include "units/units.h"
#include "report/document/reportrows.h"
#include "units/units.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace kelvane::calc {
namespace {

// A JSON string. Besides what JSON requires, DEL, the C1 controls and
// the line and paragraph separators are escaped, which some readers of
// JSON-as-JavaScript trip over.
void appendString(std::string &out, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&out](unsigned code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(code >> shift) & 0xF];
    };
    // Bytes that may need an escape; everything else is copied in runs.
    const auto special = [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c == 0x7F || c == 0xC2 || c == 0xE2; };

    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!special(c))
            continue;
        const auto next = [&](std::size_t k) {
            return i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0u;
        };
        out.append(utf8.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            escape(next(1));
            run = ++i + 1;
        } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            escape(0x2000u + (next(2) - 0x80u));
            i += 2;
            run = i + 1;
        } else {
            run = i;  // an ordinary character after all
        }
    }
    out.append(utf8.substr(run));
    out += '"';
}

void member(std::string &out, std::string_view indent, std::string_view key, std::string_view value)
{
    out += indent;
    appendString(out, key);
    out += ": ";
    appendString(out, value);
}

// A number as JSON writes it: the shortest text that reads back the same
// double; null when it has no finite value.
void appendNumber(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void numberMember(std::string &out, std::string_view indent, std::string_view key, std::optional<double> value)
{
    out += indent;
    appendString(out, key);
    out += ": ";
    if (value)
        appendNumber(out, *value);
    else
        out += "null";
}

std::string_view noteKind(NoteKind kind)
{
    switch (kind) {
    case NoteKind::NoLoad: return "no load";
    case NoteKind::NoFloorArea: return "no floor area";
    case NoteKind::AboveBand: return "above band";
    case NoteKind::BelowBand: return "below band";
    case NoteKind::AboveSeries: return "above series";
    case NoteKind::BelowSeries: return "below series";
    case NoteKind::ExtremeShare: return "extreme share";
    case NoteKind::ApertureNotInRoom: return "aperture not in room";
    case NoteKind::MissingName: return "missing name";
    }
    return "";
}

// The print table field of a row's figure: its key in "rows".
std::string rowKey(const WorkedBlock &b)
{
    const auto rows = b.table == WorkedTable::Gains ? gainsRows() : loadRows();
    return rows[static_cast<std::size_t>(b.row)].figureField.toStdString();
}

std::string rowCaption(const WorkedBlock &b)
{
    const auto rows = b.table == WorkedTable::Gains ? gainsRows() : loadRows();
    return rows[static_cast<std::size_t>(b.row)].text.toStdString();
}

void stringList(std::string &s, std::string_view indent, const std::vector<std::string> &lines)
{
    s += '[';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        s += i > 0 ? ",\n" : "\n";
        s += indent;
        s += "  ";
        appendString(s, lines[i]);
    }
    if (!lines.empty()) {
        s += '\n';
        s += indent;
    }
    s += ']';
}

std::string_view splitNoteKind(SplitNoteKind kind)
{
    switch (kind) {
    case SplitNoteKind::LowRatio: return "low ratio";
    case SplitNoteKind::NegativeLatent: return "negative latent";
    case SplitNoteKind::SupplyNotColder: return "supply not colder";
    case SplitNoteKind::FewAirChanges: return "few air changes";
    case SplitNoteKind::ManyAirChanges: return "many air changes";
    case SplitNoteKind::ChosenBySensible: return "chosen by sensible";
    }
    return "";
}

// "split": every row that shows a figure with its sensible and latent
// parts, W, keyed as in "details", then the room figures.
void appendSplit(std::string &s, const RoomTexts &texts)
{
    const LoadSplit &p = texts.split;
    s += ",\n      \"split\": {\n        \"rows\": {";
    bool first = true;
    for (const WorkedBlock &b : workedRows(texts.details, texts.summary, texts.units, ".")) {
        const HeatSplit &h = b.table == WorkedTable::Gains ? p.gains[static_cast<std::size_t>(b.row)]
                                                           : p.load[static_cast<std::size_t>(b.row)];
        s += first ? "\n          " : ",\n          ";
        first = false;
        appendString(s, rowKey(b));
        s += ": {";
        numberMember(s, "", "sensible W", h.sensible);
        numberMember(s, ", ", "latent W", h.latent);
        s += '}';
    }
    s += first ? "}" : "\n        }";
    const auto n = [&](std::string_view key, std::optional<double> v) { numberMember(s, ",\n        ", key, v); };
    n("sensible W", p.sensible);
    n("latent W", p.latent);
    n("total W", p.total);
    n("SHR", p.sensibleHeatRatio);
    n("moisture kg/h", p.moistureKilogramsPerHour);
    n("moisture lb/h", p.moisturePoundsPerHour);
    n("supply air C", p.supplyTemperature);
    n("supply m3/h", p.supplyFlow);
    n("supply L/s", p.supplyFlow ? std::optional(p.supplyLitresPerSecond) : std::nullopt);
    n("supply cu.ft/min", p.supplyFlow ? std::optional(p.supplyCubicFeetPerMinute) : std::nullopt);
    n("supply air changes", p.supplyAirChanges);
    s += ",\n        \"notes\": [";
    const auto notes = splitNotes(p, texts.units, ".");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        s += i > 0 ? ",\n          {" : "\n          {";
        member(s, "", "kind", splitNoteKind(notes[i].kind));
        member(s, ", ", "text", notes[i].text);
        s += '}';
    }
    s += notes.empty() ? "]" : "\n        ]";
    s += ",\n        \"working\": ";
    stringList(s, "        ", roomSplitLines(p, texts.units, "."));
    s += "\n      }";
}

// "sizing", "notes" and "details" of one room, after its report texts.
void appendWorking(std::string &s, const RoomTexts &texts, RoomType roomType)
{
    const LoadDetails &d = texts.details;
    const EquipmentSize e = equipmentSize(d);
    const bool area = e.floorArea > 0.0;
    const bool load = e.watts > 0.0;
    s += ",\n      \"sizing\": {";
    numberMember(s, "\n        ", "load W", e.watts);
    numberMember(s, ",\n        ", "load kW", e.kilowatts);
    numberMember(s, ",\n        ", "load BTU/h", e.btuh);
    numberMember(s, ",\n        ", "load tons", e.tons);
    numberMember(s, ",\n        ", "nominal kW", e.nominalKilowatts);
    numberMember(s, ",\n        ", "nominal BTU/h", e.nominalBtuh);
    numberMember(s, ",\n        ", "floor area m2", e.floorArea);
    numberMember(s, ",\n        ", "W/m2", area ? std::optional(e.wattsPerSquareMetre) : std::nullopt);
    numberMember(s, ",\n        ", "BTU/h per sq ft", area ? std::optional(e.btuhPerSquareFoot) : std::nullopt);
    numberMember(s, ",\n        ", "m2 per kW", area && load ? std::optional(e.squareMetresPerKilowatt) : std::nullopt);
    numberMember(s, ",\n        ", "sq ft per ton", area && load ? std::optional(e.squareFeetPerTon) : std::nullopt);
    s += ",\n        \"room type\": ";
    appendString(s, roomTypeBand(roomType).key);
    s += "\n      }";

    s += ",\n      \"notes\": [";
    const auto notes = plausibilityNotes(d, roomType, texts.units, ".");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        s += i > 0 ? ",\n        {" : "\n        {";
        member(s, "", "kind", noteKind(notes[i].kind));
        s += ", \"row\": ";
        if (notes[i].row >= 0)
            appendString(s, gainsRows()[static_cast<std::size_t>(notes[i].row)].figureField.toStdString());
        else
            s += "null";
        member(s, ", ", "text", notes[i].text);
        s += '}';
    }
    s += notes.empty() ? "]" : "\n      ]";

    // The names the database in use lacks, and where the project uses them.
    s += ",\n      \"missing\": [";
    for (std::size_t i = 0; i < d.design.missing.size(); ++i) {
        const MissingName &m = d.design.missing[i];
        s += i > 0 ? ",\n        {" : "\n        {";
        member(s, "", "kind", missingNameKind(m.kind));
        member(s, ", ", "name", m.name);
        s += ", \"where\": ";
        stringList(s, "        ", missingNamePlaces(m));
        s += '}';
    }
    s += d.design.missing.empty() ? "]" : "\n      ]";

    s += ",\n      \"details\": {\n        \"units\": ";
    appendString(s, texts.units == UnitSystem::American ? "us" : "si");
    s += ",\n        \"design\": ";
    stringList(s, "        ", designLines(d, texts.units, "."));
    s += ",\n        \"rows\": {";
    const auto blocks = workedRows(d, texts.summary, texts.units, ".");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const WorkedBlock &b = blocks[i];
        s += i > 0 ? ",\n          " : "\n          ";
        appendString(s, rowKey(b));
        s += ": {";
        member(s, "\n            ", "caption", rowCaption(b));
        s += ",\n            \"values\": {";
        const auto values = workedValues(d, texts.summary, b.table, b.row);
        for (std::size_t k = 0; k < values.size(); ++k)
            numberMember(s, k > 0 ? ",\n              " : "\n              ", values[k].name, values[k].value);
        s += values.empty() ? "}" : "\n            }";
        s += ",\n            \"working\": ";
        stringList(s, "            ", b.lines);
        s += "\n          }";
    }
    s += blocks.empty() ? "}" : "\n        }";
    s += "\n      }";
    appendSplit(s, texts);
}

// A room of the room table: its row's figures, null where not counted.
void appendTableRoom(std::string &s, const RoomTableEntry &room)
{
    const bool counted = countsInBlock(room.state);
    const EquipmentSize &e = room.size;
    const auto shown = [counted](double v) { return counted ? std::optional<double>(v) : std::nullopt; };
    s += "{";
    member(s, "", "name", room.row.cell(JobColumn::Room));
    member(s, ", ", "file", room.file);
    numberMember(s, ", ", "count", room.count);
    member(s, ", ", "state", room.state == JobRoomState::Counted ? "counted" : jobRoomStateText(room.state));
    s += ", \"message\": ";
    if (room.message.empty())
        s += "null";
    else
        appendString(s, room.message);
    s += ", \"rload total\": ";
    if (counted)
        appendString(s, room.row.cell(JobColumn::TotalLoad));
    else
        s += "null";
    numberMember(s, ", ", "load W", shown(e.watts));
    numberMember(s, ", ", "floor area m2", shown(e.floorArea));
    numberMember(s, ", ", "W/m2", counted && e.floorArea > 0.0 ? std::optional<double>(e.wattsPerSquareMetre) : std::nullopt);
    numberMember(s, ", ", "nominal kW", counted ? e.nominalKilowatts : std::nullopt);
    numberMember(s, ", ", "nominal BTU/h", counted ? e.nominalBtuh : std::nullopt);
    s += '}';
}

void appendBlock(std::string &s, std::string_view indent, const RoomTable &table)
{
    const BlockFigures &b = table.block;
    const EquipmentSize &e = b.size;
    s += "{";
    numberMember(s, "", "rooms", b.units);
    numberMember(s, ", ", "left out", b.leftOut);
    numberMember(s, ", ", "with warnings", b.flagged);
    member(s, ", ", "sum of room peaks", table.blockRow.cell(JobColumn::TotalLoad));
    numberMember(s, ", ", "diversity", b.diversityPercent);
    member(s, ", ", "block load", formatFixed(b.blockLoad, 1, "."));
    s += ",\n";
    s += indent;
    numberMember(s, "", "load W", e.watts);
    numberMember(s, ", ", "load kW", e.kilowatts);
    numberMember(s, ", ", "load BTU/h", e.btuh);
    numberMember(s, ", ", "load tons", e.tons);
    numberMember(s, ", ", "nominal kW", e.watts > 0.0 ? e.nominalKilowatts : std::nullopt);
    numberMember(s, ", ", "nominal BTU/h", e.watts > 0.0 ? e.nominalBtuh : std::nullopt);
    numberMember(s, ", ", "floor area m2", e.floorArea);
    numberMember(s, ", ", "W/m2", e.floorArea > 0.0 ? std::optional<double>(e.wattsPerSquareMetre) : std::nullopt);
    member(s, ",\n" + std::string(indent), "statement", kBlockHonesty);
    s += '}';
}

// One direction of a step: the input's value after it and the change of
// the total load and of its sensible part, as text in the report's units
// and as a number in W.
void appendStep(std::string &s, const std::optional<StepResult> &step, UnitSystem units)
{
    if (!step) {
        s += "null";
        return;
    }
    s += '{';
    member(s, "", "value", step->valueText);
    member(s, ", ", "change", signedFigure(step->change, units));
    numberMember(s, ", ", "change W", step->change);
    member(s, ", ", "sensible change", signedFigure(step->sensibleChange, units));
    numberMember(s, ", ", "sensible change W", step->sensibleChange);
    s += '}';
}

void appendSettings(std::string &s, const std::vector<ControlSetting> &settings)
{
    s += '[';
    for (std::size_t i = 0; i < settings.size(); ++i) {
        s += i > 0 ? ", {" : "{";
        member(s, "", "control", settings[i].control);
        member(s, ", ", "value", settings[i].text);
        s += '}';
    }
    s += ']';
}

// "sensitivity" and "measures" of one room, largest effect first.
void appendDrivers(std::string &s, const DriversAnalysis &a, UnitSystem units)
{
    s += ",\n      \"sensitivity\": [";
    for (std::size_t i = 0; i < a.sensitivity.size(); ++i) {
        const SensitivityEntry &e = a.sensitivity[i];
        s += i > 0 ? ",\n        {" : "\n        {";
        member(s, "", "input", e.label);
        member(s, ", ", "value", e.valueText);
        member(s, ", ", "step", e.stepText);
        s += ", \"down\": ";
        appendStep(s, e.down, units);
        s += ", \"up\": ";
        appendStep(s, e.up, units);
        s += '}';
    }
    s += a.sensitivity.empty() ? "]" : "\n      ]";

    s += ",\n      \"measures\": [";
    for (std::size_t i = 0; i < a.measures.size(); ++i) {
        const Measure &m = a.measures[i];
        s += i > 0 ? ",\n        {" : "\n        {";
        member(s, "", "measure", m.label);
        member(s, ", ", "saving", formatFixed(toShown(m.saving, Quantity::ReportHeat, units), 1));
        numberMember(s, ", ", "saving W", m.saving);
        numberMember(s, ", ", "saving %", m.savingPercent);
        member(s, ", ", "sensible saving", formatFixed(toShown(m.sensibleSaving, Quantity::ReportHeat, units), 1));
        numberMember(s, ", ", "sensible saving W", m.sensibleSaving);
        s += ", \"settings\": ";
        appendSettings(s, m.settings);
        s += '}';
    }
    s += a.measures.empty() ? "]" : "\n      ]";
}

class JsonWriter : public ReportWriter {
public:
    JsonWriter(std::ostream &out, const WriterOptions &options)
        : m_out(out), m_options(options), m_gainSum("."), m_loadSum("."), m_totalGain(totalsFieldIndex("gain total")),
          m_totalLoad(totalsFieldIndex("rload total"))
    {
        m_out << "{\n  \"projects\": [";
    }

    void room(const RoomEntry &room) override
    {
        const std::string file = utf8Name(room.file);
        std::string &s = m_buffer;
        s.assign(m_rooms++ > 0 ? ",\n    {\n" : "\n    {\n");
        member(s, "      ", "file", file);
        s += ",\n      \"error\": ";
        if (room.error.empty())
            s += "null";
        else
            appendString(s, room.error);
        s += ",\n      \"incomplete\": ";
        s += room.texts.incomplete ? "true" : "false";
        for (const TotalsField &field : room.texts.fields) {
            s += ",\n";
            member(s, "      ", field.name, field.text);
        }
        appendWorking(s, room.texts, room.roomType);
        if (room.texts.drivers)
            appendDrivers(s, *room.texts.drivers, room.texts.units);
        s += "\n    }";
        m_out << s;

        const std::string &gain = room.texts.fields[m_totalGain].text;
        const std::string &load = room.texts.fields[m_totalLoad].text;
        m_summary += m_summary.empty() ? "\n" : ",\n";
        m_summary += "      {";
        member(m_summary, "", "file", file);
        member(m_summary, ", ", "gain total", gain);
        member(m_summary, ", ", "rload total", load);
        m_summary += '}';
        m_gainSum.add(gain);
        m_loadSum.add(load);
    }

    void failed(std::string_view file, std::string_view error) override
    {
        m_failed += m_failed.empty() ? "\n" : ",\n";
        m_failed += "    {";
        member(m_failed, "", "file", utf8Name(file));
        member(m_failed, ", ", "error", error);
        m_failed += '}';
    }

    void roomTable(const RoomTable &table) override { m_table = table; }

    void finish(bool withSummary) override
    {
        std::string s = m_rooms > 0 ? "\n  ],\n  \"failed\": [" : "],\n  \"failed\": [";
        s += m_failed;
        s += m_failed.empty() ? "]" : "\n  ]";
        if (withSummary) {
            s += ",\n  \"summary\": {\n    \"rooms\": [";
            s += m_summary;
            s += m_summary.empty() ? "],\n" : "\n    ],\n";
            s += "    \"sum\": {";
            member(s, "", "gain total", m_gainSum.text());
            member(s, ", ", "rload total", m_loadSum.text());
            s += "}";
            if (m_table && !m_table->job) {
                s += ",\n    \"table\": [";
                tableRooms(s, "      ");
                s += "],\n    \"block\": ";
                appendBlock(s, "      ", *m_table);
            }
            s += "\n  }";
        }
        if (m_table && m_table->job) {
            s += ",\n  \"job\": {";
            member(s, "\n    ", "title", m_table->title);
            member(s, ",\n    ", "customer", m_table->customer);
            member(s, ",\n    ", "notes", m_table->notes);
            numberMember(s, ",\n    ", "diversity", m_table->block.diversityPercent);
            s += ",\n    \"rooms\": [";
            tableRooms(s, "      ");
            s += "],\n    \"block\": ";
            appendBlock(s, "      ", *m_table);
            s += "\n  }";
        }
        s += "\n}\n";
        m_out << s;
    }

private:
    void tableRooms(std::string &s, std::string_view indent) const
    {
        for (std::size_t i = 0; i < m_table->rooms.size(); ++i) {
            s += i > 0 ? ",\n" : "\n";
            s += indent;
            appendTableRoom(s, m_table->rooms[i]);
        }
        if (!m_table->rooms.empty())
            s += "\n" + std::string(indent.substr(0, indent.size() - 2));
    }

    std::ostream &m_out;
    WriterOptions m_options;
    std::optional<RoomTable> m_table;
    FigureSum m_gainSum;
    FigureSum m_loadSum;
    std::size_t m_totalGain;
    std::size_t m_totalLoad;
    std::size_t m_rooms = 0;
    std::string m_buffer;  // one room's text, kept to save allocations
    std::string m_summary;
    std::string m_failed;
};

} // namespace

std::unique_ptr<ReportWriter> makeJsonWriter(std::ostream &out, const WriterOptions &options)
{
    return std::make_unique<JsonWriter>(out, options);
}

} // namespace kelvane::calc
