/*
 * Computes each room of a job, either from its project file or from a session already held,
 * formats it as a table row, and adds the counted rooms into block figures. evaluateJobRoom loads
 * and refills the record, then figuresOf recalculates, sizes and splits it and sets its state.
 * jobRoomLoad reduces a result to the few numbers blockFigures needs, together with the row's
 * count. blockFigures adds whole shown tenths, so its sums match the printed columns, and then
 * applies the diversity percentage. blockTableRow and blockLines format those figures, and
 * countsInBlock decides at each step whether a room takes part.
 */
#include "engine/job.h"

#include "model/lists.h"
#include "model/os/os.h"
#include "model/projectfile.h"
#include "units/americanunits.h"
#include "units/missingnames.h"
#include "units/units.h"

#include <charconv>
#include <cmath>

namespace kelvane {
namespace {

// A figure as shown, in whole tenths of its unit.
long long shownTenths(double shown)
{
    // The figure is formatted to one decimal with a "." separator and parsed back, so the tenth is
    // exactly the one the table prints, rounding included, and std::from_chars, which reads only
    // ".", can parse it. For example, 1234.56 becomes "1234.6" and then 12346. If the text does
    // not parse, value keeps 0.0.
    const std::string text = formatFixed(shown, 1, ".");
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::llround(value * 10.0);
}

// The supply airflow in the unit system's unit: m³/h, or cu.ft/min as the
// split gives it.
double shownFlow(double cubicMetresPerHour, UnitSystem units)
{
    // In American units the flow is divided by the exact m³/h per cu.ft/min factor; otherwise it
    // passes through in m³/h.
    return units == UnitSystem::American ? cubicMetresPerHour / american::exact::kCubicMetresPerHourPerCfm
                                         : cubicMetresPerHour;
}

// The room is taken by value and returned, so callers move it in and out. Recalculate must run
// first, because equipmentSize and loadSplit read the details it fills.
JobRoomResult figuresOf(JobRoomResult room, const ReferenceCatalog &catalog, double supplyTemperature,
                        std::string_view decimalSeparator)
{
    const Session &s = room.session;
    room.summary = Recalculate(s.record, s.caches, s.units, decimalSeparator, &room.details);
    room.size = equipmentSize(room.details);
    room.split = loadSplit(room.details, supplyTemperature);
    // Counted is the starting state. Missing names are checked before invalid input, so a room
    // with both gets only the NamesMissing state and message.
    room.state = JobRoomState::Counted;
    const std::vector<MissingName> missing = missingNames(s.record, catalog);
    if (!missing.empty()) {
        // Utopia is used as an index into kHemispheres; an index past the table gives an empty
        // hemisphere text.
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
    // Missing, Unreadable and Unshowable rooms stay out of the block.
    return state == JobRoomState::Counted || state == JobRoomState::NamesMissing || state == JobRoomState::Incomplete;
}

std::string_view jobRoomStateText(JobRoomState state)
{
    // Each enumerator has a case; the return after the switch covers any other value.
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

double jobRoomSupplyTemperature(std::optional<double> own, double program)
{
    // value_or picks the room's own temperature when it has one; both choices pass through the
    // same limit.
    return supplyTemperatureWithin(own.value_or(program));
}

JobRoomResult evaluateJobRoom(const std::string &path, UnitSystem units, const ReferenceCatalog &catalog,
                              double supplyTemperature, std::string_view decimalSeparator)
{
    // A default JobRoomResult starts in the Missing state, with empty figures.
    JobRoomResult room;
    // The units and the file name are set before loading, so a room that fails still carries them.
    room.session.units = units;
    room.session.currentFileName = path;
    Result<ProjectRecord> loaded = loadProjectFile(path);
    if (!loaded) {
        // An absent file and any other read error get different states and messages.
        const bool missing = os::isMissingFileError(loaded.error().code);
        room.state = missing ? JobRoomState::Missing : JobRoomState::Unreadable;
        room.message = missing ? "The file does not exist (moved, renamed or deleted?)."
                               : "The file could not be read: " + loaded.error().text;
        return room;
    }
    // The record must be in the session before refillRecord, which works on the whole session.
    room.session.record = std::move(loaded.value());
    // A failed refill marks the room Unshowable and keeps the refill's own error text as the
    // message.
    if (const Status refilled = refillRecord(room.session, catalog); !refilled) {
        room.state = JobRoomState::Unshowable;
        room.message = refilled.error().text;
        return room;
    }
    return figuresOf(std::move(room), catalog, supplyTemperature, decimalSeparator);
}

JobRoomResult evaluateJobRoom(const Session &session, const ReferenceCatalog &catalog, double supplyTemperature,
                              std::string_view decimalSeparator)
{
    JobRoomResult room;
    // The result holds its own copy of the session, so figuresOf never touches the caller's
    // session.
    room.session = session;
    return figuresOf(std::move(room), catalog, supplyTemperature, decimalSeparator);
}

BlockFigures blockFigures(std::span<const JobRoomLoad> rooms, double diversityPercent, UnitSystem units)
{
    BlockFigures block;
    // rows counts every entry, including those left out below.
    block.rows = static_cast<int>(rooms.size());
    block.diversityPercent = diversityPercent;
    long long tenths = 0;
    long long sensibleTenths = 0;
    long long latentTenths = 0;
    long long flowTenths = 0;
    // Each row's heat is converted to the report unit and rounded to a shown tenth before it is
    // multiplied by its count. For example, 1000.04 W with a count of 3 gives 10000 tenths × 3 =
    // 30000, which is 3000.0, just as a reader adds the column.
    const auto heatTenths = [units](double watts) { return shownTenths(toShown(watts, Quantity::ReportHeat, units)); };
    for (const JobRoomLoad &room : rooms) {
        if (!countsInBlock(room.state)) {
            ++block.leftOut;
            continue;
        }
        // NamesMissing and Incomplete rows are counted and also flagged.
        if (room.state != JobRoomState::Counted)
            ++block.flagged;
        block.units += room.count;
        tenths += room.count * heatTenths(room.totalLoad);
        sensibleTenths += room.count * heatTenths(room.sensible);
        latentTenths += room.count * heatTenths(room.latent);
        // A row with no airflow is counted in withoutAirflow only when it has a positive sensible
        // load; a row with neither airflow nor sensible load is counted in neither.
        if (room.supplyFlow)
            flowTenths += room.count * shownTenths(shownFlow(*room.supplyFlow, units));
        else if (room.sensible > 0.0)
            ++block.withoutAirflow;
        // Floor area stays in m² and is not rounded.
        block.floorArea += room.count * room.floorArea;
    }
    const auto fromTenths = [](long long t) { return static_cast<double>(t) / 10.0; };
    // Scales a tenths sum by the percentage and rounds again to a shown tenth. For example, 30000
    // tenths at 80 % gives 3000.0 × 0.8 = 2400.0, which is 24000.
    const auto diversified = [diversityPercent](long long t) {
        return shownTenths(static_cast<double>(t) / 10.0 * diversityPercent / 100.0);
    };
    block.sumOfPeaks = fromTenths(tenths);
    const long long blockTenths = diversified(tenths);
    block.blockLoad = fromTenths(blockTenths);
    // equipmentSize takes stored watts, so the diversified block load is converted back from the
    // report unit; the size is that of the block load, not of the sum of peaks.
    block.size = equipmentSize(toStored(block.blockLoad, Quantity::ReportHeat, units), block.floorArea);

    block.sensible = fromTenths(sensibleTenths);
    block.latent = fromTenths(latentTenths);
    // With no positive total, the ratio stays empty. Taking it from the tenths makes it the ratio
    // of the shown figures.
    if (tenths > 0)
        block.sensibleHeatRatio = static_cast<double>(sensibleTenths) / static_cast<double>(tenths);
    block.supplyFlow = fromTenths(flowTenths);
    const long long blockSensibleTenths = diversified(sensibleTenths);
    block.blockSensible = fromTenths(blockSensibleTenths);
    // For example, a block of 24000 tenths with 20000 sensible tenths at 80 % gives 16000 sensible
    // tenths, and latent is 24000 − 16000 = 8000.
    block.blockLatent = fromTenths(blockTenths - blockSensibleTenths);
    // The airflow is diversified with the same rounding as the loads.
    block.blockSupplyFlow = fromTenths(diversified(flowTenths));
    return block;
}

JobTableRow jobTableHeader(UnitSystem units)
{
    // The labels must follow the JobColumn order, because rows fill their cells by that enum's
    // value.
    const bool us = units == UnitSystem::American;
    return {{"Room", "Count", us ? "Floor area (sq ft)" : "Floor area (m²)", us ? "Total load (BTU/h)" : "Total load (W)",
             us ? "Sensible (BTU/h)" : "Sensible (W)", us ? "Latent (BTU/h)" : "Latent (W)", "SHR",
             us ? "Supply air (°F)" : "Supply air (°C)", us ? "Supply airflow (cu.ft/min)" : "Supply airflow (m³/h)",
             us ? "Load per floor area (BTU/h per sq ft)" : "Load per floor area (W/m²)", "Next nominal unit",
             "Notes"}};
}

namespace {

// A square foot is 0.3048² = 0.09290304 m².
constexpr double kSquareFeetPerSquareMetre = 1.0 / 0.09290304;

std::string floorAreaText(double squareMetres, UnitSystem units, std::string_view sep)
{
    return formatFixed(units == UnitSystem::American ? squareMetres * kSquareFeetPerSquareMetre : squareMetres, 1,
                       sep);
}

std::string perAreaText(const EquipmentSize &size, UnitSystem units, std::string_view sep)
{
    // The negated comparison also sends NaN to "no floor area".
    if (!(size.floorArea > 0.0))
        return "no floor area";
    return formatFixed(units == UnitSystem::American ? size.btuhPerSquareFoot : size.wattsPerSquareMetre, 1, sep);
}

std::string nominalText(const EquipmentSize &size, UnitSystem units, std::string_view sep)
{
    if (!(size.watts > 0.0))
        return "none (no load)";
    // The series is chosen by unit system; an empty nominal size is shown as above the largest
    // size of that series.
    const std::optional<double> &nominal = units == UnitSystem::American ? size.nominalBtuh : size.nominalKilowatts;
    return nominal ? nominalSizeText(*nominal, units, sep) : "above " + largestNominalText(units, sep);
}

std::string ratioText(std::optional<double> ratio, std::string_view sep)
{
    // The ratio is shown with two decimals, and as "none" when absent.
    return ratio ? formatFixed(*ratio, 2, sep) : std::string("none");
}

} // namespace

JobRoomLoad jobRoomLoad(const JobRoomResult &room, int count)
{
    // The values follow JobRoomLoad's field order: state, count, total load (the size's watts),
    // floor area, sensible, latent and supply flow.
    return {room.state, count, room.size.watts, room.size.floorArea, room.split.sensible, room.split.latent,
            room.split.supplyFlow};
}

JobTableRow jobTableRow(std::string_view name, int count, const JobRoomResult &room, UnitSystem units,
                        std::string_view decimalSeparator)
{
    JobTableRow row;
    // Returns a reference into the row's array at the column's enum value, so assigning to the
    // result fills that cell.
    const auto cell = [&row](JobColumn column) -> std::string & { return row.cells[static_cast<std::size_t>(column)]; };
    cell(JobColumn::Room) = name;
    cell(JobColumn::Count) = std::to_string(count);
    // The notes are set before the early return, so a room that is not counted still shows its
    // state word.
    cell(JobColumn::Notes) = jobRoomStateText(room.state);
    if (!countsInBlock(room.state)) {
        // Only the total-load cell says "not counted"; the other figure cells stay empty.
        cell(JobColumn::TotalLoad) = "not counted";
        return row;
    }
    const LoadSplit &split = room.split;
    cell(JobColumn::FloorArea) = floorAreaText(room.size.floorArea, units, decimalSeparator);
    cell(JobColumn::TotalLoad) = reportFigure(room.size.watts, units, decimalSeparator);
    cell(JobColumn::Sensible) = reportFigure(split.sensible, units, decimalSeparator);
    cell(JobColumn::Latent) = reportFigure(split.latent, units, decimalSeparator);
    cell(JobColumn::SensibleHeatRatio) = ratioText(split.sensibleHeatRatio, decimalSeparator);
    // The room's own supply air temperature, converted to the unit system.
    cell(JobColumn::SupplyAir) =
        formatFixed(toShown(split.supplyTemperature, Quantity::Temperature, units), 1, decimalSeparator);
    cell(JobColumn::SupplyFlow) =
        split.supplyFlow ? formatFixed(shownFlow(*split.supplyFlow, units), 1, decimalSeparator) : std::string("none");
    cell(JobColumn::LoadPerArea) = perAreaText(room.size, units, decimalSeparator);
    cell(JobColumn::NominalUnit) = nominalText(room.size, units, decimalSeparator);
    return row;
}

JobTableRow blockTableRow(const BlockFigures &block, UnitSystem units, std::string_view decimalSeparator)
{
    JobTableRow row;
    const auto cell = [&row](JobColumn column) -> std::string & { return row.cells[static_cast<std::size_t>(column)]; };
    const auto n = [decimalSeparator](double v) { return formatFixed(v, 1, decimalSeparator); };
    cell(JobColumn::Room) = "Block total";
    // This is the count of units (each row times its count), not the number of rows.
    cell(JobColumn::Count) = std::to_string(block.units);
    cell(JobColumn::FloorArea) = floorAreaText(block.floorArea, units, decimalSeparator);
    // The split columns add up as the total does; each room has its own
    // supply air temperature.
    cell(JobColumn::TotalLoad) = n(block.sumOfPeaks);
    cell(JobColumn::Sensible) = n(block.sensible);
    cell(JobColumn::Latent) = n(block.latent);
    cell(JobColumn::SensibleHeatRatio) = ratioText(block.sensibleHeatRatio, decimalSeparator);
    cell(JobColumn::SupplyFlow) = n(block.supplyFlow);
    // Per area and size are those of the block load, after diversity.
    cell(JobColumn::LoadPerArea) = perAreaText(block.size, units, decimalSeparator);
    cell(JobColumn::NominalUnit) = nominalText(block.size, units, decimalSeparator);
    // The SupplyAir cell stays empty on this row.
    cell(JobColumn::Notes) = kBlockHonesty;
    return row;
}

std::string reportFigure(double watts, UnitSystem units, std::string_view decimalSeparator)
{
    // This is the same conversion heatTenths uses, so a room's cell and its contribution to the
    // block agree.
    return formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, decimalSeparator);
}

std::vector<std::string> blockLines(const BlockFigures &block, UnitSystem units, std::string_view decimalSeparator)
{
    // The unit string starts with a space so it can follow a figure directly.
    const std::string unit = units == UnitSystem::American ? " BTU/h" : " W";
    const auto n = [&](double v, int decimals) { return formatFixed(v, decimals, decimalSeparator); };
    std::vector<std::string> lines;
    lines.push_back("Block total: " + n(block.sumOfPeaks, 1) + unit + " for " + std::to_string(block.units) +
                    (block.units == 1 ? " room" : " rooms") + " (" + std::string(kBlockHonesty) + ")");
    // The diversity is shown as a whole percentage.
    lines.push_back("Diversity factor: " + n(block.diversityPercent, 0) + " %");
    lines.push_back("Block load: " + n(block.blockLoad, 1) + unit);
    lines.push_back("Of the block load: sensible " + n(block.blockSensible, 1) + unit + ", latent " +
                    n(block.blockLatent, 1) + unit + ", sensible heat ratio " +
                    ratioText(block.sensibleHeatRatio, decimalSeparator));
    const std::string flowUnit = units == UnitSystem::American ? " cu.ft/min" : " m³/h";
    std::string flow = "Supply airflow: " + n(block.supplyFlow, 1) + flowUnit + ", each room's at its peak";
    // The diversified airflow is added only when the diversity factor is below 100 %.
    if (block.diversityPercent < 100.0)
        flow += "; " + n(block.blockSupplyFlow, 1) + flowUnit + " at the diversity factor (a variable-volume fan)";
    lines.push_back(flow);
    if (block.withoutAirflow > 0)
        lines.push_back("Without a supply airflow: " + std::to_string(block.withoutAirflow) +
                        (block.withoutAirflow == 1 ? " room" : " rooms") +
                        " whose supply air is not colder than the room");
    // Each sizing line is moved from the temporary vector into the output.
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
