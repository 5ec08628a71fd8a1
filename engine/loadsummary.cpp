#include "engine/loadsummary.h"

#include "engine/finite.h"
#include "engine/gains.h"
#include "engine/room.h"
#include "units/units.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace kelvane {
namespace {

constexpr std::string_view kFullShare = "100";

// Turns watts into the texts of one unit system and reads them back.
class Texts {
public:
    Texts(UnitSystem units, std::string_view decimalSeparator, bool &invalid)
        : m_units(units),
          // Without a separator "12.3" would print as "123" and read back
          // ten times too large.
          m_separator(decimalSeparator.empty() ? std::string_view(".") : decimalSeparator),
          m_invalid(invalid)
    {
    }

    std::string figure(double watts) const
    {
        const double shown = toShown(watts, Quantity::ReportHeat, m_units);
        return formatFixed(finiteOrZero(shown, &m_invalid), 1, m_separator);
    }

    // The number a figure shows, as the user's locale reads it.
    double read(std::string_view text) const
    {
        if (m_separator == ".")
            return parse(text);
        const auto at = text.find(m_separator);
        if (at == std::string_view::npos)
            return parse(text);
        // A figure fits the buffer unless it is astronomically large.
        char buffer[64];
        const std::string_view before = text.substr(0, at);
        const std::string_view after = text.substr(at + m_separator.size());
        if (before.size() + 1 + after.size() > sizeof buffer)
            return parse(std::string(before) + '.' + std::string(after));
        char *end = std::copy(before.begin(), before.end(), buffer);
        *end++ = '.';
        end = std::copy(after.begin(), after.end(), end);
        return parse({buffer, static_cast<std::size_t>(end - buffer)});
    }

    // The total a share divides by: the total as shown, 1 when it shows 0.
    double divisor(std::string_view totalText) const
    {
        const double t = read(totalText);
        return t == 0.0 ? 1.0 : t;
    }

