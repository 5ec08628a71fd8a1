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
