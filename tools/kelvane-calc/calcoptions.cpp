/*
 * Turns the tool's argument list into a CalcOptions value and supplies the help text.
 * parseCalcOptions walks the arguments once, from left to right. Plain words become project files,
 * and bare flags set booleans. Value options take their value after "=" or from the next argument,
 * and that value is then checked by the small lookup helpers here or by the shared room-type and
 * number parsers. The first bad argument ends the walk with an Error whose text names it, and
 * later arguments are never looked at. calcUsage returns fixed text and uses no state.
 */
#include "tools/kelvane-calc/calcoptions.h"

#include "units/units.h"

#include <cmath>
#include <string_view>

namespace kelvane::calc {
namespace {

// Every command-line failure gets code 0, so only the text tells one failure from another.
Error usageError(std::string text) { return Error{0, std::move(text)}; }

// Only the all-lower and all-upper spellings match, so "Si" gives nullopt, which the caller
// reports as an unknown unit system.
std::optional<UnitSystem> unitsNamed(std::string_view v)
{
    if (v == "si" || v == "SI")
        return UnitSystem::International;
    if (v == "us" || v == "US")
        return UnitSystem::American;
    return std::nullopt;
}

// Matching is case-sensitive, so "CSV" or "Json" gives nullopt and the caller rejects it.
std::optional<OutputFormat> formatNamed(std::string_view v)
{
    if (v == "text")
        return OutputFormat::Text;
    if (v == "csv")
        return OutputFormat::Csv;
    if (v == "json")
        return OutputFormat::Json;
    return std::nullopt;
}

} // namespace

// A repeated value option overwrites the earlier one, because each branch assigns its field
// outright: "--units si --units us" ends with American units. Repeated flags are harmless, and
// project files accumulate in the order given. Folders and job files are not told apart here; the
// runner does that when it expands projectFiles.
Result<CalcOptions> parseCalcOptions(const std::vector<std::string> &args)
{
    CalcOptions options;
    // Once "--" is seen, every later argument is taken as a file name, even one spelled "--help".
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" is a file name, as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // A word such as "x.rcf" or a lone "-" is stored exactly as given. Whether it exists
            // is not checked here.
            options.projectFiles.push_back(arg);
            continue;
        }
        // The "--" marker itself is not stored as a file.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // These four options take no value. A spelling such as "--strict=1" does not match here:
        // it is split below into "--strict" and "1" and then rejected as an unknown option. "-h"
        // is the only short form, so any other single-dash word fails the name check below.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--sheet") {
            options.sheet = true;
            continue;
        }
        if (arg == "--sizing") {
            options.csvSizing = true;
            continue;
        }
        if (arg == "--strict") {
            options.strict = true;
            continue;
        }

        // name starts as the whole argument. Only an argument that starts with "--" and contains
        // "=" is split, at the first "=": "--db=a=b.mdb" gives "--db" and "a=b.mdb". A single-dash
        // word is never split, so "-x=1" is reported as the unknown option "-x=1".
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // This list must match the branches below: the final else treats any name that passes this
        // check and matches no earlier branch as --format.
        if (name != "--db" && name != "--units" && name != "--format" && name != "--pdf" && name != "--room-type" &&
            name != "--headers" && name != "--supply-air")
            return usageError("unknown option '" + name + "'");
        // Without "=", the next argument is always consumed as the value, even when it starts with
        // "-": "--db --strict" sets the database file to "--strict". "--units=" yields an empty
        // value rather than a missing one, so it reaches the value checks below.
        if (!value) {
            if (i + 1 >= args.size())
                return usageError("the option '" + name + "' needs a value");
            value = args[++i];
        }

        if (name == "--db") {
            // An empty name, from "--db=" or an empty next argument, is an error rather than a
            // fallback to the settings, which apply only when the option is absent.
            if (value->empty())
                return usageError("the option '--db' needs a file name");
            options.databaseFile = *value;
        } else if (name == "--pdf") {
            // The PDF path gets the same check as --db. The file itself is only created when the
            // runner writes it, after the report.
            if (value->empty())
                return usageError("the option '--pdf' needs a file name");
            options.pdfFile = *value;
        } else if (name == "--room-type") {
            // Any value that roomTypeFromKey rejects stops parsing. The keys listed in the message
            // are the ones the help text offers.
            const auto type = roomTypeFromKey(*value);
            if (!type)
                return usageError("unknown room type '" + *value + "' (use any, office, public, station or residential)");
            options.roomType = *type;
        } else if (name == "--headers") {
            // Only these two exact, case-sensitive spellings are accepted. "fields" leaves
            // csvCaptions false, which is the default, so it only undoes an earlier "--headers
            // captions".
            if (*value != "fields" && *value != "captions")
                return usageError("unknown header kind '" + *value + "' (use fields or captions)");
            options.csvCaptions = *value == "captions";
        } else if (name == "--supply-air") {
            // The text is read with a fixed NumberLocale rather than the user's, so the same
            // argument parses the same way on any machine.
            const auto t = parseLocaleNumber(*value, NumberLocale{".", ""});
            // The finiteness check also rejects infinity or NaN if the parser accepts them. The
            // number is kept unconverted and unclamped: startValues in the runner converts it from
            // the report's unit and keeps it within range.
            if (!t || !std::isfinite(*t))
                return usageError("the supply air temperature '" + *value + "' is not a number");
            options.supplyAir = *t;
        } else if (name == "--units") {
            // The optional is assigned directly, so the nullopt test below doubles as validation.
            // The partly set options are thrown away with the error.
            options.units = unitsNamed(*value);
            if (!options.units)
                return usageError("unknown unit system '" + *value + "' (use si or us)");
        } else {
            // Reached only for "--format", since the name check above lets no other name through
            // to this point.
            const auto format = formatNamed(*value);
            if (!format)
                return usageError("unknown output format '" + *value + "' (use text, csv or json)");
            options.format = *format;
        }
    }
    // The check runs after the loop, so "--help" anywhere, even after files, makes files
    // unnecessary. --help does not stop parsing, though, so a bad option later in the line still
    // fails.
    if (!options.help && options.projectFiles.empty())
        return usageError("no project file given");
    return options;
}