    // Fills the share of a row that shows a figure; a blank row stays blank.
    void share(ReportCell &cell, double divisor) const
    {
        if (cell.figure.empty())
            return;
        const double ratio = read(cell.figure) / divisor * 100.0;
        cell.share = formatFixed(finiteOrZero(ratio, &m_invalid), 1, m_separator);
    }

private:
    static double parse(std::string_view text)
    {
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    UnitSystem m_units;
    std::string_view m_separator;
    bool &m_invalid;
};

// The room and climate as the gains saw them.
void fillDesign(DesignWorking &d, const ProjectRecord &r, const ReferenceCaches &caches)
{
    d.lShaped = room::isLShaped(r);
    d.layout = d.lShaped ? kRoomLayouts[kLShaped] : kRoomLayouts[kRectangular];
    d.construction = listText(kRoomConstructions, r.RoomConstr);
    d.wall1Orientation = room::wallOrientation(r, 1);
    d.height = room::metres(r.WallHeight);
    for (std::size_t i = 1; i < d.lengths.size(); ++i)
        d.lengths[i] = room::metres(r.WallLength[i]);
    d.floorArea = room::floorArea(r);
    d.volume = room::volume(r);
    d.city = r.CityName.trimmedUtf8();
    if (d.city.empty())
        d.city = kDefaultParametersEntry;
    if (d.city == kDefaultParametersEntry)
        d.hemisphere = listText(kHemispheres, r.Utopia);
    d.chosenHemisphere = listText(kHemispheres, r.Utopia);
    d.missing = missingNames(r, caches);
    d.climate = caches.CityData;
    d.roomTemperature = static_cast<double>(r.RoomTemp);
    d.roomHumidity = static_cast<double>(r.RoomHum);
    d.groundTemperature = static_cast<double>(r.GroundTemp);
    d.safetyPercent = static_cast<double>(r.Safety);
}

// `part` of a gain of `whole`, split as `whole` splits: the lump as its
// base, the safety margin as the total gain.
HeatSplit splitAs(double part, const HeatSplit &whole, double wholeGain)
{
    if (part == 0.0 || wholeGain == 0.0)
        return {};
    const double sensible = part * (whole.sensible / wholeGain);
    return {sensible, part - sensible};
}

HeatSplit plus(const HeatSplit &a, const HeatSplit &b) { return {a.sensible + b.sensible, a.latent + b.latent}; }

// The splits of the sums, from the rows' own (split.h).
void fillSplits(LoadDetails &d)
{
    SummaryWorking &s = d.summary;
    MaintenanceWorking &m = d.maintenance;
    const HeatSplit surfaces{s.enclosures + s.apertures, 0.0};
    const HeatSplit ventilation = d.ventilation.split.split;
    if (m.detailed) {
        s.ventInfSplit = plus(ventilation, m.infiltration.split.split);
        s.internalSplit = plus(m.people.split, {m.appliances + m.misc, 0.0});
    } else {
        m.baseSplit = plus(surfaces, ventilation);
        m.lumpSplit = splitAs(m.lump, m.baseSplit, m.base);
        s.ventInfSplit = ventilation;
        s.internalSplit = m.lumpSplit;
    }
    s.totalGainSplit = plus(plus(surfaces, s.ventInfSplit), s.internalSplit);
    s.safetySplit = splitAs(s.safety, s.totalGainSplit, s.totalGain);
    s.totalLoadSplit = plus(s.totalGainSplit, s.safetySplit);
}

} // namespace

LoadSummary Recalculate(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                        std::string_view decimalSeparator, LoadDetails *details)
{
    LoadSummary s;
    if (details)
        *details = LoadDetails{};
    bool invalid = false;
    const Texts texts(units, decimalSeparator, invalid);
    const EngineInput in{record, caches};

    double total = 0.0;  // G
    double solar = 0.0;

    // Enclosures; walls 5 and 6 exist only in an L-shaped room.
    double enclosures = 0.0, enclosureSolar = 0.0;
    for (int e = room::isLShaped(record) ? 0 : 1; e <= kFloor; ++e) {
        const double g = EnclosureGain(in, e, solar, &invalid,
                                       details ? &details->enclosures[static_cast<std::size_t>(e)] : nullptr);
        s.walls[static_cast<std::size_t>(e)].figure = texts.figure(g);
        enclosures += g;
        enclosureSolar += solar;
        total += g;
    }
    s.env.figure = texts.figure(enclosures - enclosureSolar);
    s.sol.figure = texts.figure(enclosureSolar);

    // Apertures; one without a product shows 0, not a blank.
    double apertures = 0.0, apertureSolar = 0.0;
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        const double g = ApertureGain(in, a, solar, &invalid,
                                      details ? &details->apertures[static_cast<std::size_t>(a)] : nullptr);
        s.apertures[static_cast<std::size_t>(a)].figure = texts.figure(g);
        apertures += g;
        apertureSolar += solar;
        total += g;
    }
    s.prod.figure = texts.figure(apertures - apertureSolar);
    s.resp.figure = texts.figure(apertureSolar);

    const double ventilation = VentilationGain(in, &invalid, details ? &details->ventilation : nullptr);
    s.ventilation.figure = texts.figure(ventilation);
    total += ventilation;

    // The lump is a share of everything so far.
    double ventInf = ventilation;
    double internal = 0.0;
    MaintenanceRows rows;
    const double maintenance = MaintenanceGains(in, total, ventInf, internal, &rows, &invalid,
                                                details ? &details->maintenance : nullptr);
    total += maintenance;
    if (rows.detailed) {
        for (std::size_t i = 1; i < std::size(rows.row); ++i)
            s.maintenance[i].figure = texts.figure(rows.row[i]);
    } else {
        s.maintenance[0].figure = texts.figure(rows.row[0]);
    }

    s.totalGain.figure = texts.figure(total);
    s.amb.figure = texts.figure(ventInf);
    s.sup.figure = texts.figure(internal);

    const double safe = static_cast<double>(record.Safety) * total * 0.01;
    s.safe.figure = texts.figure(safe);
    s.totalLoad.figure = texts.figure(total + safe);

