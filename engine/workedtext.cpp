/*
 * Turns the stored figures of a room's heat-gain and load calculation into readable lines of
 * arithmetic, each giving a formula, the numbers put into it and its result, in International or
 * American units. A private Fmt formats every number and quantity for one unit system and decimal
 * separator, and per-row helpers append lines for enclosures, apertures, ventilation,
 * infiltration, maintenance gains and the load table to an output vector. workedRow maps a table
 * row to its summary cell and helper, workedRows collects every non-empty block of both tables,
 * and workedValues returns the raw figures in International units. designLines restates the
 * inputs, and the split functions explain the sensible and latent division, the moisture to remove
 * and the supply airflow.
 */
#include "engine/workedtext.h"

#include "engine/split.h"
#include "model/lists.h"
#include "units/americanunits.h"
#include "units/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelvane {
namespace {

// American units: the report's heat unit with exact lengths and masses
// (see units/americanunits.h).
namespace exact = american::exact;
namespace rounded = american::rounded;
namespace derived = american::derived;

// The outer surface resistance that scales the sun on an opaque surface,
// m²·°C/W; the gain functions use the same 0.04 as an exterior surface's
// outer resistance.
constexpr double kSolarSurfaceResistance = 0.04;

// Numbers and quantities of one unit system.
class Fmt {
public:
    // m_us is true only for UnitSystem::American. An empty separator falls back to ".". The
    // separator is kept as a view, so the caller's string must outlive this Fmt.
    Fmt(UnitSystem units, std::string_view separator)
        : m_us(units == UnitSystem::American), m_sep(separator.empty() ? std::string_view(".") : separator)
    {
    }

    // Lets callers choose formulas that differ between systems, such as a ×60 for flows per minute
    // or /3.6 for kJ/h.
    bool us() const { return m_us; }

    // Fixed decimals that keep trailing zeros, so figures in one column line up.
    std::string num(double v, int decimals) const { return formatFixed(v, decimals, m_sep); }

    // Up to `decimals` digits, trailing zeros dropped: 0.5, 0.75, 12.
    std::string trim(double v, int decimals) const
    {
        // Formats with "." first so the search below finds the decimal point whatever the
        // separator. Zeros are only stripped when a point exists, so "120" keeps its zero.
        // Example: trim(0.750, 3) gives "0.750", then "0.75"; trim(12.0, 1) gives "12.0", then
        // "12." and then "12".
        std::string s = formatFixed(v, decimals, ".");
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
        // A value that rounds to zero from below can be left as "-0" once its zeros are dropped,
        // and it is shown as plain 0.
        if (s == "-0")
            s = "0";
        const auto dot = s.find('.');
        // The separator is put in only after trimming, because the trimming looks for ".".
        if (dot != std::string::npos)
            s.replace(dot, 1, m_sep);
        return s;
    }

