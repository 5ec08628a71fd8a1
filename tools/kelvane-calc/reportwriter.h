#pragma once

// The three output formats. A writer receives the reported rooms in order
// (and the files that gave no report), then finishes, with the summary of
// every room and the sum when several files were given.

#include "engine/job.h"
#include "engine/sizing.h"
#include "model/session.h"
#include "tools/kelvane-calc/calcoptions.h"
#include "tools/kelvane-calc/roomreport.h"

#include <memory>
#include <ostream>
#include <string_view>

namespace kelvane::calc {

struct RoomEntry {
    std::string_view file;   // as given on the command line
    std::string_view error;  // why a new default project stands in; empty when the file's own
    const RoomTexts &texts;
    RoomType roomType = RoomType::Unspecified;  // the band of its plausibility notes
    std::string_view name = {};                 // a job's room: its name and count
    int count = 1;
    const JobTableRow *row = nullptr;           // its row of the room table
};

// The room table of a job, or of several files, as the Job window shows
// it, with the block total.
struct RoomTableEntry {
    std::string file;  // UTF-8
    int count = 1;
    JobRoomState state = JobRoomState::Missing;
    std::string message;
    EquipmentSize size;
    LoadSplit split;
    JobTableRow row;
};

struct RoomTable {
    bool job = false;  // a job file's rooms; else the files given
    std::string title;
    std::string customer;
    std::string notes;
    std::vector<RoomTableEntry> rooms;
    BlockFigures block;
    JobTableRow header;
    JobTableRow blockRow;
    std::vector<std::string> blockLines;
};

class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    virtual void room(const RoomEntry &room) = 0;
    // A file that could not be read: no figures.
    virtual void failed(std::string_view file, std::string_view error) = 0;
    // After the rooms, before finish.
    virtual void roomTable(const RoomTable &table) = 0;
    virtual void finish(bool withSummary) = 0;
};

// What the writers add to the report tables.
struct WriterOptions {
    RoomType roomType = RoomType::Unspecified;  // the band of the plausibility notes
    bool csvSizing = false;                     // the sizing columns in CSV
    bool csvCaptions = false;                   // CSV columns named by the Report screen's captions
    bool job = false;                           // the rooms are a job's: CSV names each room and its count
};

// `decimalSeparator` is the one the figures were written with.
std::unique_ptr<ReportWriter> makeReportWriter(OutputFormat format, std::ostream &out, UnitSystem units,
                                               std::string_view decimalSeparator, const WriterOptions &options = {});

// Figures for machine-readable formats always use a decimal point; the
// readable text follows the user's locale.
bool usesLocaleNumbers(OutputFormat format);

} // namespace kelvane::calc
