// A project file's bytes through everything that opening it does: load,
// the refill with a small catalog whose values may be anything a database
// could hand over (NaN, infinite, negative), the calculation, and every
// text of the print table, in both unit systems and with several decimal
// separators.
//
// Input: the file's bytes. Loading reads the first 1236; the bytes after
// them, which loading ignores, choose the catalog's values.
//
// Rules:
//  - encoding the loaded record gives back the first 1236 bytes;
//  - a failed refill leaves the session as it was; a successful one
//    clears docChanged;
//  - no figure or share reads "nan" or "inf" or is a negative zero;
//    every one is a plain number with the separator, "100" for the two
//    total shares, and reads back as the number it shows;
//  - a blank row has a blank share;
//  - the shares of a table add up to 100 within the rounding of the
//    figures, when the total is not 0 and every input could be used;
//  - the separator changes nothing but itself, and the same record gives
//    the same texts twice;
//  - every row's sensible and latent parts are finite and add up to its
//    figure within the rounding of the figure.

#include "fuzzcheck.h"

#include "common/stepcheck.h"
#include "engine/loadsummary.h"
#include "engine/workedtext.h"
#include "engine/split.h"
#include "model/projectfile.h"
#include "units/exactvalues.h"
#include "units/refill.h"
#include "units/units.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

using namespace kelvane;

namespace {

// The few names the catalog knows; the starting corpus uses them.
constexpr std::array<std::string_view, 2> kInsulations = {"Mineral wool", "Foam board"};
constexpr std::array<std::string_view, 2> kFenestrations = {"Double glazing", "Single glazing"};
constexpr std::array<std::string_view, 2> kCities = {"Oslo", "Lagos"};

class SmallCatalog : public ReferenceCatalog {
public:
    explicit SmallCatalog(fuzz::ByteReader &in)
    {
        for (std::size_t i = 0; i < kInsulations.size(); ++i)
            m_isol[i] = IsolItem{std::string(kInsulations[i]), in.int32(), in.real()};
        for (std::size_t i = 0; i < kFenestrations.size(); ++i)
            m_fen[i] = FenItem{std::string(kFenestrations[i]), in.real(), in.real()};
        for (std::size_t i = 0; i < kCities.size(); ++i)
            m_city[i] = CityItem{in.int32(), in.int32(), in.int32()};
    }

    std::optional<IsolItem> insulation(std::string_view name) const override { return find(kInsulations, m_isol, name); }
    std::optional<FenItem> fenestration(std::string_view name) const override
    {
        return find(kFenestrations, m_fen, name);
    }
    std::optional<CityItem> city(std::string_view name) const override { return find(kCities, m_city, name); }

private:
    template <typename Item>
    static std::optional<Item> find(const std::array<std::string_view, 2> &names, const std::array<Item, 2> &items,
                                    std::string_view name)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return items[i];
        }
        return std::nullopt;
    }

    std::array<IsolItem, 2> m_isol;
    std::array<FenItem, 2> m_fen;
    std::array<CityItem, 2> m_city;
};

bool sameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameCaches(const ReferenceCaches &a, const ReferenceCaches &b)
{
    for (std::size_t e = 0; e < a.IsolData.size(); ++e) {
        const IsolItem &x = a.IsolData[e], &y = b.IsolData[e];
        if (x.entry != y.entry || x.thickness != y.thickness || !sameReal(x.htk, y.htk))
            return false;
    }
    for (std::size_t i = 0; i < a.FenData.size(); ++i) {
        const FenItem &x = a.FenData[i], &y = b.FenData[i];
        if (x.entry != y.entry || !sameReal(x.u, y.u) || !sameReal(x.shgc, y.shgc))
            return false;
    }
    return a.CityData.latitude == b.CityData.latitude && a.CityData.temperature == b.CityData.temperature
           && a.CityData.humidity == b.CityData.humidity;
}

bool sameSession(const Session &a, const Session &b)
{
    return a.record == b.record && a.currentFileName == b.currentFileName && a.docChanged == b.docChanged
           && a.units == b.units && sameCaches(a.caches, b.caches);
}

// The decimal separators the texts are made with besides ".": the comma,
// a multi-byte one (Arabic) and none at all (the engine then uses ".").
constexpr std::array<std::string_view, 3> kOtherSeparators = {",", "\u066B", ""};