    // Metres to feet at two decimals in American units, metres at two decimals otherwise.
    std::string length(double m) const
    {
        return m_us ? num(m / exact::kMetresPerFoot, 2) + " ft" : num(m, 2) + " m";
    }
    std::string area(double m2) const
    {
        return m_us ? num(m2 / exact::kSquareMetresPerSquareFoot, 2) + " ft²" : num(m2, 2) + " m²";
    }
    std::string volume(double m3) const
    {
        // Cubic feet get one decimal and cubic metres two, because the same volume is a far larger
        // number in ft³.
        return m_us ? num(m3 / exact::kCubicMetresPerCubicFoot, 1) + " ft³" : num(m3, 2) + " m³";
    }
    std::string size(double m) const  // aperture sizes as the screens enter them
    {
        // Apertures are sized in millimetres or inches, not metres: 0.9 m becomes 900 mm, and trim
        // drops the decimals that a whole millimetre does not need.
        return m_us ? trim(m * 1000.0 / exact::kMillimetresPerInch, 1) + " in" : trim(m * 1000.0, 0) + " mm";
    }
    std::string temperature(double c) const
    {
        // An absolute temperature needs both the scale factor and the offset.
        return m_us ? trim(c * exact::kFahrenheitPerCelsius + exact::kFahrenheitAtZeroCelsius, 1) + " °F"
                    : trim(c, 1) + " °C";
    }
    std::string difference(double dc) const
    {
        // A temperature difference uses the scale factor only, since the offset cancels out
        // between two temperatures. Going through temperature() here would add the offset a second
        // time.
        return m_us ? trim(dc * exact::kFahrenheitPerCelsius, 2) + " °F" : trim(dc, 2) + " °C";
    }
    std::string humidity(double rh) const { return trim(rh, 1) + " %"; }
    // Takes a fraction, not a percentage: 0.5 gives trim(50.0, 2), which is "50.00" trimmed to "50
    // %".
    std::string percent(double fraction) const { return trim(fraction * 100.0, 2) + " %"; }
    std::string resistance(double r) const
    {
        // A resistance is the inverse of a U-value, so it is multiplied by kUValue where u()
        // divides by it.
        return m_us ? num(r * derived::kUValue, 3) + " h·ft²·°F/BTU" : num(r, 3) + " m²·°C/W";
    }
    // A resistance without its unit, for a sum that names the unit once.
    std::string resistanceNumber(double r) const { return num(m_us ? r * derived::kUValue : r, 3); }
    // The unit starts with a space so it can be appended right after the closing parenthesis of a
    // sum.
    std::string resistanceUnit() const { return m_us ? " h·ft²·°F/BTU" : " m²·°C/W"; }
    // U-values in BTU/(h·ft²·°F) are small numbers, so they get four decimals against three for
    // W/(m²·°C).
    std::string u(double v) const
    {
        return m_us ? num(v / derived::kUValue, 4) + " BTU/(h·ft²·°F)" : num(v, 3) + " W/(m²·°C)";
    }
    std::string conductivity(double k) const
    {
        return m_us ? num(k / derived::kConductivity, 4) + " BTU/(h·ft·°F)" : num(k, 4) + " W/(m·°C)";
    }
    std::string thickness(double mm) const
    {
        return m_us ? trim(mm / exact::kMillimetresPerInch, 2) + " in" : trim(mm, 1) + " mm";
    }
    // A layer thickness as the resistance formula divides it.
    std::string thicknessForR(double mm) const
    {
        // The resistance formula divides a length by a conductivity per metre or per foot, so
        // millimetres are converted to that length first: 50 mm shows as 0.050 m.
        return m_us ? num(mm / 1000.0 / exact::kMetresPerFoot, 4) + " ft" : num(mm / 1000.0, 3) + " m";
    }
    std::string intensity(double w) const
    {
        return m_us ? num(w / derived::kIntensity, 1) + " BTU/(h·ft²)" : num(w, 1) + " W/m²";
    }
    // decimals defaults to 2. The split lines pass 1 through part().
    std::string heat(double w, int decimals = 2) const
    {
        return m_us ? num(w / rounded::kWattsPerBtuh, decimals) + " BTU/h" : num(w, decimals) + " W";
    }
    // Starts with a space so that shown() can append it straight to a cell's figure.
    std::string heatUnit() const { return m_us ? " BTU/h" : " W"; }
    std::string flow(double m3h) const
    {
        return m_us ? num(m3h / exact::kCubicMetresPerHourPerCfm, 1) + " cu.ft/min" : num(m3h, 1) + " m³/h";
    }
    std::string density(double rho) const
    {
        return m_us ? num(rho / derived::kDensity, 5) + " lb/ft³" : num(rho, 4) + " kg/m³";
    }
    std::string enthalpy(double h) const
    {
        return m_us ? num(h / derived::kEnthalpy, 3) + " BTU/lb" : num(h, 3) + " kJ/kg";
    }
    std::string latitude(double lat) const
    {
        // The sign picks the hemisphere and the number is shown unsigned: −33.9 gives "33.9°S".
        // Zero counts as north.
        return trim(std::fabs(lat), 1) + (lat < 0 ? "°S" : "°N");
    }
    // A coefficient per °C (c of the infiltration) in the unit system.
    std::string perDegree(double c) const
    {
        // c multiplies a temperature difference, and a difference in °F is kFahrenheitPerCelsius
        // times larger than in °C. Dividing c by that factor keeps the product unchanged.
        return m_us ? trim(c / exact::kFahrenheitPerCelsius, 5) + " per °F" : trim(c, 4) + " per °C";
    }

private:
    // Fixed at construction; every formatter branches on it.
    bool m_us;
    // A view into the separator string passed to the constructor, or into the "." literal.
    std::string_view m_sep;
};

// The row's figure as shown, with its unit.
std::string shown(const Fmt &f, const ReportCell &cell) { return cell.figure + f.heatUnit(); }

// Wraps the text in double quotes with no escaping. The extra two characters reserve room for the
// quotes.
std::string quoted(std::string_view s)
{
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

// A part that the formula made negative is counted as 0; one the inputs
// left without a value too.
std::string countedAs(const Fmt &f, double raw, double counted)
{
    // This is checked before the sign, because a NaN fails every comparison and would otherwise
    // get no note at all. A finite raw value of zero or above returns an empty suffix, so nothing
    // is added.
    if (!std::isfinite(raw))
        return " — not computable from the inputs, counted as " + f.heat(counted);
    if (raw < 0.0)
        return " — below zero, counted as " + f.heat(counted);
    return {};
}

// The slot decides ceiling and floor. Otherwise the name comes from the surface's own wall number,
// so slot 0 can yield "Wall 5" and "Wall 6".
std::string surfaceName(const SurfaceWorking &s, int slot)
{
    if (slot == kCeiling)
        return "Ceiling";
    if (slot == kFloor)
        return "Floor";
    return "Wall " + std::to_string(s.wall);
}

// Lengths printed with the fewest digits (two to six) that make the
// area they give, worked out from the printed lengths and rounded as the
// area is printed, the printed area: stored dimensions that are not round
// in the shown unit (12 ft is 3658 mm) show as many digits as a check by
// hand needs. `area` gives the area from the lengths in the shown unit.
template <typename Area>
std::vector<std::string> areaFactors(const Fmt &f, const std::vector<double> &metres, double resultM2, Area area)
{
    // Lengths and areas are compared in the shown unit: feet and square feet in American units,
    // metres otherwise.
    const double perUnit = f.us() ? exact::kMetresPerFoot : 1.0;
    const double areaUnit = f.us() ? exact::kSquareMetresPerSquareFoot : 1.0;
    // The target is the area rounded to two decimals, as Fmt::area prints it.
    const double printed = std::round(resultM2 / areaUnit * 100.0) / 100.0;
    int decimals = 2;
    // Only 2 to 5 decimals are tested. If none of them reproduces the printed area, the loop
    // leaves decimals at 6, which is used without a check. Example: 3.6576 m × 3 m makes 10.9728,
    // printed 10.97. At two decimals, 3.66 × 3 = 10.98 misses, and at three, 3.658 × 3 = 10.974
    // rounds to 10.97, so three digits are shown.
    for (; decimals < 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        std::vector<double> shown;
        for (double m : metres)
            shown.push_back(std::round(m / perUnit * scale) / scale);
        // 0.005 is half a unit in the second decimal, so this accepts only an exact match of the
        // two-decimal areas.
        if (std::fabs(std::round(area(shown) * 100.0) / 100.0 - printed) < 0.005)
            break;
    }
    std::vector<std::string> factors;
    for (double m : metres)
        factors.push_back(f.num(m / perUnit, decimals) + (f.us() ? " ft" : " m"));
    return factors;
}

// The lengths behind a surface's gross area and what they multiply out
// to, before the area is raised to its apertures': "a × b = A".
std::string grossFormula(const Fmt &f, const DesignWorking &d, const SurfaceWorking &s, int slot, double *product)
{
    // lengths is indexed by wall number, 1 to 4. Index 0 is not read here.
    const auto &l = d.lengths;
    if (slot == kCeiling || slot == kFloor) {
        // A rectangular room's ceiling or floor is wall 2 × wall 1. The computed product goes back
        // through the pointer so the caller can compare it with the stored gross area.
        if (!d.lShaped) {
            *product = l[2] * l[1];
            const auto a = areaFactors(f, {l[2], l[1]}, *product, [](const auto &x) { return x[0] * x[1]; });
            return a[0] + " × " + a[1] + " = " + f.area(*product);
        }
        *product = l[2] * l[1] - (l[2] - l[4]) * (l[1] - l[3]);
        const auto a = areaFactors(f, {l[2], l[1], l[2] - l[4], l[1] - l[3]}, *product,
                                   [](const auto &x) { return x[0] * x[1] - x[2] * x[3]; });
        return a[0] + " × " + a[1] + " − " + a[2] + " × " + a[3] + " = " + f.area(*product);
    }
    double length = 0.0;
    std::string why;
    // Walls 1 to 4 use their own length. Wall 5 is the step wall 1 − wall 3, and wall 6 is wall 2
    // − wall 4.
    if (s.wall >= 1 && s.wall <= 4) {
        length = l[static_cast<std::size_t>(s.wall)];
    } else if (s.wall == 5) {
        length = l[1] - l[3];
        // A negative step length is still shown as computed, with the reason added after the area.
        if (length < 0.0)
            why = " (wall 3 is longer than wall 1)";
    } else if (s.wall == 6) {
        length = l[2] - l[4];
        if (length < 0.0)
            why = " (wall 4 is longer than wall 2)";
    }
    *product = length * d.height;
    const auto a = areaFactors(f, {length, d.height}, *product, [](const auto &x) { return x[0] * x[1]; });
    return a[0] + " × " + a[1] + " = " + f.area(*product) + why;
}

// Appends areas, the U-value, the temperature part, the solar part and the total for the enclosure
// in `slot`. Slot 0 holds walls 5 and 6, which is why its loops can cover more than one surface.
void enclosureLines(std::vector<std::string> &out, const Fmt &f, const LoadDetails &d, int slot,
                    const ReportCell &cell)
{
    const EnclosureWorking &w = d.enclosures[static_cast<std::size_t>(slot)];
    out.push_back("Space beyond: " + std::string(w.type.empty() ? "(unknown type)" : w.type));

    // Areas.
    for (int i = 0; i < w.surfaceCount; ++i) {
        const SurfaceWorking &s = w.surfaces[static_cast<std::size_t>(i)];
        double product = 0.0;
        // `product` is filled by grossFormula before it is compared with the stored area below.
        std::string line = surfaceName(s, slot) + ": gross area " + grossFormula(f, d.design, s, slot, &product);
        // An area below zero, or below the apertures in it, counts as the
        // apertures' area: the surface is all aperture.
        if (std::fabs(product - s.grossArea) > 1e-9 * std::max(1.0, std::fabs(s.grossArea))) {
            line += product < 0.0 ? ", below zero" : ", less than its apertures";
            line += ", counted as " + f.area(s.grossArea);
        }
        // The net area is gross less apertures. A surface raised to its apertures' area therefore
        // comes out at zero net.
        if (s.apertureArea > 0.0)
            line += "; less apertures: net area = " + f.area(s.grossArea) + " − " + f.area(s.apertureArea) + " = "
                    + f.area(s.netArea);
        else
            line += "; no apertures: net area " + f.area(s.netArea);
        out.push_back(std::move(line));
    }

    // U.
    if (w.insulation != kNoneEntry) {
        // Ri = layers × thickness / conductivity, with the thickness in the conductivity's length
        // unit. The product name is quoted after the result.
        out.push_back("Insulation Ri = layers × thickness / conductivity = " + std::to_string(w.layers) + " × "
                      + f.thicknessForR(w.thickness) + " / " + f.conductivity(w.conductivity) + " = "
                      + f.resistance(w.insulationResistance) + " (" + quoted(w.insulation) + ")");
    } else {
        out.push_back("Insulation Ri = 0 (none)");
    }
    // A construction toward the ground is labelled as such instead of by its construction class.
    if (w.groundConstruction)
        out.push_back("Construction Rc = " + f.resistance(w.constructionResistance) + " (toward the ground)");
    else
        out.push_back("Construction Rc = " + f.resistance(w.constructionResistance) + " ("
                      + std::string(w.construction.empty() ? "unknown class" : w.construction) + ")");
    // The four resistances are printed bare and the unit once at the end. The result is w.u as
    // stored, not recomputed from the printed numbers.
    out.push_back("U = 1 / (Ri + Rc + Ro + Rsi) = 1 / (" + f.resistanceNumber(w.insulationResistance) + " + "
                  + f.resistanceNumber(w.constructionResistance) + " + " + f.resistanceNumber(w.outerResistance)
                  + " + " + f.resistanceNumber(w.innerResistance) + ")" + f.resistanceUnit() + " = " + f.u(w.u));

    // Temperature difference.
    std::string beyond = "outdoor design";
    // This only picks the wording for the far side: the first wall type reads as an adjacent space
    // and the third floor type as the ground. The temperature shown is w.adjacentTemperature in
    // every case.
    if (w.type == kWallTypes[0])
        beyond = "adjacent space";
    else if (w.type == kFloorTypes[2])
        beyond = "ground";
    // countedAs explains the gap when the raw result was negative or not finite and
    // w.temperatureGain holds the counted value.
    out.push_back("Temperature part Qt = net area × U × (T " + beyond + " − T room) = " + f.area(w.netArea) + " × "
                  + f.u(w.u) + " × (" + f.temperature(w.adjacentTemperature) + " − "
                  + f.temperature(w.roomTemperature) + ") = " + f.heat(w.temperatureRaw)
                  + countedAs(f, w.temperatureRaw, w.temperatureGain));

    // Solar radiation.
    if (w.attic) {
        // An attic's solar part uses the temperature difference 35 − 0.5 × |latitude|, stored as
        // atticDifference and shown as a difference in °F or °C, instead of an intensity.
        out.push_back("Solar part Qs = net area × U × (35 − 0.5 × |latitude|) × portion = " + f.area(w.netArea)
                      + " × " + f.u(w.u) + " × " + f.difference(w.atticDifference) + " × " + f.percent(w.portion)
                      + " = " + f.heat(w.solarRaw) + countedAs(f, w.solarRaw, w.solarGain)
                      + " (attic, latitude " + f.latitude(w.latitude) + ")");
    } else if (slot == kFloor) {
        out.push_back("Solar part Qs = 0 (a floor receives no sun)");
    } else if (w.absorption == 0.0) {
        // An absorption of exactly 0 skips the sun, and the line gives the reason in words.
        out.push_back("Solar part Qs = 0 (only a light, medium or dark exterior surface absorbs sun)");
    } else {
        std::string sum;
        // One intensity line per surface, while the area × intensity terms collect into a single
        // sum for the Qs line.
        for (int i = 0; i < w.surfaceCount; ++i) {
            const SurfaceWorking &s = w.surfaces[static_cast<std::size_t>(i)];
            out.push_back("Solar intensity on " + surfaceName(s, slot) + " ("
                          + std::string(s.orientation.empty() ? "no orientation" : s.orientation) + ", latitude "
                          + f.latitude(w.latitude) + "): I = " + f.intensity(s.intensity));
            if (!sum.empty())
                sum += " + ";
            sum += f.area(s.netArea) + " × " + f.intensity(s.intensity);
        }
        // The sum is parenthesised only when it has two terms or more, as it can for walls 5 and
        // 6, so it multiplies as a whole.
        if (w.surfaceCount > 1)
            sum = "(" + sum + ")";
        out.push_back("Solar part Qs = net area × I × U × Rso × 0.75 × absorption × portion = " + sum + " × "
                      + f.u(w.u) + " × " + f.resistance(kSolarSurfaceResistance) + " × 0.75 × "
                      + f.trim(w.absorption, 3) + " × " + f.percent(w.portion) + " = " + f.heat(w.solarRaw)
                      + countedAs(f, w.solarRaw, w.solarGain));
    }

    // Q adds the counted parts and ends with the table's figure as stored, so the text matches the
    // report even when the figure was rounded elsewhere.
    out.push_back("Q = Qt + Qs = " + f.heat(w.temperatureGain) + " + " + f.heat(w.solarGain) + " = "
                  + shown(f, cell));
}

// An aperture gives a one-line note when no product is chosen or its place is not a wall of this
// room. Otherwise it gets its area, temperature part, solar part and total.
void apertureLines(std::vector<std::string> &out, const Fmt &f, const ApertureWorking &w, const ReportCell &cell)
{
    if (!w.present) {
        out.push_back("No product chosen: Q = " + shown(f, cell));
        return;
    }
    // An aperture whose wall the room lacks, such as wall 5 in a rectangular room, gets only a
    // note with the cell's figure.
    if (!w.inRoom) {
        if (w.place.empty())
            out.push_back(quoted(w.product) + " has no known place: Q = " + shown(f, cell));
        else
            out.push_back(quoted(w.product) + " in " + std::string(w.place)
                          + ", a wall a rectangular room does not have: Q = " + shown(f, cell));
        return;
    }
    out.push_back(quoted(w.product) + " in " + std::string(w.place) + " ("
                  + std::string(w.type.empty() ? "unknown type" : w.type) + "): U = " + f.u(w.u) + ", SHGC "
                  + f.trim(w.shgc, 3));
    // The quantity goes into the area check, so the digits of height and width are chosen to
    // reproduce the total area of all the units.
    const double quantity = static_cast<double>(w.quantity);
    const auto sides = areaFactors(f, {w.height, w.width}, w.area,
                                   [quantity](const auto &x) { return x[0] * x[1] * quantity; });
    out.push_back("Area = height × width × quantity = " + sides[0] + " × " + sides[1] + " × "
                  + std::to_string(w.quantity) + " = " + f.area(w.area));
    // An internal aperture faces an adjacent space, and only the wording changes here; the
    // temperature is still adjacentTemperature.
    out.push_back("Temperature part Qt = area × U × (T " + std::string(w.internal ? "adjacent space" : "outdoor design")
                  + " − T room) = " + f.area(w.area) + " × " + f.u(w.u) + " × ("
                  + f.temperature(w.adjacentTemperature) + " − " + f.temperature(w.roomTemperature)
                  + ") = " + f.heat(w.temperatureRaw) + countedAs(f, w.temperatureRaw, w.temperatureGain));
    if (w.internal) {
        out.push_back("Solar part Qs = 0 (an internal neighbour lets no sun through)");
    } else {
        out.push_back("Solar intensity (" + std::string(w.orientation.empty() ? "no orientation" : w.orientation)
                      + ", latitude " + f.latitude(w.latitude) + "): I = " + f.intensity(w.intensity));
        std::string fe = "Exterior shading " + std::string(w.exteriorShading.empty() ? "(unknown)" : w.exteriorShading)
                         + ": fe = ";
        // Only the second exterior shading entry carries a percentage, shown as fe = 1 − p %.
        // Other entries show their factor alone.
        if (w.exteriorShading == kExteriorShadings[1])
            fe += "1 − " + f.trim(w.shadePercent, 0) + " % = ";
        out.push_back(fe + f.trim(w.exteriorFactor, 4) + "; interior shading "
                      + std::string(w.interiorShading.empty() ? "(unknown)" : w.interiorShading)
                      + ": fi = " + f.trim(w.interiorFactor, 4));
        // All six factors are shown as stored. The result is solarRaw, and the counted solarGain
        // is explained after it.
        out.push_back("Solar part Qs = portion × I × area × SHGC × fe × fi = " + f.percent(w.portion) + " × "
                      + f.intensity(w.intensity) + " × " + f.area(w.area) + " × " + f.trim(w.shgc, 3) + " × "
                      + f.trim(w.exteriorFactor, 4) + " × " + f.trim(w.interiorFactor, 4) + " = "
                      + f.heat(w.solarRaw) + countedAs(f, w.solarRaw, w.solarGain));
    }
    out.push_back("Q = Qt + Qs = " + f.heat(w.temperatureGain) + " + " + f.heat(w.solarGain) + " = "
                  + shown(f, cell));
}

// Q = flow × ρ × Δh / 3.6 in International units; in American ones
// flow × 60 × ρ × Δh for a flow per minute (cu.ft/min), volume × n × ρ × Δh
// for a volume and air changes per hour (ft³, /h), with lb/ft³ and BTU/lb.
std::string airFormula(const Fmt &f, const std::string &flow, bool perMinute, double density, double dh)
{
    // An American flow per minute needs × 60 to become hourly. The International formula divides
    // by 3.6 because kg/h × kJ/kg gives kJ/h, and 3.6 kJ/h is 1 W.
    if (f.us())
        return flow + (perMinute ? " × 60 min/h × " : " × ") + f.density(density) + " × " + f.enthalpy(dh);
    return flow + " × " + f.density(density) + " × " + f.enthalpy(dh) + " / 3.6";
}

// The same formula in words. It must stay in step with airFormula so the words and the numbers
// line up term by term.
std::string airWords(const Fmt &f, const char *flowWords, bool perMinute)
{
    if (!f.us())
        return std::string(flowWords) + " × density × Δh / 3.6";
    return std::string(flowWords) + (perMinute ? " × 60 × density × Δh" : " × density × Δh");
}

// Shows the supply and room air states, the flow by air changes, the optional minimum per person,
// and Q from the flow that decides.
void ventilationLines(std::vector<std::string> &out, const Fmt &f, const VentilationWorking &w,
                      const ReportCell &cell)
{
    out.push_back(std::string(w.forced ? "Forced air" : "Outdoor design air (natural ventilation)") + " at "
                  + f.temperature(w.supply.temperature) + " and " + f.humidity(w.supply.humidity)
                  + ": enthalpy h supply = " + f.enthalpy(w.supply.enthalpy));
    out.push_back("Room air at " + f.temperature(w.room.temperature) + " and " + f.humidity(w.room.humidity)
                  + ": density " + f.density(w.room.density) + ", enthalpy h room = " + f.enthalpy(w.room.enthalpy));
    out.push_back("Δh = h supply − h room = " + f.enthalpy(w.enthalpyDifference));
    // An American flow is in cubic feet per minute, so air changes per hour × ft³ is divided by
    // 60.
    if (f.us())
        out.push_back("Flow by air changes = rate × volume / 60 = " + f.trim(w.rate, 2) + " /h × " + f.volume(w.volume)
                      + " / 60 min/h = " + f.flow(w.flowByRate));
    else
        out.push_back("Flow by air changes = rate × volume = " + f.trim(w.rate, 2) + " /h × " + f.volume(w.volume)
                      + " = " + f.flow(w.flowByRate));
    // With a minimum per person switched on, byPeople says which flow won; w.flow already holds
    // it.
    if (w.minimumRateOn) {
        out.push_back("Minimum flow = people × rate per person = " + f.trim(w.people, 0) + " × "
                      + f.flow(w.ratePerPerson) + " = " + f.flow(w.flowByPeople));
        out.push_back(w.byPeople ? "The minimum flow is larger and decides"
                                 : "The flow by air changes is not less than the minimum and decides");
    }
    // The flow is per minute in American units, so airFormula adds the × 60. In International
    // units the flag has no effect.
    out.push_back("Q = " + airWords(f, "flow", true) + " = "
                  + airFormula(f, f.flow(w.flow), true, w.room.density, w.enthalpyDifference)
                  + " = " + f.heat(w.raw) + countedAs(f, w.raw, w.gain));
    out.push_back("Q = " + shown(f, cell));
}

void infiltrationLines(std::vector<std::string> &out, const Fmt &f, const InfiltrationWorking &w,
                       const ReportCell &cell)
{
    // An empty level or the first listed level means no infiltration was chosen, and only the
    // cell's figure is given.
    if (w.level.empty() || w.level == kInfiltrationLevels[0]) {
        out.push_back("No infiltration level chosen: Q = " + shown(f, cell));
        return;
    }
    out.push_back(std::string(w.level));
    // n = a + b × wind + c × |ΔT|, with c shown per degree of the shown unit so that c × ΔT keeps
    // its value.
    out.push_back("Air changes n = a + b × wind + c × |T outdoor − T room| = " + f.trim(w.a, 4) + " + "
                  + f.trim(w.b, 4) + " × " + f.num(w.wind, 4) + " + " + f.perDegree(w.c) + " × "
                  + f.difference(w.temperatureDifference) + " = " + f.num(w.airChanges, 5) + " /h");
    out.push_back("Outdoor design air at " + f.temperature(w.outdoor.temperature) + " and "
                  + f.humidity(w.outdoor.humidity) + ": h outdoor = " + f.enthalpy(w.outdoor.enthalpy)
                  + "; room air: density " + f.density(w.room.density) + ", h room = " + f.enthalpy(w.room.enthalpy));
    // volume × n is already an hourly flow in both systems, so airFormula is called with perMinute
    // false and adds no × 60.
    const std::string flow = f.volume(w.volume) + " × " + f.num(w.airChanges, 5) + " /h";
    out.push_back("Q = " + airWords(f, "volume × n", false) + " = "
                  + airFormula(f, flow, false, w.room.density, w.enthalpyDifference) + " = " + f.heat(w.raw)
                  + countedAs(f, w.raw, w.gain));
    out.push_back("Q = " + shown(f, cell));
}

// row counts from 0 within the maintenance rows, which are gains rows 16 to 20: lump,
// infiltration, people, appliances, miscellaneous. Other values append nothing.
void maintenanceLines(std::vector<std::string> &out, const Fmt &f, const MaintenanceWorking &m, int row,
                      const ReportCell &cell)
{
    switch (row) {
    case 0:
        out.push_back("Supplementary gains, a share of enclosures + apertures + ventilation");
        out.push_back("Q = percentage × base = " + f.trim(m.lumpPercent, 0) + " % × " + f.heat(m.base) + " = "
                      + shown(f, cell));
        return;
    case 1:
        infiltrationLines(out, f, m.infiltration, cell);
        return;
    case 2:
        out.push_back("Heat per person at " + std::string(m.people.activity.empty() ? "unknown" : m.people.activity)
                      + " activity and a room at " + f.temperature(m.people.roomTemperature) + ": "
                      + f.heat(m.people.perPerson));
        out.push_back("Q = people × heat per person = " + f.trim(m.people.count, 0) + " × "
                      + f.heat(m.people.perPerson) + " = " + f.heat(m.people.raw)
                      + countedAs(f, m.people.raw, m.people.gain));
        out.push_back("Q = " + shown(f, cell));
        return;
    case 3:
        // Appliances are entered in watts, so American units show the division by watts per BTU/h
        // that gives the cell.
        if (f.us())
            out.push_back("Q = daily average power of the electric appliances = " + f.trim(m.appliances, 0) + " W / "
                          + f.trim(rounded::kWattsPerBtuh, 4) + " W/(BTU/h) = " + shown(f, cell));
        else
            out.push_back("Q = daily average power of the electric appliances = " + f.trim(m.appliances, 0) + " W = "
                          + shown(f, cell));
        return;
    case 4:
        // Miscellaneous heat is stored in kJ/h; dividing by 3.6 gives watts. American units show
        // only the result.
        if (f.us())
            out.push_back("Q = heat of miscellaneous sources = " + shown(f, cell));
        else
            out.push_back("Q = heat of miscellaneous sources / 3.6 = " + f.trim(m.miscKilojoules, 0)
                          + " kJ/h / 3.6 = " + shown(f, cell));
        return;
    default:
        return;
    }
}

// Gains rows 0–3 are walls 1–4, row 4 is slot 0 (walls 5 and 6), rows 5–6 are ceiling and floor,
// and rows 7–14 are apertures 1–8. Row 15 is ventilation, rows 16–20 are maintenance and anything
// above is the total gain. Callers must keep row at 0 or above.
const ReportCell &gainsCell(const LoadSummary &s, int row)
{
    static const std::size_t kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    if (row < 7)
        return s.walls[kSlots[row]];
    if (row < 15)
        return s.apertures[static_cast<std::size_t>(row - 6)];
    if (row == 15)
        return s.ventilation;
    if (row < 21)
        return s.maintenance[static_cast<std::size_t>(row - 16)];
    return s.totalGain;
}

// The eight load cells in table order. row must be in [0, kWorkedLoadRows); callers check this
// before calling.
const ReportCell &loadCell(const LoadSummary &s, int row)
{
    const ReportCell *cells[kWorkedLoadRows] = {&s.env, &s.sol, &s.prod, &s.resp,
                                                &s.amb, &s.sup, &s.safe, &s.totalLoad};
    return *cells[row];
}

void loadLines(std::vector<std::string> &out, const Fmt &f, const LoadDetails &d, int row, const ReportCell &cell)
{
    const SummaryWorking &s = d.summary;
    switch (row) {
    case 0:
        // The enclosure load row is the enclosure gains without their solar parts, which have a
        // row of their own.
        out.push_back("Enclosure gains less their solar parts = " + f.heat(s.enclosures) + " − "
                      + f.heat(s.enclosureSolar) + " = " + shown(f, cell));
        return;
    case 1:
        out.push_back("Solar parts of the enclosure gains = " + shown(f, cell));
        return;
    case 2:
        out.push_back("Aperture gains less their solar parts = " + f.heat(s.apertures) + " − "
                      + f.heat(s.apertureSolar) + " = " + shown(f, cell));
        return;
    case 3:
        out.push_back("Solar parts of the aperture gains = " + shown(f, cell));
        return;
    case 4:
        // When maintenance is detailed, infiltration is not stored separately here and is shown as
        // ventInf − ventilation.
        if (d.maintenance.detailed)
            out.push_back("Ventilation + infiltration = " + f.heat(s.ventilation) + " + "
                          + f.heat(s.ventInf - s.ventilation) + " = " + shown(f, cell));
        else
            out.push_back("Ventilation = " + shown(f, cell));
        return;
    case 5:
        if (d.maintenance.detailed)
            out.push_back("People + appliances + miscellaneous sources = " + f.heat(d.maintenance.people.gain)
                          + " + " + f.heat(d.maintenance.appliances) + " + " + f.heat(d.maintenance.misc) + " = "
                          + shown(f, cell));
        else
            out.push_back("Supplementary gains = " + shown(f, cell));
        return;
    case 6:
        // The safety percentage is applied to the total gain; the next row adds the two.
        out.push_back("Safety = safety factor × total gain = " + f.trim(s.safetyPercent, 0) + " % × "
                      + f.heat(s.totalGain) + " = " + shown(f, cell));
        return;
    case 7:
        out.push_back("Total load = total gain + safety = " + f.heat(s.totalGain) + " + " + f.heat(s.safety) + " = "
                      + shown(f, cell));
        return;
    default:
        return;
    }
}

} // namespace

// The block always carries the table and row. Its lines stay empty when row is out of range or the
// cell has no figure, and callers use that to drop it.
WorkedBlock workedRow(const LoadDetails &d, const LoadSummary &summary, WorkedTable table, int row,
                      UnitSystem units, std::string_view decimalSeparator)
{
    WorkedBlock block{table, row, {}};
    const Fmt f(units, decimalSeparator);
    if (table == WorkedTable::Load) {
        if (row < 0 || row >= kWorkedLoadRows)
            return block;
        const ReportCell &cell = loadCell(summary, row);
        if (!cell.figure.empty())
            loadLines(block.lines, f, d, row, cell);
        return block;
    }
    if (row < 0 || row >= kWorkedGainsRows)
        return block;
    const ReportCell &cell = gainsCell(summary, row);
    if (cell.figure.empty())
        return block;
    // The slot order must match gainsCell's, or the text would explain a different surface from
    // the figure shown.
    if (row < 7) {
        static const int kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
        enclosureLines(block.lines, f, d, kSlots[row], cell);
    } else if (row < 15) {
        // Aperture rows 7 to 14 read apertures[row − 6], that is apertures 1 to 8.
        apertureLines(block.lines, f, d.apertures[static_cast<std::size_t>(row - 6)], cell);
    } else if (row == 15) {
        ventilationLines(block.lines, f, d.ventilation, cell);
    } else if (row < 21) {
        maintenanceLines(block.lines, f, d.maintenance, row - 16, cell);
    } else {
        const SummaryWorking &s = d.summary;
        // The total gain row lists the four group sums and ends with the cell's figure.
        block.lines.push_back("Total gain = enclosures + apertures + ventilation + maintenance = "
                              + f.heat(s.enclosures) + " + " + f.heat(s.apertures) + " + " + f.heat(s.ventilation)
                              + " + " + f.heat(s.maintenance) + " = " + shown(f, cell));
    }
    return block;
}

// Gains rows come first and load rows after, each in row order, and a block is kept only if it has
// lines.
std::vector<WorkedBlock> workedRows(const LoadDetails &d, const LoadSummary &summary, UnitSystem units,
                                    std::string_view decimalSeparator)
{
    std::vector<WorkedBlock> blocks;
    for (int row = 0; row < kWorkedGainsRows; ++row) {
        // An aperture with no product is skipped here even when its cell has a figure, so the full
        // list holds no "No product chosen" blocks. workedRow still gives one for a single row.
        if (row >= 7 && row < 15 && !d.apertures[static_cast<std::size_t>(row - 6)].present)
            continue;
        WorkedBlock b = workedRow(d, summary, WorkedTable::Gains, row, units, decimalSeparator);
        if (!b.lines.empty())
            blocks.push_back(std::move(b));
    }
    for (int row = 0; row < kWorkedLoadRows; ++row) {
        WorkedBlock b = workedRow(d, summary, WorkedTable::Load, row, units, decimalSeparator);
        if (!b.lines.empty())
            blocks.push_back(std::move(b));
    }
    return blocks;
}

// Raw numbers behind a row, labelled with International units whatever the display system and
// unrounded. The result is empty for an out-of-range row or an empty cell.
std::vector<WorkedValue> workedValues(const LoadDetails &d, const LoadSummary &summary, WorkedTable table, int row)
{
    std::vector<WorkedValue> v;
    if (table == WorkedTable::Load) {
        if (row < 0 || row >= kWorkedLoadRows || loadCell(summary, row).figure.empty())
            return v;
        const SummaryWorking &s = d.summary;
        switch (row) {
        case 0: v = {{"enclosures W", s.enclosures}, {"enclosure solar W", s.enclosureSolar},
                     {"load W", s.enclosures - s.enclosureSolar}}; break;
        case 1: v = {{"load W", s.enclosureSolar}}; break;
        case 2: v = {{"apertures W", s.apertures}, {"aperture solar W", s.apertureSolar},
                     {"load W", s.apertures - s.apertureSolar}}; break;
        case 3: v = {{"load W", s.apertureSolar}}; break;
        // As in loadLines, the infiltration part is derived as ventInf − ventilation.
        case 4: v = {{"ventilation W", s.ventilation}, {"infiltration W", s.ventInf - s.ventilation},
                     {"load W", s.ventInf}}; break;
        case 5: v = {{"load W", s.internal}}; break;
        case 6: v = {{"safety %", s.safetyPercent}, {"total gain W", s.totalGain}, {"load W", s.safety}}; break;
        default: v = {{"total gain W", s.totalGain}, {"safety W", s.safety}, {"load W", s.totalLoad}}; break;
        }
        return v;
    }
    if (row < 0 || row >= kWorkedGainsRows || gainsCell(summary, row).figure.empty())
        return v;
    if (row < 7) {
        static const int kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
        const EnclosureWorking &w = d.enclosures[static_cast<std::size_t>(kSlots[row])];
        double gross = 0.0, apertures = 0.0;
        for (int i = 0; i < w.surfaceCount; ++i) {
            // Gross and aperture areas are summed over all the surfaces, so slot 0 gives walls 5
            // and 6 together.
            gross += w.surfaces[static_cast<std::size_t>(i)].grossArea;
            apertures += w.surfaces[static_cast<std::size_t>(i)].apertureArea;
        }
        v = {{"gross area m2", gross}, {"aperture area m2", apertures}, {"net area m2", w.netArea},
             {"Ri m2C/W", w.insulationResistance}, {"Rc m2C/W", w.constructionResistance},
             {"Ro m2C/W", w.outerResistance}, {"Rsi m2C/W", w.innerResistance}, {"U W/m2C", w.u},
             {"adjacent temperature C", w.adjacentTemperature}, {"room temperature C", w.roomTemperature}};
        // With two surfaces the first is wall 5 and the second wall 6, each with its own
        // intensity. Otherwise one intensity is given.
        if (w.surfaceCount > 1) {
            v.push_back({"intensity wall 5 W/m2", w.surfaces[0].intensity});
            v.push_back({"intensity wall 6 W/m2", w.surfaces[1].intensity});
        } else {
            v.push_back({"intensity W/m2", w.surfaces[0].intensity});
        }
        v.insert(v.end(), {{"absorption", w.absorption}, {"solar portion", w.portion},
                           {"attic difference C", w.atticDifference}, {"temperature part W", w.temperatureGain},
                           {"solar part W", w.solarGain}, {"gain W", w.gain}});
    } else if (row < 15) {
        const ApertureWorking &w = d.apertures[static_cast<std::size_t>(row - 6)];
        v = {{"height m", w.height}, {"width m", w.width}, {"quantity", static_cast<double>(w.quantity)},
             {"area m2", w.area}, {"U W/m2C", w.u}, {"SHGC", w.shgc},
             {"adjacent temperature C", w.adjacentTemperature}, {"room temperature C", w.roomTemperature},
             {"intensity W/m2", w.intensity}, {"solar portion", w.portion}, {"exterior factor", w.exteriorFactor},
             {"interior factor", w.interiorFactor}, {"temperature part W", w.temperatureGain},
             {"solar part W", w.solarGain}, {"gain W", w.gain}};
    } else if (row == 15) {
        const VentilationWorking &w = d.ventilation;
        v = {{"supply temperature C", w.supply.temperature}, {"supply humidity %", w.supply.humidity},
             {"supply enthalpy kJ/kg", w.supply.enthalpy}, {"room temperature C", w.room.temperature},
             {"room humidity %", w.room.humidity}, {"room density kg/m3", w.room.density},
             {"room enthalpy kJ/kg", w.room.enthalpy}, {"volume m3", w.volume}, {"air changes per h", w.rate},
             {"flow by air changes m3/h", w.flowByRate}, {"people", w.people},
             {"rate per person m3/h", w.ratePerPerson}, {"flow by people m3/h", w.flowByPeople},
             {"flow m3/h", w.flow}, {"gain W", w.gain}};
    } else if (row < 21) {
        const MaintenanceWorking &m = d.maintenance;
        const InfiltrationWorking &i = m.infiltration;
        // row − 16 picks lump, infiltration, people, appliances and, for the last row,
        // miscellaneous.
        switch (row - 16) {
        case 0: v = {{"percentage %", m.lumpPercent}, {"base W", m.base}, {"gain W", m.lump}}; break;
        case 1: v = {{"a", i.a}, {"b", i.b}, {"c", i.c}, {"wind", i.wind},
                     {"temperature difference C", i.temperatureDifference}, {"air changes per h", i.airChanges},
                     {"volume m3", i.volume}, {"outdoor enthalpy kJ/kg", i.outdoor.enthalpy},
                     {"room density kg/m3", i.room.density}, {"room enthalpy kJ/kg", i.room.enthalpy},
                     {"gain W", i.gain}}; break;
        case 2: v = {{"people", m.people.count}, {"heat per person W", m.people.perPerson}, {"gain W", m.people.gain}};
                break;
        case 3: v = {{"gain W", m.appliances}}; break;
        default: v = {{"heat kJ/h", m.miscKilojoules}, {"gain W", m.misc}}; break;
        }
    } else {
        const SummaryWorking &s = d.summary;
        v = {{"enclosures W", s.enclosures}, {"apertures W", s.apertures}, {"ventilation W", s.ventilation},
             {"maintenance W", s.maintenance}, {"gain W", s.totalGain}};
    }
    return v;
}

// Restates the inputs line by line: climate, room set point, room shape, each evaluated enclosure
// and aperture, ventilation, maintenance gains and the safety factor.
std::vector<std::string> designLines(const LoadDetails &d, UnitSystem units, std::string_view decimalSeparator)
{
    const Fmt f(units, decimalSeparator);
    const DesignWorking &g = d.design;
    std::vector<std::string> out;

    // A missing city matches on kind alone, and other kinds also need the slot in m.slots. The
    // pointer refers into g.missing and is valid while d lives.
    const auto missing = [&](MissingName::Kind kind, int slot) -> const MissingName * {
        for (const MissingName &m : g.missing)
            if (m.kind == kind && (kind == MissingName::Kind::City || std::ranges::find(m.slots, slot) != m.slots.end()))
                return &m;
        return nullptr;
    };
    // An unknown city is named along with the default climate for the chosen hemisphere that
    // replaced it.
    if (const MissingName *m = missing(MissingName::Kind::City, 0)) {
        out.push_back("Climate: " + m->name + " — not in this database; the " + std::string(g.chosenHemisphere)
                      + " default climate was used: " + f.latitude(g.climate.latitude) + ", "
                      + f.temperature(g.climate.temperature) + ", " + f.humidity(g.climate.humidity));
    } else {
        std::string city = "Climate: " + g.city;
        if (!g.hemisphere.empty())
            city += ", " + g.hemisphere;
        out.push_back(city + "; latitude " + f.latitude(g.climate.latitude) + "; summer design "
                      + f.temperature(g.climate.temperature) + " and " + f.humidity(g.climate.humidity));
    }
    out.push_back("Room set point: " + f.temperature(g.roomTemperature) + " and " + f.humidity(g.roomHumidity)
                  + "; ground " + f.temperature(g.groundTemperature));

    std::string room = "Room: " + std::string(g.layout) + ", construction "
                       + std::string(g.construction.empty() ? "(unknown)" : g.construction) + ", wall 1 facing "
                       + std::string(g.wall1Orientation.empty() ? "(unknown)" : g.wall1Orientation)
                       + "; height " + f.length(g.height) + "; walls 1 to " + (g.lShaped ? "4" : "2") + ": ";
    // An L-shaped room lists walls 1 to 4, a rectangular room walls 1 and 2, in line with the
    // "walls 1 to" text above.
    for (int i = 1; i <= (g.lShaped ? 4 : 2); ++i) {
        if (i > 1)
            room += ", ";
        room += f.length(g.lengths[static_cast<std::size_t>(i)]);
    }
    out.push_back(room + "; floor area " + f.area(g.floorArea) + "; volume " + f.volume(g.volume));

    static const int kOrder[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    for (int slot : kOrder) {
        const EnclosureWorking &w = d.enclosures[static_cast<std::size_t>(slot)];
        // Enclosures the calculation did not evaluate get no line.
        if (!w.evaluated)
            continue;
        std::string line = slot == 0           ? std::string("Walls 5 and 6")
                           : slot == kCeiling ? std::string("Ceiling")
                           : slot == kFloor   ? std::string("Floor")
                                              : "Wall " + std::to_string(slot);
        // Wall slots 0 to 4 list each surface's orientation, two of them for slot 0.
        if (slot <= 4) {
            line += " (";
            for (int i = 0; i < w.surfaceCount; ++i) {
                const std::string_view o = w.surfaces[static_cast<std::size_t>(i)].orientation;
                if (i > 0)
                    line += ", ";
                line += o.empty() ? std::string_view("no orientation") : o;
            }
            line += ")";
        }
        line += ": " + std::string(w.type.empty() ? "(unknown type)" : w.type);
        if (w.type == kWallTypes[0])
            line += " at " + f.temperature(w.adjacentTemperature);
        // A missing insulation name comes before the stored insulation, since the calculation
        // counted that surface without insulation.
        if (const MissingName *m = missing(MissingName::Kind::Insulation, slot))
            line += "; insulation " + quoted(m->name) + " not in this database — counted without insulation";
        else if (w.insulation == kNoneEntry)
            line += "; no insulation";
        else
            line += "; insulation " + quoted(w.insulation) + ", " + std::to_string(w.layers) + " × "
                    + f.thickness(w.thickness) + ", " + f.conductivity(w.conductivity);
        line += "; U " + f.u(w.u);
        // Floors get no solar portion, since their solar part is always 0 in enclosureLines.
        if (slot != kFloor)
            line += "; solar portion " + f.percent(w.portion);
        out.push_back(std::move(line));
    }

    // A missing product is reported even when the aperture is not present, since it was left out
    // of the load for that reason.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        const ApertureWorking &w = d.apertures[static_cast<std::size_t>(a)];
        if (const MissingName *m = missing(MissingName::Kind::Fenestration, a)) {
            out.push_back("Aperture " + std::to_string(a) + ": " + quoted(m->name)
                          + " not in this database — left out of the load");
            continue;
        }
        if (!w.present)
            continue;
        std::string line = "Aperture " + std::to_string(a) + ": " + quoted(w.product);
        if (!w.inRoom) {
            line += w.place.empty() ? " in no known place" : " in " + std::string(w.place) + " (not in this room)";
            out.push_back(std::move(line));
            continue;
        }
        line += ", U " + f.u(w.u) + ", SHGC " + f.trim(w.shgc, 3) + "; " + f.size(w.height) + " × "
                + f.size(w.width) + ", quantity " + std::to_string(w.quantity) + ", in " + std::string(w.place)
                + "; exterior shading " + std::string(w.exteriorShading.empty() ? "(unknown)" : w.exteriorShading);
        // As in apertureLines, only the second exterior shading entry shows its percentage.
        if (w.exteriorShading == kExteriorShadings[1])
            line += " " + f.trim(w.shadePercent, 0) + " %";
        line += ", interior shading " + std::string(w.interiorShading.empty() ? "(unknown)" : w.interiorShading);
        out.push_back(std::move(line));
    }

    const VentilationWorking &v = d.ventilation;
    std::string vent = "Ventilation: " + std::string(v.kind) + ", " + f.trim(v.rate, 2) + " air changes/hour";
    if (v.forced)
        vent += ", air at " + f.temperature(v.supply.temperature) + " and " + f.humidity(v.supply.humidity);
    if (v.minimumRateOn)
        vent += "; minimum " + f.flow(v.ratePerPerson) + " per person";
    out.push_back(std::move(vent));

    const MaintenanceWorking &m = d.maintenance;
    if (m.detailed) {
        out.push_back("Infiltration: " + std::string(m.infiltration.level.empty() ? "(unknown)" : m.infiltration.level));
        // Miscellaneous heat is stored in kJ/h. American units divide by kJ per BTU, which gives
        // BTU/h.
        out.push_back("People: " + f.trim(m.people.count, 0) + ", "
                      + std::string(m.people.activity.empty() ? "(unknown)" : m.people.activity)
                      + " activity; electric appliances " + f.trim(m.appliances, 0) + " W; miscellaneous sources "
                      + (f.us() ? f.trim(m.miscKilojoules / rounded::kKilojoulesPerBtu, 1) + " BTU/h"
                                : f.trim(m.miscKilojoules, 0) + " kJ/h"));
    } else {
        // Without detail, maintenance gains are one percentage of the other three groups.
        out.push_back("Maintenance gains not detailed: supplementary gains " + f.trim(m.lumpPercent, 0)
                      + " % of enclosures, apertures and ventilation");
    }
    out.push_back("Safety factor: " + f.trim(g.safetyPercent, 0) + " %");
    return out;
}

namespace {

// A part of a split, to the report's one decimal.
std::string part(const Fmt &f, double watts) { return f.heat(watts, 1); }

// Specific heat of moist air per degree, kJ/(kg·°C) or BTU/(lb·°F).
std::string specificHeat(const Fmt &f, double cp)
{
    // The American unit is per pound and per °F, so the value is divided by both the enthalpy
    // factor and the degree factor.
    return f.us() ? f.num(cp / (derived::kEnthalpy * exact::kFahrenheitPerCelsius), 4) + " BTU/(lb·°F)" : f.num(cp, 4) + " kJ/(kg·°C)";
}

// A moisture content is mass per mass of dry air, so the same number holds in kg/kg and lb/lb,
// only the label changes.
std::string moisture(const Fmt &f, double d) { return f.num(d, 6) + (f.us() ? " lb/lb" : " kg/kg"); }

// sensible = flow × ρ × cp × Δt / 3.6 and latent = flow × ρ × Δd × r / 3.6,
// or with the American units' flow × 60 × ρ.
void airSplitLines(std::vector<std::string> &out, const Fmt &f, const AirSplitWorking &w, const AirState &supply,
                   const AirState &room, const std::string &flow, double density, double gain,
                   const ReportCell &cell)
{
    // A zero gain is reported as such, without the states or formulas.
    if (gain == 0.0) {
        out.push_back("The gain is 0, so sensible = 0 and latent = 0");
        return;
    }
    out.push_back("Moisture content: d supply = " + moisture(f, supply.moisture) + ", d room = "
                  + moisture(f, room.moisture));
    // cp and r are shown with their formulas in kcal terms, × 4.1868 to kJ. The values are the
    // stored ones, with cp taken at the supply moisture and r at the room temperature.
    out.push_back("cp = 4.1868 × (0.24 + 0.47 × d supply) = " + specificHeat(f, w.specificHeat)
                  + "; r = 4.1868 × (595 + 0.47 × t room) = " + f.enthalpy(w.vaporisationHeat));
    // lead and tail wrap the same terms in both systems: × 60 min/h after an American flow per
    // minute, and / 3.6 at the end of an International one.
    const std::string lead = f.us() ? flow + " × 60 min/h × " : flow + " × ";
    const std::string tail = f.us() ? std::string() : " / 3.6";
    const std::string words = f.us() ? "flow × 60 × density" : "flow × density";
    out.push_back("Sensible = " + words + " × cp × (t supply − t room)" + tail + " = " + lead
                  + f.density(density) + " × " + specificHeat(f, w.specificHeat) + " × "
                  + f.difference(w.temperatureDifference) + tail + " = " + part(f, w.split.sensible));
    out.push_back("Latent = " + words + " × (d supply − d room) × r" + tail + " = " + lead + f.density(density)
                  + " × " + moisture(f, w.moistureDifference) + " × " + f.enthalpy(w.vaporisationHeat) + tail
                  + " = " + part(f, w.split.latent));
    // The sum ends with the table's figure, not with sensible + latent recomputed, so the line
    // matches the report.
    out.push_back("Sensible + latent = " + part(f, w.split.sensible) + " + " + part(f, w.split.latent) + " = "
                  + shown(f, cell));
}

// A part of a gain split as a whole splits: the lump, the safety margin.
void proportionLines(std::vector<std::string> &out, const Fmt &f, const char *partName, double value,
                     const char *wholeName, const HeatSplit &whole, double wholeGain, const HeatSplit &result)
{
    // The zero guard keeps share from dividing by a zero whole. A zero part needs no split.
    if (value == 0.0 || wholeGain == 0.0) {
        out.push_back(std::string(partName) + " is 0, so sensible = 0 and latent = 0");
        return;
    }
    // share is the whole's sensible fraction. With a whole of 1000 W and 800 W sensible, share is
    // 0.8, and a 100 W safety splits into 80 W sensible and 20 W latent.
    const double share = whole.sensible / wholeGain;
    out.push_back("Sensible share of the " + std::string(wholeName) + " = " + part(f, whole.sensible) + " / "
                  + part(f, wholeGain) + " = " + f.num(share, 6));
    out.push_back("Sensible = " + std::string(partName) + " × share = " + part(f, value) + " × " + f.num(share, 6)
                  + " = " + part(f, result.sensible));
    // Latent is whatever is left, so the two parts always add back to the value.
    out.push_back("Latent = " + std::string(partName) + " − sensible = " + part(f, value) + " − "
                  + part(f, result.sensible) + " = " + part(f, result.latent));
}

// Sensible and latent are each added separately from two splits; the result is the stored sum.
void sumLines(std::vector<std::string> &out, const Fmt &f, const char *words, const HeatSplit &a,
              const HeatSplit &b, const HeatSplit &sum)
{
    out.push_back("Sensible = " + std::string(words) + " = " + part(f, a.sensible) + " + " + part(f, b.sensible)
                  + " = " + part(f, sum.sensible));
    out.push_back("Latent = " + std::string(words) + " = " + part(f, a.latent) + " + " + part(f, b.latent) + " = "
                  + part(f, sum.latent));
}

// A row that brings no moisture is all sensible, and why gives the reason in words.
void dryLine(std::vector<std::string> &out, const Fmt &f, const HeatSplit &s, const char *why)
{
    out.push_back("Sensible = " + part(f, s.sensible) + ", latent = 0 (" + why + ")");
}

void peopleSplitLines(std::vector<std::string> &out, const Fmt &f, const PeopleWorking &p, const HeatSplit &s)
{
    // The activity is looked up in the occupant heat table. An unknown activity or a zero gain
    // gives the zero line.
    const OccupantHeat *o = occupantHeat(p.activity);
    if (!o || p.gain == 0.0) {
        out.push_back("The gain is 0, so sensible = 0 and latent = 0");
        return;
    }
    // The fraction's source row and its sensible and total heat at 24 °C are quoted, followed by
    // the warm-room factor when it applied.
    std::string source = "Sensible fraction (" + std::string(o->activity) + ": \"" + std::string(o->sourceRow)
                         + "\", " + f.heat(o->sensible, 0) + " of " + f.heat(o->total, 0) + " at "
                         + f.temperature(24.0);
    if (p.warmRoom)
        source += ", × " + f.trim(kWarmRoomSensibleFactor, 2) + " in a room of " + f.temperature(kWarmRoomFrom)
                  + " or warmer";
    out.push_back(source + ") = " + f.num(p.sensibleFraction, 6));
    out.push_back("Sensible = Q × fraction = " + part(f, p.gain) + " × " + f.num(p.sensibleFraction, 6) + " = "
                  + part(f, s.sensible));
    out.push_back("Latent = Q − sensible = " + part(f, p.gain) + " − " + part(f, s.sensible) + " = "
                  + part(f, s.latent));
}

} // namespace

// Explains how one row's figure divides into sensible and latent parts. Load rows are built from
// the gains rows' splits in split.gains, and the result is empty for an out-of-range row or an
// empty cell.
std::vector<std::string> splitRowLines(const LoadDetails &d, const LoadSplit &split, const LoadSummary &summary,
                                       WorkedTable table, int row, UnitSystem units,
                                       std::string_view decimalSeparator)
{
    std::vector<std::string> out;
    const Fmt f(units, decimalSeparator);
    const SummaryWorking &s = d.summary;
    const MaintenanceWorking &m = d.maintenance;
    if (table == WorkedTable::Load) {
        if (row < 0 || row >= kWorkedLoadRows || loadCell(summary, row).figure.empty())
            return out;
        const HeatSplit &r = split.load[static_cast<std::size_t>(row)];
        switch (row) {
        // The four envelope and aperture load rows pass through surfaces only, so they are dry.
        case 0: case 1: case 2: case 3:
            dryLine(out, f, r, "heat through the room's surfaces brings no moisture");
            break;
        case 4:
            // With detail, the row adds gains rows 15 (ventilation) and 17 (infiltration). Without
            // it, the row is the ventilation's split.
            if (m.detailed)
                sumLines(out, f, "ventilation + infiltration", split.gains[15], split.gains[17], r);
            else
                out.push_back("Sensible = " + part(f, r.sensible) + ", latent = " + part(f, r.latent)
                              + " (the ventilation's)");
            break;
        case 5:
            if (m.detailed) {
                // Gains rows 18 to 20 are people, appliances and miscellaneous sources. Of these,
                // only people add latent heat.
                out.push_back("Sensible = people + appliances + miscellaneous sources = "
                              + part(f, split.gains[18].sensible) + " + " + part(f, split.gains[19].sensible) + " + "
                              + part(f, split.gains[20].sensible) + " = " + part(f, r.sensible));
                out.push_back("Latent = people's latent part = " + part(f, r.latent));
            } else {
                out.push_back("Sensible = " + part(f, r.sensible) + ", latent = " + part(f, r.latent)
                              + " (the supplementary gains')");
            }
            break;
        case 6:
            // The safety margin splits as the total gain splits.
            proportionLines(out, f, "safety", s.safety, "total gain", s.totalGainSplit, s.totalGain, r);
            break;
        default:
            sumLines(out, f, "total gain + safety", s.totalGainSplit, s.safetySplit, r);
            break;
        }
        return out;
    }
    if (row < 0 || row >= kWorkedGainsRows || gainsCell(summary, row).figure.empty())
        return out;
    const HeatSplit &r = split.gains[static_cast<std::size_t>(row)];
    if (row < 7) {
        dryLine(out, f, r, "heat through a surface brings no moisture");
    } else if (row < 15) {
        dryLine(out, f, r, "heat through an aperture brings no moisture");
    } else if (row == 15) {
        const VentilationWorking &v = d.ventilation;
        // Ventilation splits from its supply air state against the room state at the ventilation
        // flow.
        airSplitLines(out, f, v.split, v.supply, v.room, f.flow(v.flow), v.room.density, v.gain,
                      gainsCell(summary, row));
    } else if (row == 16) {
        // The lump splits as its base of enclosures, apertures and ventilation splits.
        proportionLines(out, f, "lump", m.lump, "base", m.baseSplit, m.base, r);
    } else if (row == 17) {
        const InfiltrationWorking &i = m.infiltration;
        // Infiltration has no stored flow, so it is shown as volume × air changes in m³/h. Outdoor
        // air stands in as the supply.
        airSplitLines(out, f, i.split, i.outdoor, i.room, f.flow(i.volume * i.airChanges), i.room.density, i.gain,
                      gainsCell(summary, row));
    } else if (row == 18) {
        peopleSplitLines(out, f, m.people, r);
    } else if (row == 19) {
        dryLine(out, f, r, "electric appliances give off heat without moisture");
    } else if (row == 20) {
        dryLine(out, f, r, "entered as heat alone");
    } else {
        // The total gain row gives only the stored sums of the rows' parts.
        out.push_back("Sensible = sum of the rows' sensible parts = " + part(f, r.sensible));
        out.push_back("Latent = sum of the rows' latent parts = " + part(f, r.latent));
    }
    return out;
}

// Room-level results: the sensible and latent loads, the sensible heat ratio, the moisture to
// remove, the supply airflow and its air changes.
std::vector<std::string> roomSplitLines(const LoadSplit &s, UnitSystem units, std::string_view decimalSeparator)
{
    const Fmt f(units, decimalSeparator);
    std::vector<std::string> out;
    out.push_back("Sensible load = " + part(f, s.sensible) + "; latent load = " + part(f, s.latent)
                  + "; sensible + latent = " + part(f, s.total));
    // The ratio is absent when there is no load, and the text then says so instead of dividing.
    if (s.sensibleHeatRatio)
        out.push_back("Sensible heat ratio SHR = sensible / total = " + part(f, s.sensible) + " / "
                      + part(f, s.total) + " = " + f.num(*s.sensibleHeatRatio, 2));
    else
        out.push_back("Sensible heat ratio: none (no load)");
    const std::string kg = f.num(s.moistureKilogramsPerHour, 3) + " kg/h";
    const std::string lb = f.num(s.moisturePoundsPerHour, 3) + " lb/h";
    // Metric latent watts × 3.6 are kJ/h, and dividing by r in kJ/kg gives kg/h. The other
    // system's figure follows in parentheses.
    if (f.us())
        out.push_back("Moisture to remove = latent / r = " + part(f, s.latent) + " / "
                      + f.enthalpy(s.vaporisationHeat) + " = " + lb + " (" + kg + ")");
    else
        out.push_back("Moisture to remove = latent × 3.6 / r = " + part(f, s.latent) + " × 3.6 / "
                      + f.enthalpy(s.vaporisationHeat) + " = " + kg + " (" + lb + ")");

    const std::string supply = "Supply air at " + f.temperature(s.supplyTemperature);
    // With no supply flow the reason depends on the sensible load: a positive load means the
    // supply air is not colder than the room, anything else means there is nothing to remove.
    if (!s.supplyFlow) {
        out.push_back(supply + ": no airflow ("
                      + (s.sensible > 0.0 ? std::string("the supply air is not colder than the room")
                                          : std::string("no sensible load to remove"))
                      + ")");
        return out;
    }
    const std::string m3h = f.num(*s.supplyFlow, 1) + " m³/h";
    const std::string ls = f.num(s.supplyLitresPerSecond, 1) + " L/s";
    const std::string cfm = f.num(s.supplyCubicFeetPerMinute, 1) + " cu.ft/min";
    // Flow = sensible / (density × cp × temperature difference), × 60 in American units for a
    // per-minute flow, and × 3.6 in International units to go from W to kJ/h. The other flow units
    // follow in parentheses.
    if (f.us())
        out.push_back(supply + ": flow = sensible / (60 × density × cp × (t room − t supply)) = "
                      + part(f, s.sensible) + " / (60 min/h × " + f.density(s.density) + " × "
                      + specificHeat(f, s.specificHeat) + " × " + f.difference(s.supplyDifference) + ") = " + cfm
                      + " (" + m3h + ", " + ls + ")");
    else
        out.push_back(supply + ": flow = sensible × 3.6 / (density × cp × (t room − t supply)) = "
                      + part(f, s.sensible) + " × 3.6 / (" + f.density(s.density) + " × "
                      + specificHeat(f, s.specificHeat) + " × " + f.difference(s.supplyDifference) + ") = " + m3h
                      + " (" + ls + ", " + cfm + ")");
    // American flows are per minute, so × 60 min/h gives air changes per hour.
    if (s.supplyAirChanges)
        out.push_back("Supply air changes = flow / room volume = " + (f.us() ? cfm : m3h) + " / "
                      + f.volume(s.volume) + (f.us() ? " × 60 min/h" : "") + " = " + f.num(*s.supplyAirChanges, 1)
                      + " per hour");
    return out;
}

std::vector<std::string> splitSummaryLines(const LoadSplit &s, UnitSystem units, std::string_view decimalSeparator)
{
    const Fmt f(units, decimalSeparator);
    // Each load is shown in the report's heat unit, then in W for American units or kW for
    // International ones. name already ends with ": ".
    const auto load = [&](const char *name, double watts) {
        const std::string kw = f.num(watts / 1000.0, 2) + " kW";
        return std::string(name) + part(f, watts) + (f.us() ? " (" + f.num(watts, 1) + " W)" : " (" + kw + ")");
    };
    std::vector<std::string> out{load("Sensible load: ", s.sensible), load("Latent load: ", s.latent)};
    // "none" stands for an absent ratio, as in roomSplitLines.
    out.push_back("Sensible heat ratio: " + (s.sensibleHeatRatio ? f.num(*s.sensibleHeatRatio, 2) : std::string("none")));
    const std::string kg = f.num(s.moistureKilogramsPerHour, 3) + " kg/h";
    const std::string lb = f.num(s.moisturePoundsPerHour, 3) + " lb/h";
    out.push_back("Moisture to remove: " + (f.us() ? lb + " (" + kg + ")" : kg + " (" + lb + ")"));
    if (!s.supplyFlow) {
        out.push_back("Supply airflow: none");
        return out;
    }
    const std::string m3h = f.num(*s.supplyFlow, 1) + " m³/h";
    const std::string ls = f.num(s.supplyLitresPerSecond, 1) + " L/s";
    const std::string cfm = f.num(s.supplyCubicFeetPerMinute, 1) + " cu.ft/min";
    // The shown system's flow comes first. In International units, L/s is given as equal to m³/h.
    out.push_back("Supply airflow: " + (f.us() ? cfm + " (" + m3h + ", " + ls + ")" : m3h + " = " + ls + " (" + cfm + ")"));
    if (s.supplyAirChanges)
        out.push_back("Supply air changes: " + f.num(*s.supplyAirChanges, 1) + " per hour");
    return out;
}

std::vector<std::string> occupantHeatLines(UnitSystem units, std::string_view decimalSeparator)
{
    const Fmt f(units, decimalSeparator);
    // One line per activity in the occupant table, under a heading that names its source.
    std::vector<std::string> out{"Heat of occupants split by " + std::string(kOccupantHeatSource) + ":"};
    // The sensible fraction is sensible / total at the table's 24 °C, before any warm-room factor.
    for (const OccupantHeat &o : kOccupantHeat)
        out.push_back(std::string(o.activity) + " activity (\"" + std::string(o.sourceRow) + "\"): sensible "
                      + f.heat(o.sensible, 0) + " + latent " + f.heat(o.latent, 0) + " = " + f.heat(o.total, 0)
                      + " at " + f.temperature(24.0) + ", sensible fraction " + f.num(o.sensible / o.total, 4));
    // States the warm-room rule: the same total, the sensible part scaled by
    // kWarmRoomSensibleFactor, and the latent part growing by what sensible loses.
    out.push_back("From " + f.temperature(kWarmRoomFrom) + " on (nearer the source's " + f.temperature(27.0)
                  + "): the total the same, the sensible part × " + f.trim(kWarmRoomSensibleFactor, 2)
                  + ", the latent part larger by as much");
    return out;
}

std::vector<std::string> splitSizingLines(const LoadSplit &s, UnitSystem units, std::string_view decimalSeparator)
{
    const Fmt f(units, decimalSeparator);
    // Each capacity is given in W, kW and BTU/h, with the shown system's unit first.
    const auto capacity = [&](const char *name, double watts) {
        const std::string metric = f.num(watts, 1) + " W = " + f.num(watts / 1000.0, 2) + " kW";
        const std::string imperial = f.num(watts / rounded::kWattsPerBtuh, 1) + " BTU/h";
        return std::string(name) + (f.us() ? imperial + " = " + metric : metric + " = " + imperial);
    };
    return {capacity("Sensible capacity: ", s.sensible), capacity("Latent capacity: ", s.latent)};
}

} // namespace kelvane
