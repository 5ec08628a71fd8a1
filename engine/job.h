#pragma once

// A job: several rooms, each a project file, some of them present more
// than once (six identical hotel rooms), and the block they make.
//
// Each room is computed exactly as the program shows it after File > Open
// of its file; the block adds the rooms' total loads as the table shows
// them, tenth by tenth, each times its count, so the block total is what
// a reader adding up the column gets. That sum is the sum of the rooms'
// peaks: every room's peak comes at its own hour, and the method has no
// hours, so the plant's peak may be lower. The diversity factor the
// engineer sets scales the sum to the block load that sizes the plant.
//
// A room that cannot be read or shown is never counted as 0: it is left
// out of the block and the block says how many rooms are left out.

#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "engine/split.h"
#include "engine/worked.h"
#include "model/session.h"
#include "units/refill.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

inline constexpr int kMaxRoomCount = 9999;
inline constexpr int kMinDiversityPercent = 1;
inline constexpr int kMaxDiversityPercent = 100;

// The statement that goes wherever a block total is shown.
inline constexpr std::string_view kBlockHonesty = "sum of room peaks; the plant peak may be lower";

enum class JobRoomState {
    Counted,       // the file's own figures
    NamesMissing,  // counted as the program shows it, without the reference names the database lacks
    Incomplete,    // counted, but some input could not be used (the Report screen's note)
    Missing,       // the file does not exist: left out of the block
    Unreadable,    // the file could not be read (damaged, too short, a folder): left out
    Unshowable,    // the screens cannot show the file: left out
};

// Whether a room in this state adds to the block.
bool countsInBlock(JobRoomState state);
// A short word for the table's row: "missing", "names missing"; empty for Counted.
std::string_view jobRoomStateText(JobRoomState state);

struct JobRoomResult {
    JobRoomState state = JobRoomState::Missing;
    std::string message;  // why, in the user's words; empty when Counted
    Session session;      // record and caches after the refill (a counted room only)
    LoadSummary summary;
    LoadDetails details;
    EquipmentSize size;   // of one room
    LoadSplit split;      // sensible and latent load, SHR and supply airflow of one room
};

// The supply air temperature a room is computed with, °C: its own when the
// job gives it one, else the program's (the Report screen's); either kept
// within the range the split takes.
double jobRoomSupplyTemperature(std::optional<double> own, double program);

// Reads the room's project file, refills it in `units` against `catalog`
// and computes its figures, as File > Open and the Report screen do, with
// the split at `supplyTemperature` (°C).
JobRoomResult evaluateJobRoom(const std::string &path, UnitSystem units, const ReferenceCatalog &catalog,
                              double supplyTemperature = kDefaultSupplyTemperature,
                              std::string_view decimalSeparator = ".");
// The same for a session the program already holds (the project being
// edited, once saved).
JobRoomResult evaluateJobRoom(const Session &session, const ReferenceCatalog &catalog,
                              double supplyTemperature = kDefaultSupplyTemperature,
                              std::string_view decimalSeparator = ".");

// One row of the block.
struct JobRoomLoad {
    JobRoomState state = JobRoomState::Missing;
    int count = 1;
    double totalLoad = 0.0;  // W, the room's total load
    double floorArea = 0.0;  // m²
    double sensible = 0.0;   // W, its sensible and latent parts
    double latent = 0.0;
    std::optional<double> supplyFlow = std::nullopt;  // m³/h; none: the room has no supply airflow
};

struct BlockFigures {
    int rows = 0;        // rooms of the job
    int units = 0;       // rooms counted, each times its count
    int leftOut = 0;     // rows not counted (missing, unreadable, unshowable)
    int flagged = 0;     // rows counted whose figures carry a warning
    double sumOfPeaks = 0.0;  // in the unit system's report unit (W or BTU/h), a sum of shown tenths
    double diversityPercent = 100.0;
    double blockLoad = 0.0;   // sumOfPeaks × diversity, rounded to the shown tenth; same unit
    double floorArea = 0.0;   // m², each room times its count
    EquipmentSize size;       // of the block load

    // The split, as the total: each column of the table (the rooms'
    // sensible and latent loads and supply airflows as shown) times the
    // counts, added up. Sensible + latent may differ from the sum of peaks
    // by the rounding of the rows' tenths.
    double sensible = 0.0;  // report unit
    double latent = 0.0;
    std::optional<double> sensibleHeatRatio;  // sensible / sum of peaks; none without a load
    double supplyFlow = 0.0;  // m³/h or cu.ft/min
    int withoutAirflow = 0;   // rows counted that have a sensible load but no airflow (supply air not colder)
    // The block load's split: the diversity factor scales the sensible
    // load as it scales the total (to the shown tenth), the latent load is
    // the rest, so the SHR stays the sum's and the two add up to the block
    // load exactly. The airflow at the diversity factor is what a
    // variable-volume fan must deliver at the block's peak; a
    // constant-volume system supplies every room its own, the sum.
    double blockSensible = 0.0;
    double blockLatent = 0.0;
    double blockSupplyFlow = 0.0;
};

BlockFigures blockFigures(std::span<const JobRoomLoad> rooms, double diversityPercent, UnitSystem units);

// The block total and its size as lines of text: the sum of peaks with
// its statement, the diversity, the block load, the equipment size, and
// what was left out.
std::vector<std::string> blockLines(const BlockFigures &block, UnitSystem units,
                                    std::string_view decimalSeparator = ".");

// The room table of a job, as the Job window, the printed job summary
// and kelvane-calc show it: one row per room and the block total row.
// Figures in the unit system's units with one decimal; the nominal unit
// is the next size of the unit system's series.
// Sensible, latent, SHR and supply airflow are the room's split
// (engine/split.h) at the supply air temperature of its own column.
enum class JobColumn {
    Room,
    Count,
    FloorArea,
    TotalLoad,
    Sensible,
    Latent,
    SensibleHeatRatio,
    SupplyAir,
    SupplyFlow,
    LoadPerArea,
    NominalUnit,
    Notes
};
inline constexpr int kJobColumnCount = 12;

struct JobTableRow {
    std::array<std::string, kJobColumnCount> cells;
    const std::string &cell(JobColumn c) const { return cells[static_cast<std::size_t>(c)]; }
};

JobTableRow jobTableHeader(UnitSystem units);
// `name` as the job names the room. A room that is not counted shows its
// state where the figures would stand, never 0.
JobTableRow jobTableRow(std::string_view name, int count, const JobRoomResult &room, UnitSystem units,
                        std::string_view decimalSeparator = ".");
// "Block total": the units counted, their floor area, the sum of room
// peaks and of their sensible and latent loads and airflows, the SHR of
// those sums, with the statement in the notes.
JobTableRow blockTableRow(const BlockFigures &block, UnitSystem units, std::string_view decimalSeparator = ".");

// The room's load for the block.
JobRoomLoad jobRoomLoad(const JobRoomResult &room, int count);

// A report figure ("0.0" in the unit system's report unit) of `watts`.
std::string reportFigure(double watts, UnitSystem units, std::string_view decimalSeparator = ".");

} // namespace kelvane