std::string_view effective(std::string_view separator) { return separator.empty() ? "." : separator; }

std::string withPoint(const std::string &text, std::string_view separator)
{
    const auto at = text.find(separator);
    if (at == std::string::npos)
        return text;
    std::string out(text, 0, at);
    out += '.';
    out.append(text, at + separator.size());
    return out;
}

double plainValue(const std::string &text)
{
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// "-?digits SEP digit": what a figure or a share must look like.
bool isOneDecimal(std::string_view text, std::string_view separator)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsStart || text.substr(i, separator.size()) != separator)
        return false;
    i += separator.size();
    return i + 1 == text.size() && text[i] >= '0' && text[i] <= '9';
}

// Every figure and share of the print table (fields 2 to 61).
void checkTexts(const std::array<TotalsField, 64> &fields, std::string_view separator)
{
    const NumberLocale locale{std::string(separator), "'"};
    for (std::size_t i = 2; i <= 61; ++i) {
        const std::string &text = fields[i].text;
        if (text.empty() || text == "100")
            continue;
        const auto where = [&] { return std::string(fields[i].name) + " = \"" + text + "\""; };
        // "nan", "inf" and "-0.0" are ruled out by the shape checks too;
        // these say it plainly.
        FUZZ_CHECK(text.find_first_of("nNiI") == std::string::npos, where());
        FUZZ_CHECK(isOneDecimal(text, separator), where());
        FUZZ_CHECK(!text.starts_with('-') || text.find_first_of("123456789") != std::string::npos, where());
        const std::optional<double> read = parseLocaleNumber(text, locale);
        FUZZ_CHECK(read && std::isfinite(*read) && *read == plainValue(withPoint(text, separator)), where());
    }
    FUZZ_CHECK(fields[45].text == "100" && fields[61].text == "100", fields[45].text + " / " + fields[61].text);
}

// The shares of rows that show a figure add up to 100, give or take half
// a tenth per share, the rounding of each figure and of the total (at
// most half a tenth each, relative to the total), and the arithmetic of
// the sums in the engine.
void checkShares(std::initializer_list<const ReportCell *> rows, const ReportCell &total, std::string_view separator,
                 const char *table)
{
    const double t = plainValue(withPoint(total.figure, separator));
    if (t == 0.0)
        return;
    double shares = 0.0, magnitude = 0.0;
    int n = 0;
    for (const ReportCell *c : rows) {
        FUZZ_CHECK(c->figure.empty() == c->share.empty(), std::string(table) + ": \"" + c->figure + "\" / \"" + c->share + "\"");
        if (c->figure.empty())
            continue;
        ++n;
        shares += plainValue(withPoint(c->share, separator));
        magnitude += std::fabs(plainValue(withPoint(c->figure, separator)));
    }
    const double tolerance =
        0.05 * n + 100.0 * (0.05 * (n + 1) + 1e-13 * (magnitude + std::fabs(t))) / std::fabs(t) + 1e-9;
    FUZZ_CHECK(std::fabs(shares - 100.0) <= tolerance,
               std::string(table) + ": shares add up to " + std::to_string(shares) + " of a total " + total.figure
                   + ", tolerance " + std::to_string(tolerance));
}

void checkSummary(const LoadSummary &s, UnitSystem units, std::string_view separator)
{
    const std::string_view sep = effective(separator);
    checkTexts(totalsFields(s, units, "", ""), sep);
    if (s.invalidInput)
        return;  // a figure left out: the shares of the rest need not add up
    const auto &w = s.walls;
    const auto &a = s.apertures;
    const auto &m = s.maintenance;
    checkShares({&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7],
                 &a[8], &s.ventilation, &m[0], &m[1], &m[2], &m[3], &m[4]},
                s.totalGain, sep, "gains");
    checkShares({&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe}, s.totalLoad, sep, "loads");
}