// The text is fixed and must be kept in step with the options parsed above and with what the
// report writers and the runner actually produce.
std::string calcUsage()
{
    return R"(Usage: kelvane-calc [OPTION]... PROJECT.rcf|FOLDER...
       kelvane-calc [OPTION]... JOB.rcj
Prints the cooling load report of each project file, with the figures the
Report screen of Kelvane shows after opening that file, and with several
files a summary of every room and the sum. A folder stands for every
project file (*.rcf) in it, sorted by name. A job file (given alone)
stands for its rooms, each with the room type and the supply air
temperature the job chose for it, and adds the job's room table and block
total: each room's total load times its count, added up (the sum of room
peaks; the plant peak may be lower), and the block load after the job's
diversity factor; the room table shows each room's sensible and latent
load, SHR, supply air temperature and supply airflow, added up as well.

Options:
  --db FILE          reference database (insulation, fenestration and city
                     tables). Default: the database chosen in Kelvane's
                     settings ("Databasefile", in the program folder), else
                     kelvane.mdb in the program folder. The database is
                     opened for exclusive use: while Kelvane itself runs it
                     holds its database, so close Kelvane or give a copy.
  --units si|us      International (W) or American (BTU/h) units, with the
                     rounding Kelvane applies when it shows a project in
                     them. Default: the unit system in Kelvane's settings
                     ("Units"), else si.
  --format text|csv|json
                     text (default): both report tables per room, numbers in
                       the user's locale.
                     csv: a header row, then one row per room: file, total
                       gain and each load row; with several files a last
                       row "Sum". For a job, "room" and "count" follow
                       "file", and the last rows are "Block" (each column
                       times the counts, added up) and "Block load" (the
                       total after the diversity factor, which the "room"
                       column names); each row of a job ends on "sensible",
                       "latent", "sensible heat ratio", "supply air" and
                       "supply airflow" as the room table shows them.
                       Decimal point, RFC 4180 quoting.
                     json: {"projects": [...], "failed": [...]} and, with
                       several files, "summary". Each project holds "file",
                       "error", "incomplete" and every report text by its
                       print-table field name ("gain wall 1", "rload total",
                       "Customer Info", ...), then "sizing", "notes",
                       "details", "sensitivity" and "measures" (below). The summary lists each room with
                       its count, state, floor area, load per floor area
                       and next nominal unit, and "block". A job adds
                       "job": title, customer, notes, diversity, its rooms
                       and "block". Decimal point, UTF-8.
  --pdf OUT.pdf      also write the printed report, one page per room, as
                     Kelvane prints it; for a job, its summary first, as
                     the Job window prints it. Letter paper in an American
                     locale (LC_PAPER, LANG), else A4.
  --sheet            in the PDF, follow each room's page with its
                     calculation sheet, as Kelvane prints it.
  --sizing           add the sizing columns to csv: "load kW", "load BTU/h",
                     "load tons", "nominal kW", "nominal BTU/h", "floor area
                     m2", "W/m2", "BTU/h per sq ft" and "notes" (the "Sum"
                     row leaves them empty). Text and json always carry the
                     sizing.
  --room-type any|office|public|station|residential
                     the band of typical load per floor area that the notes
                     compare with: any (default; the span of all), office,
                     public (bank, court house, town hall), station (police
                     or fire station, post office), residential (living room
                     or bedroom). See the help topic "Plausibility".
  --headers fields|captions
                     csv: name the columns by the print table's field names
                     (fields, default: "gain total", "rload env", ...) or
                     by the Report screen's captions with their units
                     (captions: Heat Gain Total (W), Enclosures (temp.
                     diff.) (W), ..., Heat Load Total (W), and Room, Count,
                     Load (kW) and so on for the other columns).
  --supply-air T     the supply air temperature of the supply airflow, in
                     the report's unit (°C, or °F with us). Default: the one
                     set on Kelvane's Report screen (settings group
                     "Report", "SupplyAirTemperature", °C), else 13 °C
                     (55 °F); kept within 5 to 25 °C. A job's room with
                     a supply air temperature of its own keeps it.
  --strict           a project name (city, insulation, fenestration product)
                     that the reference database lacks is an error: the file
                     is still reported, the exit status is 1.
  -h, --help         show this help and exit.

