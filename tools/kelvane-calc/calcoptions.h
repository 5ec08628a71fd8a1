#pragma once

// The command line of kelvane-calc.

#include "model/result.h"
#include "engine/sizing.h"
#include "model/session.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::calc {

enum class OutputFormat { Text, Csv, Json };

struct CalcOptions {
    // Paths as the command line gives them (bytes, not re-encoded), so
    // that any file name the system accepts can be opened.
    std::optional<std::string> databaseFile;  // --db; else from the settings
    std::optional<UnitSystem> units;          // --units; else from the settings
    OutputFormat format = OutputFormat::Text;
    std::optional<std::string> pdfFile;       // --pdf
    bool sheet = false;                       // --sheet: the calculation sheet after each PDF page
    bool csvSizing = false;                   // --sizing: the sizing columns in CSV
    bool csvCaptions = false;                 // --headers captions
    bool strict = false;                      // --strict: a name the database lacks fails the file
    RoomType roomType = RoomType::Unspecified;  // --room-type
    // Project files, folders of them, or one job file.
    std::optional<double> supplyAir;          // --supply-air, in the report's temperature unit
    std::vector<std::string> projectFiles;
    bool help = false;
};

// Reads the arguments (without the program name). Options take their
// value as the next argument or after "=" (--units=us); "--" ends the
// options. An unknown option, a missing or unknown value, or no project
// file (unless --help) is an error whose text names the culprit.
Result<CalcOptions> parseCalcOptions(const std::vector<std::string> &args);

// What --help prints.
std::string calcUsage();

} // namespace kelvane::calc