// The parts of each row add up to the row as shown: within half a tenth
// of its rounding and the arithmetic of sums of large parts.
void checkSplit(const Session &session, const LoadSummary &s)
{
    LoadDetails details;
    Recalculate(session.record, session.caches, session.units, ".", &details);
    const LoadSplit split = loadSplit(details);
    const auto check = [&](const HeatSplit &p, const ReportCell &cell, const char *table, std::size_t row) {
        const std::string where = std::string(table) + " row " + std::to_string(row) + " \"" + cell.figure + "\": "
                                  + std::to_string(p.sensible) + " + " + std::to_string(p.latent);
        FUZZ_CHECK(std::isfinite(p.sensible) && std::isfinite(p.latent), where);
        if (cell.figure.empty()) {
            FUZZ_CHECK(p.sensible == 0.0 && p.latent == 0.0, where);
            return;
        }
        const double sum = toShown(p.sensible + p.latent, Quantity::ReportHeat, session.units);
        const double magnitude = toShown(std::fabs(p.sensible) + std::fabs(p.latent), Quantity::ReportHeat,
                                         session.units);
        FUZZ_CHECK(std::fabs(sum - plainValue(cell.figure)) <= 0.05 + 1e-12 * magnitude + 1e-9, where);
    };
    static const std::size_t kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    for (std::size_t i = 0; i < 7; ++i)
        check(split.gains[i], s.walls[kSlots[i]], "gains", i);
    for (std::size_t a = 1; a <= 8; ++a)
        check(split.gains[a + 6], s.apertures[a], "gains", a + 6);
    check(split.gains[15], s.ventilation, "gains", 15);
    for (std::size_t m = 0; m < 5; ++m)
        check(split.gains[16 + m], s.maintenance[m], "gains", 16 + m);
    check(split.gains[21], s.totalGain, "gains", 21);
    const ReportCell *load[] = {&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe, &s.totalLoad};
    for (std::size_t i = 0; i < 8; ++i)
        check(split.load[i], *load[i], "load", i);
}

// Whether `text` is `withPoint` with its point (if any) written as
// `separator`, and nothing else changed.
bool sameButSeparator(std::string_view text, std::string_view withPoint, std::string_view separator)
{
    const auto at = withPoint.find('.');
    if (at == std::string_view::npos)
        return text == withPoint;
    return text.size() == withPoint.size() - 1 + separator.size() && text.substr(0, at) == withPoint.substr(0, at)
           && text.substr(at, separator.size()) == separator
           && text.substr(at + separator.size()) == withPoint.substr(at + 1);
}

// "nan", "inf" or "infinity" as a word of its own, in any case.
bool hasNonNumberWord(std::string_view text)
{
    std::string word;
    const auto bad = [&word] { return word == "nan" || word == "inf" || word == "infinity"; };
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (bad())
            return true;
        word.clear();
    }
    return bad();
}

// A line without the names the record holds: they are the user's own
// text, shown as they stand, and may spell anything ("Inf board").
std::string withoutNames(std::string line, const ProjectRecord &r)
{
    std::vector<std::string> names{r.CityName.utf8(), r.CityName.trimmedUtf8()};
    for (const auto &n : r.IsolName)
        names.insert(names.end(), {n.utf8(), n.trimmedUtf8()});
    for (const auto &n : r.FenName)
        names.insert(names.end(), {n.utf8(), n.trimmedUtf8()});
    for (const std::string &name : names) {
        if (name.empty())
            continue;
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at))
            line.replace(at, name.size(), " ");
    }
    return line;
}

// The calculation sheet: its design data and every row's working show
// numbers only, whatever the record holds.
void checkSheet(const Session &session, std::string_view separator)
{
    LoadDetails details;
    const LoadSummary s = Recalculate(session.record, session.caches, session.units, separator, &details);
    std::vector<std::string> lines = designLines(details, session.units, separator);
    for (WorkedBlock &b : workedRows(details, s, session.units, separator))
        lines.insert(lines.end(), b.lines.begin(), b.lines.end());
    for (const std::string &line : lines)
        FUZZ_CHECK(!hasNonNumberWord(withoutNames(line, session.record)), "the sheet shows: " + line);
}

