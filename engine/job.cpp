#include "engine/job.h"

#include "model/lists.h"
#include "model/os/os.h"
#include "model/projectfile.h"
#include "units/missingnames.h"
#include "units/units.h"

#include <charconv>
#include <cmath>

namespace kelvane {
namespace {

// A figure as shown, in whole tenths of its unit.
long long shownTenths(double shown)
{
    const std::string text = formatFixed(shown, 1, ".");
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::llround(value * 10.0);
}

JobRoomResult figuresOf(JobRoomResult room, const ReferenceCatalog &catalog, std::string_view decimalSeparator)
{
    const Session &s = room.session;
    room.summary = Recalculate(s.record, s.caches, s.units, decimalSeparator, &room.details);
    room.size = equipmentSize(room.details);
    room.state = JobRoomState::Counted;
    const std::vector<MissingName> missing = missingNames(s.record, catalog);
    if (!missing.empty()) {
        const auto hemisphere = static_cast<std::size_t>(s.record.Utopia);
        room.state = JobRoomState::NamesMissing;
        room.message = missingNamesText(missing, hemisphere < kHemispheres.size() ? kHemispheres[hemisphere] : "");
    } else if (room.summary.invalidInput) {
        room.state = JobRoomState::Incomplete;
        room.message = "Some input could not be used and counts as 0; the figures are incomplete.";
    }
    return room;
}

} // namespace

bool countsInBlock(JobRoomState state)
{
    return state == JobRoomState::Counted || state == JobRoomState::NamesMissing || state == JobRoomState::Incomplete;
}

std::string_view jobRoomStateText(JobRoomState state)
{
    switch (state) {
    case JobRoomState::Counted:
        return "";
    case JobRoomState::NamesMissing:
        return "names missing";
    case JobRoomState::Incomplete:
        return "incomplete";
    case JobRoomState::Missing:
        return "missing";
    case JobRoomState::Unreadable:
        return "unreadable";
    case JobRoomState::Unshowable:
        return "cannot be shown";
    }
    return "";
}

JobRoomResult evaluateJobRoom(const std::string &path, UnitSystem units, const ReferenceCatalog &catalog,
                              std::string_view decimalSeparator)
{
    JobRoomResult room;
    room.session.units = units;
    room.session.currentFileName = path;
    Result<ProjectRecord> loaded = loadProjectFile(path);
    if (!loaded) {
        const bool missing = os::isMissingFileError(loaded.error().code);
        room.state = missing ? JobRoomState::Missing : JobRoomState::Unreadable;
        room.message = missing ? "The file does not exist (moved, renamed or deleted?)."
                               : "The file could not be read: " + loaded.error().text;
        return room;
    }
    room.session.record = std::move(loaded.value());
    if (const Status refilled = refillRecord(room.session, catalog); !refilled) {
        room.state = JobRoomState::Unshowable;
        room.message = refilled.error().text;
        return room;
    }
    return figuresOf(std::move(room), catalog, decimalSeparator);
}

JobRoomResult evaluateJobRoom(const Session &session, const ReferenceCatalog &catalog,
                              std::string_view decimalSeparator)
{
    JobRoomResult room;
    room.session = session;
    return figuresOf(std::move(room), catalog, decimalSeparator);
}

BlockFigures blockFigures(std::span<const JobRoomLoad> rooms, double diversityPercent, UnitSystem units)
{
    BlockFigures block;
    block.rows = static_cast<int>(rooms.size());
    block.diversityPercent = diversityPercent;
    long long tenths = 0;
    for (const JobRoomLoad &room : rooms) {
        if (!countsInBlock(room.state)) {
            ++block.leftOut;
            continue;
        }
        if (room.state != JobRoomState::Counted)
            ++block.flagged;
        block.units += room.count;
        tenths += room.count * shownTenths(toShown(room.totalLoad, Quantity::ReportHeat, units));
        block.floorArea += room.count * room.floorArea;
    }
    block.sumOfPeaks = static_cast<double>(tenths) / 10.0;
    block.blockLoad = static_cast<double>(shownTenths(block.sumOfPeaks * diversityPercent / 100.0)) / 10.0;
    block.size = equipmentSize(toStored(block.blockLoad, Quantity::ReportHeat, units), block.floorArea);
    return block;
}

JobTableRow jobTableHeader(UnitSystem units)
{
    const bool us = units == UnitSystem::American;
    return {{"Room", "Count", us ? "Floor area (sq ft)" : "Floor area (m²)", us ? "Total load (BTU/h)" : "Total load (W)",
             us ? "Load per floor area (BTU/h per sq ft)" : "Load per floor area (W/m²)", "Next nominal unit",
             "Notes"}};
}

namespace {

constexpr double kSquareFeetPerSquareMetre = 1.0 / 0.09290304;

std::string floorAreaText(double squareMetres, UnitSystem units, std::string_view sep)
{
    return formatFixed(units == UnitSystem::American ? squareMetres * kSquareFeetPerSquareMetre : squareMetres, 1,
                       sep);
}

std::string perAreaText(const EquipmentSize &size, UnitSystem units, std::string_view sep)
{
    if (!(size.floorArea > 0.0))
        return "no floor area";
    return formatFixed(units == UnitSystem::American ? size.btuhPerSquareFoot : size.wattsPerSquareMetre, 1, sep);
}

std::string nominalText(const EquipmentSize &size, UnitSystem units, std::string_view sep)
{
    if (!(size.watts > 0.0))
        return "none (no load)";
    if (units == UnitSystem::American)
        return size.nominalBtuh ? formatFixed(*size.nominalBtuh, 0, sep) + " BTU/h" : "above 60000 BTU/h";
    return size.nominalKilowatts ? formatFixed(*size.nominalKilowatts, 1, sep) + " kW" : "above 16" + std::string(sep) + "0 kW";
}

} // namespace

JobRoomLoad jobRoomLoad(const JobRoomResult &room, int count)
{
    return {room.state, count, room.size.watts, room.size.floorArea};
}

JobTableRow jobTableRow(std::string_view name, int count, const JobRoomResult &room, UnitSystem units,
                        std::string_view decimalSeparator)
{
    JobTableRow row;
    auto &c = row.cells;
    c[0] = name;
    c[1] = std::to_string(count);
    c[6] = jobRoomStateText(room.state);
    if (!countsInBlock(room.state)) {
        c[3] = "not counted";
        return row;
    }
    c[2] = floorAreaText(room.size.floorArea, units, decimalSeparator);
    c[3] = reportFigure(room.size.watts, units, decimalSeparator);
    c[4] = perAreaText(room.size, units, decimalSeparator);
    c[5] = nominalText(room.size, units, decimalSeparator);
    return row;
}

JobTableRow blockTableRow(const BlockFigures &block, UnitSystem units, std::string_view decimalSeparator)
{
    JobTableRow row;
    auto &c = row.cells;
    c[0] = "Block total";
    c[1] = std::to_string(block.units);
    c[2] = floorAreaText(block.floorArea, units, decimalSeparator);
    c[3] = formatFixed(block.sumOfPeaks, 1, decimalSeparator);
    // Per area and size are those of the block load, after diversity.
    c[4] = perAreaText(block.size, units, decimalSeparator);
    c[5] = nominalText(block.size, units, decimalSeparator);
    c[6] = kBlockHonesty;
    return row;
}

std::string reportFigure(double watts, UnitSystem units, std::string_view decimalSeparator)
{
    return formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, decimalSeparator);
}

