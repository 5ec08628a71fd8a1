#include "tools/kelvane-calc/calcrun.h"

#include "report/document/reportdocument.h"
#include "shared/appcontext.h"
#include "shared/settings.h"
#include "shared/startup.h"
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

constexpr auto kDefaultDatabase = "kelvane.mdb";

struct StartValues {
    QString databaseFile;
    UnitSystem units = UnitSystem::International;
};

// What the command line leaves open comes from the program's settings,
// read only when needed: a machine without them works with both options.
Result<StartValues> startValues(const CalcOptions &options, const ProgramFolders &folders)
{
    StartValues values;
    if (options.units) {
        values.units = *options.units;
    } else {
        const auto text = ReadStartupSetting(QString::fromLatin1(kUnitsKey));
        if (!text)
            return text.error();
        values.units = unitsFromSetting(text.value());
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
        if (folders.perUser && !QFileInfo::exists(values.databaseFile))
            values.databaseFile = folders.originalFile(file);
    }
    return values;
}

// Thousands of rooms make megabytes of output; the standard streams pass
// every larger piece straight to the system. This one writes in blocks.
class BlockBuffer : public std::streambuf {
public:
    explicit BlockBuffer(std::streambuf *target) : m_target(target), m_block(1 << 18)
    {
        setp(m_block.data(), m_block.data() + m_block.size());
    }
    ~BlockBuffer() override { sync(); }

protected:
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

    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        std::streamsize done = 0;
        while (done < n) {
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

} // namespace

int runCalc(const CalcOptions &options, const QString &appPath, std::ostream &out, std::ostream &err)
{
    return runCalc(options, ProgramFolders{appPath, appPath, false}, out, err);
}

int runCalc(const CalcOptions &options, const ProgramFolders &folders, std::ostream &out, std::ostream &err)
{
    Messages messages(err);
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

    const std::string localeSeparator = userNumberLocale().decimalSeparator;
    const std::string separator = usesLocaleNumbers(options.format) ? localeSeparator : std::string(".");
    BlockBuffer block(out.rdbuf());
    std::ostream blocks(&block);
    const std::unique_ptr<ReportWriter> writer =
        makeReportWriter(options.format, blocks, units, separator, {options.roomType, options.csvSizing});
    std::unique_ptr<PdfPages> pdf;
    if (options.pdfFile)
        pdf = std::make_unique<PdfPages>(folders.appPath + QString::fromLatin1(kReportTemplateFile), options.sheet,
                                         options.roomType);

    bool failed = false;
    for (const std::string &file : options.projectFiles) {
        const std::string name = utf8Name(file);
        const OpenedRoom room = openRoom(file, units, catalog);
        if (room.outcome == RoomOutcome::Unreadable) {
            messages.say(name, room.message);
            writer->failed(file, room.message);
            failed = true;
            continue;
        }
        if (room.outcome == RoomOutcome::Replaced) {
            messages.say(name, room.message + " The file is reported as a new default project, as Kelvane shows it.");
            failed = true;
        }
        const RoomTexts texts = roomTexts(room.session, separator);
        if (const auto &missing = texts.details.design.missing; !missing.empty()) {
            std::string names;
            for (const MissingName &m : missing)
                names += (names.empty() ? "" : "; ") + std::string(missingNameKind(m.kind)) + " \"" + m.name + "\"";
            messages.say(name, std::string(options.strict ? "error" : "warning") + ": the reference database lacks "
                                   + names + "; the figures count the default climate, no insulation or no aperture in their place (see the notes).");
            failed = failed || options.strict;
        }
        writer->room({file, room.outcome == RoomOutcome::Replaced ? std::string_view(room.message) : std::string_view(),
                      texts});
        if (pdf)
            pdf->add(room.session, separator == localeSeparator ? texts : roomTexts(room.session, localeSeparator));
    }
    writer->finish(options.projectFiles.size() > 1);
    blocks.flush();
    if (!blocks || !out) {
        messages.say({}, "the report could not be written to the standard output.");
        failed = true;
    }

    if (pdf) {
        if (const Status written = pdf->write(QString::fromStdString(*options.pdfFile)); !written) {
            // The error names the file on its first line.
            std::string text = written.error().text;
            if (const auto nl = text.find('\n'); nl != std::string::npos)
                text.replace(nl, 1, ": ");
            messages.say("PDF", text);
            failed = true;
        }
    }
    return failed ? kExitSomeFailed : kExitOk;
}

} // namespace kelvane::calc
