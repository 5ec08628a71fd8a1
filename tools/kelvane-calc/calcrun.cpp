/*
 * Produces a full report from parsed options. runCalc first resolves the units, the supply air
 * temperature and the database path, from the options or else from the stored settings, and opens
 * the reference database. It then expands the arguments into rooms, and for each room opens it,
 * builds its job-table row and report texts, and passes them to a report writer and, with --pdf,
 * to PDF pages. Report output goes through a large block buffer over the caller's stream, while
 * messages go straight to err. A failure before any room is read returns kExitNothingDone; a
 * per-file failure only sets a flag that later selects kExitSomeFailed.
 */
#include "tools/kelvane-calc/calcrun.h"

#include "report/document/reportdocument.h"
#include "shared/appcontext.h"
#include "shared/jobfile/jobfile.h"
#include "shared/settings.h"
#include "shared/startup.h"
#include "engine/split.h"
#include "units/units.h"
#include "tools/kelvane-calc/figures.h"
#include "tools/kelvane-calc/pdfpages.h"
#include "tools/kelvane-calc/referencedata.h"
#include "tools/kelvane-calc/reportwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kelvane::calc {
namespace {

// Used when the settings hold no database name.
constexpr auto kDefaultDatabase = "kelvane.mdb";

// startValues fills all three fields. supplyTemperature is stored in °C whatever unit system the
// report uses.
struct StartValues {
    QString databaseFile;
    UnitSystem units = UnitSystem::International;
    double supplyTemperature = kDefaultSupplyTemperature;  // °C
};

// What the command line leaves open comes from the program's settings,
// read only when needed: a machine without them works with both options.
Result<StartValues> startValues(const CalcOptions &options, const ProgramFolders &folders)
{
    // Each value comes from the option when given, else from a settings read whose failure aborts
    // the whole run. Units are resolved first because a --supply-air value is in the report's
    // unit: with us, "--supply-air 55" converts to about 12.8 °C before being kept within range.
    StartValues values;
    if (options.units) {
        values.units = *options.units;
    } else {
        const auto text = ReadStartupSetting(QString::fromLatin1(kUnitsKey));
        if (!text)
            return text.error();
        values.units = unitsFromSetting(text.value());
    }
    if (options.supplyAir) {
        const double celsius = toStored(*options.supplyAir, Quantity::Temperature, values.units);
        values.supplyTemperature = supplyTemperatureWithin(celsius);
    } else {
        const auto text = ReadSetting(QString::fromLatin1(kReportSection), QString::fromLatin1(kSupplyAirTemperatureKey));
        if (!text)
            return text.error();
        values.supplyTemperature = supplyTemperatureFromSetting(text.value().toStdString());
    }
    if (options.databaseFile) {
        values.databaseFile = QString::fromStdString(*options.databaseFile);
    } else {
        const auto name = ReadStartupSetting(QString::fromLatin1(kDatabaseFileKey));
        if (!name)
            return name.error();
        // As the program does: the stored name within the folder the
        // program writes to; before the program first ran, the original.
        const QString file = name.value().isEmpty() ? QString::fromLatin1(kDefaultDatabase) : name.value();
        values.databaseFile = folders.dataFile(file);
        // With per-user folders, a database that is not yet in the user's data folder is taken
        // from the original folder instead.
        if (folders.perUser && !QFileInfo::exists(values.databaseFile))
            values.databaseFile = folders.originalFile(file);
    }
    return values;
}

// Thousands of rooms make megabytes of output; the standard streams pass
// every larger piece straight to the system. This one writes in blocks.
class BlockBuffer : public std::streambuf {
public:
    // The block holds 1 << 18 = 262144 bytes, and the whole block is the initial put area.
    explicit BlockBuffer(std::streambuf *target) : m_target(target), m_block(1 << 18)
    {
        setp(m_block.data(), m_block.data() + m_block.size());
    }
    // Flushes what is left when destroyed, but the result is lost here. runCalc flushes explicitly
    // beforehand so that it can detect a write failure.
    ~BlockBuffer() override { sync(); }

protected:
    // Called when the block is full: it empties the block to the target, then stores c in the
    // fresh block. Returning eof on a failed flush makes the ostream set badbit.
    int overflow(int c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    // Copies even large writes into the block piece by piece, rather than passing them through. A
    // failing flush returns the short count already copied.
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        std::streamsize done = 0;
        while (done < n) {
            // The block is flushed only when it is completely full.
            if (pptr() == epptr() && sync() != 0)
                return done;
            const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
            std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
            pbump(static_cast<int>(room));
            done += room;
        }
        return done;
    }