// Every text with a point is checked in full; with `separator` the texts
// must be the same but for it, and read back by its rules.
LoadSummary calculate(const Session &session, std::string_view separator)
{
    const LoadSummary s = Recalculate(session.record, session.caches, session.units, ".");
    checkSummary(s, session.units, ".");
    if (!s.invalidInput)
        checkSplit(session, s);
    const auto points = totalsFields(s, session.units, "", "");

    const std::string_view sep = effective(separator);
    const LoadSummary other = Recalculate(session.record, session.caches, session.units, separator);
    FUZZ_CHECK(other.invalidInput == s.invalidInput, "the separator changes invalidInput");
    const auto fields = totalsFields(other, session.units, "", "");
    for (std::size_t i = 2; i <= 61; ++i)
        FUZZ_CHECK(sameButSeparator(fields[i].text, points[i].text, sep),
                   std::string(fields[i].name) + ": \"" + fields[i].text + "\" with \"" + std::string(separator)
                       + "\", \"" + points[i].text + "\" with \".\"");
    const std::optional<double> total = parseLocaleNumber(other.totalLoad.figure, NumberLocale{std::string(sep), "'"});
    FUZZ_CHECK(total && *total == plainValue(s.totalLoad.figure), other.totalLoad.figure);
    checkSheet(session, separator);
    return s;
}

// Every step of the worked calculation that prints "numbers = number"
// holds when its printed numbers are put into a calculator.
void checkWorkedSteps(const Session &session)
{
    LoadDetails d;
    const LoadSummary s = Recalculate(session.record, session.caches, session.units, ".", &d);
    const test::StepChecker checker('.');
    const auto check = [&](const std::string &line) {
        const auto faults = checker.faults(line);
        FUZZ_CHECK(faults.empty(), faults.empty() ? std::string() : faults.front().step);
    };
    for (const std::string &line : designLines(d, session.units))
        check(line);
    for (const WorkedBlock &b : workedRows(d, s, session.units))
        for (const std::string &line : b.lines)
            check(line);
}

// What is saved is what was shown: the file, opened again in the same
// units, gives the same record and the same figures.
void checkSavedAsShown(const Session &session, const ProjectRecord &beforeRefill, const ReferenceCatalog &catalog,
                       const LoadSummary &shown)
{
    ExactValues exact;
    if (session.units == UnitSystem::American)
        exact.remember(beforeRefill, session.record);
    const ProjectRecord saved = exact.exact(session.record);

    Session reopened;
    reopened.record = saved;
    reopened.units = session.units;
    FUZZ_CHECK(refillRecord(reopened, catalog).ok(), "the saved record does not refill");
    FUZZ_CHECK(reopened.record == session.record, "reopening the saved record gives another record");
    FUZZ_CHECK(Recalculate(reopened.record, reopened.caches, reopened.units, ".") == shown,
               "reopening the saved record gives other figures");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const Result<ProjectRecord> loaded = decodeProject(bytes);
    FUZZ_CHECK(loaded.ok() == (size >= kProjectFileSize), "loading " + std::to_string(size) + " bytes");
    if (!loaded)
        return 0;
    FUZZ_CHECK(encodeProject(loaded.value()) == bytes.substr(0, kProjectFileSize), "encode(decode(x)) != x");

    fuzz::ByteReader tail(data + kProjectFileSize, size - kProjectFileSize);
    const SmallCatalog catalog(tail);
    // One separator besides "." per input keeps the run fast; the fuzzer
    // varies the length often enough to try them all.
    const std::string_view separator = kOtherSeparators[size % kOtherSeparators.size()];

    for (UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        Session session;
        session.record = loaded.value();
        session.units = units;
        session.currentFileName = "project.rcf";
        session.docChanged = true;
        const Session before = session;
        const Status refilled = refillRecord(session, catalog);
        if (refilled) {
            FUZZ_CHECK(!session.docChanged, "a refill leaves docChanged set");
        } else {
            FUZZ_CHECK(sameSession(session, before), "a failed refill changed the session: " + refilled.error().text);
            // What the program does then: a new default project, refilled.
            session.record = defaultProject();
            FUZZ_CHECK(refillRecord(session, catalog).ok(), "the default project does not refill");
        }
        const LoadSummary shown = calculate(session, separator);
        checkSavedAsShown(session, refilled ? before.record : defaultProject(), catalog, shown);
        checkWorkedSteps(session);
    }

    // The record as loaded, before any refill: the calculation takes any
    // record, with caches left empty; and gives the same texts each time.
    Session raw;
    raw.record = loaded.value();
    const LoadSummary first = calculate(raw, separator);
    FUZZ_CHECK(Recalculate(raw.record, raw.caches, raw.units, ".") == first, "a second run differs");
    for (UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        raw.units = units;
        checkWorkedSteps(raw);
    }
    return 0;
}