std::vector<std::string> blockLines(const BlockFigures &block, UnitSystem units, std::string_view decimalSeparator)
{
    const std::string unit = units == UnitSystem::American ? " BTU/h" : " W";
    const auto n = [&](double v, int decimals) { return formatFixed(v, decimals, decimalSeparator); };
    std::vector<std::string> lines;
    lines.push_back("Block total: " + n(block.sumOfPeaks, 1) + unit + " for " + std::to_string(block.units) +
                    (block.units == 1 ? " room" : " rooms") + " (" + std::string(kBlockHonesty) + ")");
    lines.push_back("Diversity factor: " + n(block.diversityPercent, 0) + " %");
    lines.push_back("Block load: " + n(block.blockLoad, 1) + unit);
    for (std::string &line : sizingLines(block.size, units, decimalSeparator))
        lines.push_back(std::move(line));
    if (block.leftOut > 0)
        lines.push_back("Left out: " + std::to_string(block.leftOut) +
                        (block.leftOut == 1 ? " room that could not be read or shown" : " rooms that could not be read or shown"));
    if (block.flagged > 0)
        lines.push_back("Counted with a warning: " + std::to_string(block.flagged) +
                        (block.flagged == 1 ? " room" : " rooms") + " (names missing or figures incomplete)");
    return lines;
}

} // namespace kelvane