    int sync() override
    {
        // A short write by the target returns -1 without resetting the put area. The pubsync call
        // passes a flush on to the caller's stream.
        const std::streamsize pending = pptr() - pbase();
        if (pending > 0 && m_target->sputn(pbase(), pending) != pending)
            return -1;
        setp(m_block.data(), m_block.data() + m_block.size());
        return m_target->pubsync();
    }

private:
    std::streambuf *m_target;
    std::vector<char> m_block;
};

class Messages {
public:
    explicit Messages(std::ostream &err) : m_err(err) {}
    // For example, say("a.rcf", "x") writes "kelvane-calc: a.rcf: x"; an empty subject drops the
    // middle part.
    void say(std::string_view subject, std::string_view text)
    {
        m_err << "kelvane-calc: ";
        if (!subject.empty())
            m_err << subject << ": ";
        m_err << text << '\n';
    }

private:
    std::ostream &m_err;
};

// One room to report: a file of the command line, of a folder or of a job.
struct RoomInput {
    std::string file;  // bytes, as the system takes them
    std::string name;  // UTF-8: the job's name for it, else the file as given
    // The job's count for its rooms; 1 for command-line and folder rooms.
    int count = 1;
    RoomType roomType = RoomType::Unspecified;
    // Empty for rooms outside a job, which then use the run's start value.
    std::optional<double> supplyAirTemperature;  // °C, the job's for this room
};

struct Inputs {
    std::vector<RoomInput> rooms;
    // Set only when the single argument was a job file.
    std::optional<Job> job;
    std::vector<std::pair<std::string, std::string>> failed;  // arguments that gave no room, and why
};

// Converts a path back to the bytes the system takes, the inverse of the QFile::decodeName calls
// used on arguments.
std::string fileBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The rooms the arguments stand for. A job file must come alone; a
// folder gives its project files sorted by name. What cannot be used is
// said through `messages` and sets `failed`.
Result<Inputs> roomInputs(const CalcOptions &options, Messages &messages, bool &failed)
{
    // A job file given together with other arguments, or a job file that fails to load, returns an
    // Error, and runCalc then reports nothing. An empty folder is not fatal: it is recorded in
    // failed and sets the flag. Plain file arguments are not checked here; a missing file shows up
    // only when the room is opened.
    Inputs inputs;
    // Only the suffix decides, compared case-insensitively, and the file's content is not looked
    // at.
    const auto isJob = [](const std::string &arg) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(arg))).suffix().compare(
                   QLatin1String(kJobFileSuffix), Qt::CaseInsensitive) == 0;
    };
    for (const std::string &arg : options.projectFiles) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(arg));
        const QFileInfo info(path);
        if (isJob(arg)) {
            if (options.projectFiles.size() > 1)
                return Error{0, "a job file is reported alone ('" + utf8Name(arg) + "' with other files)"};
            Result<Job> job = loadJobFile(path);
            if (!job)
                return Error{0, job.error().text};
            // Job rooms take their room type and supply air temperature from the job, not from
            // --room-type.
            for (const JobRoom &room : job.value().rooms)
                inputs.rooms.push_back({fileBytes(room.file), room.name.toStdString(), room.count, room.roomType,
                                        room.supplyAirTemperature});
            inputs.job = std::move(job.value());
        } else if (info.isDir()) {
            // Only readable *.rcf files directly in the folder are taken, with no subfolders,
            // sorted by name ignoring case.
            const QStringList names =
                QDir(path).entryList({QStringLiteral("*.rcf")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
            if (names.isEmpty()) {
                inputs.failed.emplace_back(arg, "the folder holds no project files (*.rcf).");
                messages.say(utf8Name(arg), inputs.failed.back().second);
                failed = true;
            }
            for (const QString &name : names) {
                const std::string file = fileBytes(QDir(path).filePath(name));
                // A folder's room is named by its full path within the folder.
                inputs.rooms.push_back({file, utf8Name(file), 1, options.roomType, {}});
            }
        } else {
            inputs.rooms.push_back({arg, utf8Name(arg), 1, options.roomType, {}});
        }
    }
    return inputs;
}

} // namespace