Sizing (text: "Equipment Size" under each room's tables; json: "sizing"):
the total load in W, kW, BTU/h (W / 0.293, as the report) and tons
(12,000 BTU/h); the next nominal room unit of the series 2.0 2.5 3.5 5.0
6.0 7.0 8.0 10.0 12.5 14.0 16.0 kW and 9000 12000 18000 24000 30000 36000
42000 48000 60000 BTU/h ("nominal kW", "nominal BTU/h"; null above the
series); the load per floor area and the floor area per kW and per ton
("load W", "load kW", "load BTU/h", "load tons", "floor area m2", "W/m2",
"BTU/h per sq ft", "m2 per kW", "sq ft per ton", "room type"). Numbers are
JSON numbers; null where there is no floor area or no load.

Notes (text: "Note:" lines; json: "notes", a list of {"kind", "row",
"text"}): "kind" is one of "no load", "no floor area", "above band",
"below band", "above series", "below series", "extreme share", "aperture
not in room", "missing name"; "row" is the print-table field of the gains
row with an extreme share (more than 60 % of the total gain) or of the
aperture without a place, else null. Notes advise; they change no figure.

Missing names (json "missing", a list of {"kind", "name", "where"}): the
city, insulation and fenestration products the project names and the
reference database lacks; "kind" is "city", "insulation" or
"fenestration", "where" lists the places that use the name ("Climate",
"Wall 1", "Ceiling", "Aperture 2", ...). The figures then count the
hemisphere's default climate, no insulation or no aperture, as Kelvane
does. Each such project gets one warning line on standard error (an
error with --strict), a note of kind "missing name" and, in csv with
--sizing, the notes column.

Details (json "details"): "units" ("si" or "us": the unit system of the
texts), "design" (the design data, one text per line) and "rows": for
every row that shows a figure (an aperture without a product left out),
keyed by the print-table field of its figure ("gain wall 1", "gain load
3", "gain total", "rload env", ..., "rload total"), an object with
"caption" (as the report shows it), "values" (the inputs and
intermediate values as numbers in stored units, the unit ending the name:
"net area m2", "U W/m2C", "adjacent temperature C", "intensity W/m2",
"flow m3/h", "room enthalpy kJ/kg", ...; the last is always "gain W" or,
in the load table, "load W") and "working" (the formula in words and
numbers, one step per text, the last ending on the row's figure).

Sensible and latent load (text: "Sensible and Latent Load" under the
sizing, whose lines add the sensible and latent capacity; json: "split";
csv with --sizing: the columns "sensible kW", "latent kW", "sensible
BTU/h", "latent BTU/h", "SHR", "moisture kg/h", "moisture lb/h", "supply
air C", "supply m3/h", "supply L/s", "supply cu.ft/min", "supply air
changes" before the sizing columns, their notes in "notes"). "split"
holds "rows" (keyed like "details", each {"sensible W", "latent W"}),
"sensible W", "latent W", "total W", "SHR" (null without a load),
"moisture kg/h", "moisture lb/h", "supply air C", "supply m3/h", "supply
L/s", "supply cu.ft/min", "supply air changes" (null without an airflow),
"notes" (a list of {"kind", "text"}: "low ratio", "negative latent",
"supply not colder", "few air changes", "many air changes", "chosen by
sensible") and "working" (the room figures' formulas, one step per text).
The parts of each row add up to its figure. See the help topic "Sensible
and latent load".

Sensitivity (json "sensitivity"): what the total load hangs on, largest
effect first. One object per input the screens let the user change:
"input" (in words: "Aperture 2 width", "Wall 1 orientation"), "value" (as
it stands), "step" ("±10 %" of lengths, air per person, appliances and
miscellaneous sources; "±1 °C" or "±2 °F"; "±5 points" of percentages;
"±1" of counts and air changes; "next list entry"; "±45°" of wall 1's
orientation), "down" and "up": {"value" after the step, "change" of the
total load as the report shows figures, "change W"}, or null where the
step leaves the input's bounds. Each change is the difference of two full
calculations, the project's and the one with that input stepped.

Measures (json "measures"): what realistic changes would save, largest
saving first, only those that save: each aperture with the database's
glazing of lowest SHGC at a U within 10 %, exterior and interior shading
one level better, the next thickness of the same insulation (or one layer
more), a lighter outer colour, one level less air leakage, the set point
one step up. Each with "measure" (in words), "saving" (as the report
shows figures), "saving W", "saving %" (of the total load) and
"settings" (the controls and values that make it).

A file that cannot be read, or is shorter than a project file, is reported
on standard error and left out; the other files are still processed. A file
whose values Kelvane cannot show (a list position outside its list) is
reported on standard error and, as Kelvane does, shown as a new default
project. In a job, such a room is left out of the block and named in its
row.

Exit status:
  0  every file was reported
  1  some file could not be read or shown, or the PDF could not be written,
     or with --strict a project names what the database lacks
  2  nothing was reported: a wrong command line, or the settings or the
     reference database could not be used
)";
}

} // namespace kelvane::calc