    if (details) {
        SummaryWorking &w = details->summary;
        w.enclosures = enclosures;
        w.enclosureSolar = enclosureSolar;
        w.apertures = apertures;
        w.apertureSolar = apertureSolar;
        w.ventilation = ventilation;
        w.maintenance = maintenance;
        w.ventInf = ventInf;
        w.internal = internal;
        w.totalGain = total;
        w.safetyPercent = static_cast<double>(record.Safety);
        w.safety = safe;
        w.totalLoad = total + safe;
        fillDesign(details->design, record, caches);
        fillSplits(*details);
    }

    const double gains = texts.divisor(s.totalGain.figure);
    for (ReportCell &c : s.walls)
        texts.share(c, gains);
    for (ReportCell &c : s.apertures)
        texts.share(c, gains);
    texts.share(s.ventilation, gains);
    for (ReportCell &c : s.maintenance)
        texts.share(c, gains);
    s.totalGain.share = kFullShare;

    const double loads = texts.divisor(s.totalLoad.figure);
    for (ReportCell *c : {&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe})
        texts.share(*c, loads);
    s.totalLoad.share = kFullShare;

    s.invalidInput = invalid;
    return s;
}

std::array<TotalsField, 64> totalsFields(const LoadSummary &s, UnitSystem units,
                                         std::string_view customerInfo, std::string_view projectInfo)
{
    const auto &w = s.walls;
    const auto &a = s.apertures;
    const auto &m = s.maintenance;
    return {{
        {"gains", std::string(gainHeader(units))},
        {"rloads", std::string(loadHeader(units))},

        {"gain wall 1", w[1].figure},
        {"gain wall 2", w[2].figure},
        {"gain wall 3", w[3].figure},
        {"gain wall 4", w[4].figure},
        {"gain wall 0", w[0].figure},
        {"gain ceiling", w[kCeiling].figure},
        {"gain floor", w[kFloor].figure},
        {"ratio wall 1", w[1].share},
        {"ratio wall 2", w[2].share},
        {"ratio wall 3", w[3].share},
        {"ratio wall 4", w[4].share},
        {"ratio wall 0", w[0].share},
        {"ratio ceiling", w[kCeiling].share},
        {"ratio floor", w[kFloor].share},

        {"gain load 1", a[1].figure},
        {"gain load 2", a[2].figure},
        {"gain load 3", a[3].figure},
        {"gain load 4", a[4].figure},
        {"gain load 5", a[5].figure},
        {"gain load 6", a[6].figure},
        {"gain load 7", a[7].figure},
        {"gain load 8", a[8].figure},
        {"ratio load 1", a[1].share},
        {"ratio load 2", a[2].share},
        {"ratio load 3", a[3].share},
        {"ratio load 4", a[4].share},
        {"ratio load 5", a[5].share},
        {"ratio load 6", a[6].share},
        {"ratio load 7", a[7].share},
        {"ratio load 8", a[8].share},

        {"gain ventilation", s.ventilation.figure},
        {"ratio ventilation", s.ventilation.share},

        {"gain service", m[0].figure},
        {"gain doors", m[1].figure},
        {"gain people", m[2].figure},
        {"gain lights", m[3].figure},
        {"gain motors", m[4].figure},
        {"ratio service", m[0].share},
        {"ratio doors", m[1].share},
        {"ratio people", m[2].share},
        {"ratio lights", m[3].share},
        {"ratio motors", m[4].share},

        {"gain total", s.totalGain.figure},
        {"ratio total", s.totalGain.share},

        {"rload env", s.env.figure},
        {"rload sol", s.sol.figure},
        {"rload prod", s.prod.figure},
        {"rload resp", s.resp.figure},
        {"rload amb", s.amb.figure},
        {"rload sup", s.sup.figure},
        {"rload safe", s.safe.figure},
        {"rload total", s.totalLoad.figure},
        {"rlratio env", s.env.share},
        {"rlratio sol", s.sol.share},
        {"rlratio prod", s.prod.share},
        {"rlratio resp", s.resp.share},
        {"rlratio amb", s.amb.share},
        {"rlratio sup", s.sup.share},
        {"rlratio safe", s.safe.share},
        {"rlratio total", s.totalLoad.share},

        {"Customer Info", std::string(customerInfo)},
        {"Project Info", std::string(projectInfo)},
    }};
}

} // namespace kelvane