int runCalc(const CalcOptions &options, const QString &appPath, std::ostream &out, std::ostream &err)
{
    // The program folder serves as both the data and the original folder, and per-user lookup is
    // off.
    return runCalc(options, ProgramFolders{appPath, appPath, false}, out, err);
}

int runCalc(const CalcOptions &options, const ProgramFolders &folders, std::ostream &out, std::ostream &err)
{
    Messages messages(err);
    // The settings and the database are resolved before the arguments are expanded, so a bad
    // setting ends the run even when every file is fine.
    const auto start = startValues(options, folders);
    if (!start) {
        messages.say({}, start.error().text);
        return kExitNothingDone;
    }
    const auto reference = ReferenceData::open(start.value().databaseFile);
    if (!reference) {
        messages.say({}, reference.error().text);
        return kExitNothingDone;
    }
    const ReferenceCatalog &catalog = reference.value()->catalog();
    const UnitSystem units = start.value().units;

    bool failed = false;
    // roomInputs may set failed for an empty folder even when it succeeds.
    Result<Inputs> inputs = roomInputs(options, messages, failed);
    if (!inputs) {
        messages.say({}, inputs.error().text);
        return kExitNothingDone;
    }
    const std::optional<Job> &job = inputs.value().job;

    const std::string localeSeparator = userNumberLocale().decimalSeparator;
    // csv and json use "."; localeSeparator is kept separately because the PDF always uses the
    // user's locale.
    const std::string separator = usesLocaleNumbers(options.format) ? localeSeparator : std::string(".");
    // Only writer output goes through the block; messages on err stay unbuffered and may appear
    // before the report text is flushed.
    BlockBuffer block(out.rdbuf());
    std::ostream blocks(&block);
    WriterOptions writerOptions{options.roomType, options.csvSizing, options.csvCaptions, job.has_value()};
    const std::unique_ptr<ReportWriter> writer =
        makeReportWriter(options.format, blocks, units, separator, writerOptions);
    std::unique_ptr<PdfPages> pdf;
    if (options.pdfFile)
        pdf = std::make_unique<PdfPages>(folders.appPath + QString::fromLatin1(kReportTemplateFile), options.sheet,
                                         options.roomType);

    // What drives the load costs a few hundred recalculations a room: only
    // where it is shown.
    const ProductCandidates *products = options.format == OutputFormat::Json || (options.pdfFile && options.sheet)
                                            ? &reference.value()->products()
                                            : nullptr;

    // Every room gets a table row and a load entry before its outcome is checked, so an unreadable
    // or replaced room still appears in the table with its state.
    RoomTable table;
    table.job = job.has_value();
    table.header = jobTableHeader(units);
    std::vector<JobRoomLoad> loads;
    for (const auto &[file, why] : inputs.value().failed)
        writer->failed(file, why);
    for (const RoomInput &input : inputs.value().rooms) {
        const std::string &file = input.file;
        const std::string name = utf8Name(file);
        const OpenedRoom room = openRoom(file, units, catalog);
        // A job's room has its own supply air temperature, or the one given.
        const double supply = jobRoomSupplyTemperature(input.supplyAirTemperature, start.value().supplyTemperature);
        // The room's row as the Job window shows it.
        const JobRoomResult evaluated = room.outcome == RoomOutcome::Opened
                                            ? evaluateJobRoom(room.session, catalog, supply, separator)
                                            : evaluateJobRoom(file, units, catalog, supply, separator);
        loads.push_back(jobRoomLoad(evaluated, input.count));
        table.rooms.push_back({name, input.count, evaluated.state, evaluated.message, evaluated.size, evaluated.split,
                               jobTableRow(input.name, input.count, evaluated, units, separator)});
        if (pdf && job)
            pdf->addJobRow(jobTableRow(input.name, input.count, evaluated, units, localeSeparator));
        // An unreadable room gets no report section and no PDF page.
        if (room.outcome == RoomOutcome::Unreadable) {
            messages.say(name, room.message);
            writer->failed(file, room.message);
            failed = true;
            continue;
        }
        // Outside a job, a replaced room is still reported, with its message passed on to the
        // writer.
        if (room.outcome == RoomOutcome::Replaced) {
            failed = true;
            // A job's room that cannot be shown is left out of the block,
            // not counted as a default project.
            if (job) {
                messages.say(name, room.message + " The room is left out of the block.");
                writer->failed(file, room.message);
                continue;
            }
            messages.say(name, room.message + " The file is reported as a new default project, as Kelvane shows it.");
        }
        const RoomTexts texts = roomTexts(room.session, separator, supply, products);
        // The message lists every missing name at once as kind "name" pairs joined by "; ".
        if (const auto &missing = texts.details.design.missing; !missing.empty()) {
            std::string names;
            for (const MissingName &m : missing)
                names += (names.empty() ? "" : "; ") + std::string(missingNameKind(m.kind)) + " \"" + m.name + "\"";
            messages.say(name, std::string(options.strict ? "error" : "warning") + ": the reference database lacks "
                                   + names + "; the figures count the default climate, no insulation or no aperture in their place (see the notes).");
            // Missing names make the file count as failed only with --strict.
            failed = failed || options.strict;
        }
        writer->room({file, room.outcome == RoomOutcome::Replaced ? std::string_view(room.message) : std::string_view(),
                      texts, input.roomType, input.name, input.count, &table.rooms.back().row});
        if (pdf)
            pdf->add(room.session, separator == localeSeparator ? texts : roomTexts(room.session, localeSeparator, supply, products),
                     input.roomType);
    }
    // Rooms are counted, not arguments, so one folder holding two project files counts as several
    // files.
    const bool severalFiles = !job && inputs.value().rooms.size() > 1;
    if (job || severalFiles) {
        if (job) {
            table.title = job->title.toStdString();
            table.customer = job->customer.toStdString();
            table.notes = job->notes.toStdString();
        }
        // A plain list of files uses a diversity of 100, so its block load equals the summed room
        // loads.
        table.block = blockFigures(loads, job ? job->diversityPercent : 100, units);
        table.blockRow = blockTableRow(table.block, units, separator);
        table.blockLines = blockLines(table.block, units, separator);
        if (pdf && job)
            pdf->setJobSummary(*job, QFile::decodeName(QByteArray::fromStdString(options.projectFiles.front())),
                               table.block, units, localeSeparator);
        writer->roomTable(table);
    }
    writer->finish(severalFiles);
    // The explicit flush pushes the block to out so that either stream's failure can be checked
    // below.
    blocks.flush();
    if (!blocks || !out) {
        messages.say({}, "the report could not be written to the standard output.");
        failed = true;
    }

    // The PDF is written after the report, so a PDF failure still leaves the report on standard
    // output.
    if (pdf) {
        if (const Status written = pdf->write(QString::fromStdString(*options.pdfFile)); !written) {
            // The error names the file on its first line.
            std::string text = written.error().text;
            // Only the first newline is replaced: "out.pdf\ncannot open" becomes "out.pdf: cannot
            // open".
            if (const auto nl = text.find('\n'); nl != std::string::npos)
                text.replace(nl, 1, ": ");
            messages.say("PDF", text);
            failed = true;
        }
    }
    return failed ? kExitSomeFailed : kExitOk;
}

} // namespace kelvane::calc
