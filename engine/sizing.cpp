#include "engine/sizing.h"

#include "engine/workedtext.h"
#include "units/americanunits.h"
#include "units/units.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

using american::exact::kSquareMetresPerSquareFoot;

// The bands. Offices and the two kinds of public buildings: the full
// ranges of "HVAC Equations, Data, and Rules of Thumb" (A. A. Bell Jr.,
// 2nd ed., McGraw-Hill 2008, Part 5, sections 5.01 to 5.03). Living
// rooms and bedrooms: the capacities per floor area of the ENERGY STAR
// room air conditioner sizing chart for rooms of 100 to 1,000 ft² (5,000
// BTU/h for up to 150 ft² down to 18,000 BTU/h for up to 1,000 ft²).
constexpr RoomTypeBand kBands[] = {
    {RoomType::Unspecified, "any", "any of the listed rooms", 18.0, 75.0,
     "the span of the bands below"},
    {RoomType::Office, "office", "an office", 23.0, 52.0,
     "A. A. Bell Jr., HVAC Equations, Data, and Rules of Thumb, 2nd ed. (McGraw-Hill, 2008), 5.01 Offices"},
    {RoomType::PublicOffice, "public", "a bank, court house or town hall", 35.0, 75.0,
     "A. A. Bell Jr., HVAC Equations, Data, and Rules of Thumb, 2nd ed. (McGraw-Hill, 2008), 5.02"},
    {RoomType::Station, "station", "a police or fire station or post office", 30.0, 60.0,
     "A. A. Bell Jr., HVAC Equations, Data, and Rules of Thumb, 2nd ed. (McGraw-Hill, 2008), 5.03"},
    {RoomType::Residential, "residential", "a living room or bedroom", 18.0, 50.0,
     "ENERGY STAR room air conditioner sizing chart, rooms of 100 to 1,000 sq ft"},
};

double btuh(double watts) { return toShown(watts, Quantity::ReportHeat, UnitSystem::American); }

// W/m² to BTU/h per ft² and back, with the report's BTU/h.
double perSquareFoot(double wattsPerSquareMetre) { return btuh(wattsPerSquareMetre) * kSquareMetresPerSquareFoot; }
double perSquareMetre(double btuhPerSquareFoot)
{
    return toStored(btuhPerSquareFoot, Quantity::ReportHeat, UnitSystem::American) / kSquareMetresPerSquareFoot;
}

// What a row is called in a note, and what to check when it dominates.
struct RowAdvice {
    std::string name;
    std::string_view check;
};

RowAdvice rowAdvice(int row)
{
    if (row <= 3)
        return {"Wall " + std::to_string(row + 1), "its area, insulation and type"};
    if (row == 4)
        return {"Walls 5 and 6", "their areas, insulation and type"};
    if (row == 5)
        return {"The ceiling", "its area, insulation and type"};
    if (row == 6)
        return {"The floor", "its area, insulation and the temperature beyond"};
    if (row <= 14)
        return {"Aperture " + std::to_string(row - 6), "its size, quantity, product and shading"};
    if (row == 15)
        return {"Ventilation", "the air change rate, the minimum rate per person and the air state"};
    static const char *const names[] = {"The supplementary gains", "Infiltration", "People",
                                        "The electric appliances", "The miscellaneous sources"};
    static const std::string_view checks[] = {"the percentage", "the leakage level",
                                              "the number of people and their activity",
                                              "the daily average power", "the heat entered"};
    const auto i = static_cast<std::size_t>(std::clamp(row - 16, 0, 4));
    return {names[i], checks[i]};
}

// Gains of the rows in workedtext.h's numbering, W (0 for a blank row).
std::vector<double> rowGains(const LoadDetails &d)
{
    std::vector<double> g(kWorkedGainsRows - 1, 0.0);
    static const int kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    for (int i = 0; i < 7; ++i)
        g[static_cast<std::size_t>(i)] = d.enclosures[static_cast<std::size_t>(kSlots[i])].gain;
    for (int a = kFirstAperture; a <= kLastAperture; ++a)
        g[static_cast<std::size_t>(a + 6)] = d.apertures[static_cast<std::size_t>(a)].gain;
    g[15] = d.ventilation.gain;
    const MaintenanceWorking &m = d.maintenance;
    if (m.detailed) {
        g[17] = m.infiltration.gain;
        g[18] = m.people.gain;
        g[19] = m.appliances;
        g[20] = m.misc;
    } else {
        g[16] = m.lump;
    }
    return g;
}

std::string perArea(double wattsPerSquareMetre, UnitSystem units, std::string_view sep)
{
    if (units == UnitSystem::American)
        return formatFixed(perSquareFoot(wattsPerSquareMetre), 1, sep) + " BTU/h per sq ft";
    return formatFixed(wattsPerSquareMetre, 1, sep) + " W/m²";
}

std::string band(const RoomTypeBand &b, UnitSystem units, std::string_view sep)
{
    if (units == UnitSystem::American)
        return formatFixed(b.low, 0, sep) + " to " + formatFixed(b.high, 0, sep) + " BTU/h per sq ft";
    return formatFixed(perSquareMetre(b.low), 0, sep) + " to " + formatFixed(perSquareMetre(b.high), 0, sep)
           + " W/m²";
}

// A whole number with its thousands grouped: 18,000, or 18.000 where the
// decimal separator is a comma.
std::string grouped(double v, std::string_view sep)
{
    std::string digits = formatFixed(v, 0, sep);
    const std::string group = sep == "," ? "." : ",";
    const std::size_t first = digits.starts_with('-') ? 1 : 0;
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, group);
    return digits;
}

std::string kilowatts(double kw, std::string_view sep) { return formatFixed(kw, 1, sep) + " kW"; }
std::string btuPerHour(double b, std::string_view sep) { return grouped(b, sep) + " BTU/h"; }

std::string listOfPlaces(const MissingName &m)
{
    const std::vector<std::string> places = missingNamePlaces(m);
    std::string text;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0)
            text += i + 1 == places.size() ? " and " : ", ";
        text += places[i];
    }
    return text;
}

std::string missingNameNote(const MissingName &m, const DesignWorking &g, UnitSystem units, std::string_view sep)
{
    const bool one = m.slots.size() == 1;
    switch (m.kind) {
    case MissingName::Kind::Insulation:
        return "Insulation \"" + m.name + "\" is not in this database: " + listOfPlaces(m)
               + (one ? " is" : " are") + " counted without insulation.";
    case MissingName::Kind::Fenestration:
        return "Fenestration product \"" + m.name + "\" is not in this database: " + listOfPlaces(m)
               + (one ? " is" : " are") + " left out of the load.";
    case MissingName::Kind::City:
        break;
    }
    const CityItem &c = g.climate;
    const bool us = units == UnitSystem::American;
    const std::string temperature =
        us ? formatFixed(c.temperature * american::exact::kFahrenheitPerCelsius + american::exact::kFahrenheitAtZeroCelsius, 0, sep) + " °F"
           : std::to_string(c.temperature) + " °C";
    return "City \"" + m.name + "\" is not in this database: the " + std::string(g.chosenHemisphere)
           + " default climate was used (" + std::to_string(std::abs(c.latitude)) + (c.latitude < 0 ? "°S, " : "°N, ")
           + temperature + ", " + std::to_string(c.humidity) + " %).";
}

} // namespace

std::optional<double> nextNominalSize(double load, std::span<const double> series)
{
    if (!(load > 0.0))
        return std::nullopt;
    for (double size : series) {
        if (size >= load)
            return size;
    }
    return std::nullopt;
}

EquipmentSize equipmentSize(double totalLoadWatts, double floorAreaSquareMetres)
{
    EquipmentSize s;
    s.watts = totalLoadWatts;
    s.kilowatts = totalLoadWatts / 1000.0;
    s.btuh = btuh(totalLoadWatts);
    s.tons = s.btuh / american::exact::kBtuhPerTon;
    s.nominalKilowatts = nextNominalSize(s.kilowatts, kNominalKilowatts);
    s.nominalBtuh = nextNominalSize(s.btuh, kNominalBtuh);
    s.floorArea = floorAreaSquareMetres;
    if (floorAreaSquareMetres > 0.0) {
        s.wattsPerSquareMetre = totalLoadWatts / floorAreaSquareMetres;
        s.btuhPerSquareFoot = s.btuh / (floorAreaSquareMetres / kSquareMetresPerSquareFoot);
        if (totalLoadWatts > 0.0) {
            s.squareMetresPerKilowatt = floorAreaSquareMetres / s.kilowatts;
            s.squareFeetPerTon = (floorAreaSquareMetres / kSquareMetresPerSquareFoot) / s.tons;
        }
    }
    return s;
}

EquipmentSize equipmentSize(const LoadDetails &details)
{
    return equipmentSize(details.summary.totalLoad, details.design.floorArea);
}

std::span<const RoomTypeBand> roomTypeBands() { return kBands; }

const RoomTypeBand &roomTypeBand(RoomType type)
{
    for (const RoomTypeBand &b : kBands) {
        if (b.type == type)
            return b;
    }
    return kBands[0];
}

std::optional<RoomType> roomTypeFromKey(std::string_view key)
{
    for (const RoomTypeBand &b : kBands) {
        if (b.key == key)
            return b.type;
    }
    return std::nullopt;
}

std::vector<PlausibilityNote> plausibilityNotes(const LoadDetails &d, RoomType type, UnitSystem units,
                                                std::string_view sep)
{
    std::vector<PlausibilityNote> notes;
    // Names the database in use lacks: the figures count something else.
    for (const MissingName &m : d.design.missing)
        notes.push_back({NoteKind::MissingName, -1, 0.0, missingNameNote(m, d.design, units, sep)});

    // An aperture the room has no place for counts nothing, whatever its
    // size: most likely the place was meant for another room layout.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        const ApertureWorking &w = d.apertures[static_cast<std::size_t>(a)];
        if (!w.present || w.inRoom)
            continue;
        std::string text = "Aperture " + std::to_string(a) + ", \"" + w.product + "\", ";
        if (w.place.empty())
            text += "has no known place: it counts nothing. Choose its wall.";
        else
            text += "is placed in " + std::string(w.place)
                    + ", a wall a rectangular room does not have: it counts nothing. Choose a wall of this room "
                      "or make the room L-shaped.";
        notes.push_back({NoteKind::ApertureNotInRoom, a + 6, 0.0, std::move(text)});
    }

    const EquipmentSize size = equipmentSize(d);
    if (!(size.watts > 0.0)) {
        notes.push_back({NoteKind::NoLoad, -1, 0.0,
                         "There is no cooling load: check that the room, its surfaces and the climate are entered."});
        return notes;
    }

    if (!(size.floorArea > 0.0)) {
        notes.push_back({NoteKind::NoFloorArea, -1, 0.0,
                         "The room has no floor area, so the load per floor area cannot be judged: check the wall "
                         "lengths."});
    } else {
        const RoomTypeBand &b = roomTypeBand(type);
        const double perSqFt = perSquareFoot(size.wattsPerSquareMetre);
        const std::string shown = perArea(size.wattsPerSquareMetre, units, sep);
        if (perSqFt > b.high) {
            notes.push_back({NoteKind::AboveBand, -1, size.wattsPerSquareMetre,
                             "The load per floor area, " + shown + ", is well above typical for "
                                 + std::string(b.caption) + " (" + band(b, units, sep)
                                 + "): check glazing, people and appliances."});
        } else if (perSqFt < b.low) {
            notes.push_back({NoteKind::BelowBand, -1, size.wattsPerSquareMetre,
                             "The load per floor area, " + shown + ", is well below typical for "
                                 + std::string(b.caption) + " (" + band(b, units, sep)
                                 + "): check that every surface, aperture and internal gain is entered."});
        }
    }

    if (!size.nominalKilowatts || !size.nominalBtuh) {
        notes.push_back({NoteKind::AboveSeries, -1, 0.0,
                         "The load exceeds the largest room unit of the size series: divide it among several units "
                         "or choose central equipment."});
    }

    // The smallest unit of a series offered for a smaller load would run
    // far oversized: say how far.
    std::vector<std::string> below;
    const bool us = units == UnitSystem::American;
    const auto belowSeries = [&](bool metricSeries) {
        const double load = metricSeries ? size.kilowatts : size.btuh;
        const double smallest = metricSeries ? kNominalKilowatts[0] : kNominalBtuh[0];
        if (load < smallest)
            below.push_back((metricSeries ? kilowatts(smallest, sep) : btuPerHour(smallest, sep)) + " is "
                            + formatFixed(smallest / load, 1, sep) + " times the load");
    };
    belowSeries(!us);
    belowSeries(us);
    if (!below.empty()) {
        std::string text = "The load is smaller than the smallest unit of the series: " + below[0];
        if (below.size() > 1)
            text += "; " + below[1];
        notes.push_back({NoteKind::BelowSeries, -1, 0.0, text + "."});
    }

    const double total = d.summary.totalGain;
    const std::vector<double> gains = rowGains(d);
    for (std::size_t row = 0; row < gains.size(); ++row) {
        const double share = gains[row] / total;
        if (!(share > kExtremeShare))
            continue;
        const RowAdvice advice = rowAdvice(static_cast<int>(row));
        notes.push_back({NoteKind::ExtremeShare, static_cast<int>(row), share,
                         advice.name + " gives " + formatFixed(share * 100.0, 0, sep)
                             + " % of the total heat gain: check " + std::string(advice.check) + "."});
    }
    return notes;
}

std::vector<std::string> sizingLines(const EquipmentSize &s, UnitSystem units, std::string_view sep)
{
    const bool us = units == UnitSystem::American;
    const auto n = [&](double v, int decimals) { return formatFixed(v, decimals, sep); };
    std::vector<std::string> lines;

    const std::string metric = n(s.watts, 1) + " W = " + n(s.kilowatts, 2) + " kW";
    const std::string imperial = n(s.btuh, 1) + " BTU/h = " + n(s.tons, 2) + " tons";
    lines.push_back("Total load: " + (us ? imperial + " = " + metric : metric + " = " + imperial));

    // Each series on its own: a kW unit and a BTU/h unit are different
    // sizes. The other unit system's series shows its size in this one's.
    const double largestKw = kNominalKilowatts[std::size(kNominalKilowatts) - 1];
    const double largestBtuh = kNominalBtuh[std::size(kNominalBtuh) - 1];
    std::string kw = "metric series: ";
    if (s.nominalKilowatts)
        kw += kilowatts(*s.nominalKilowatts, sep)
              + (us ? " (" + btuPerHour(btuh(*s.nominalKilowatts * 1000.0), sep) + ")" : std::string());
    else
        kw += "above " + kilowatts(largestKw, sep);
    std::string bt = "BTU/h series: ";
    if (s.nominalBtuh)
        bt += btuPerHour(*s.nominalBtuh, sep)
              + (us ? std::string()
                    : " (" + kilowatts(toStored(*s.nominalBtuh, Quantity::ReportHeat, UnitSystem::American) / 1000.0, sep)
                          + ")");
    else
        bt += "above " + btuPerHour(largestBtuh, sep);
    if (s.watts > 0.0)
        lines.push_back("Next nominal room unit: " + (us ? bt + "; " + kw : kw + "; " + bt));
    else
        lines.push_back("Next nominal room unit: none (no load)");

    if (s.floorArea > 0.0) {
        const std::string perM2 = n(s.wattsPerSquareMetre, 1) + " W/m²";
        const std::string perFt2 = n(s.btuhPerSquareFoot, 1) + " BTU/h per sq ft";
        lines.push_back("Load per floor area: " + (us ? perFt2 + " (" + perM2 + ")" : perM2 + " (" + perFt2 + ")"));
        if (s.watts > 0.0) {
            const std::string m2 = n(s.squareMetresPerKilowatt, 1) + " m² per kW";
            const std::string ft2 = n(s.squareFeetPerTon, 0) + " sq ft per ton";
            lines.push_back("Floor area per capacity: " + (us ? ft2 + " (" + m2 + ")" : m2 + " (" + ft2 + ")"));
        }
    } else {
        lines.push_back("Load per floor area: no floor area");
    }
    return lines;
}

std::string nominalSizeText(double size, UnitSystem units, std::string_view decimalSeparator)
{
    return units == UnitSystem::American ? btuPerHour(size, decimalSeparator) : kilowatts(size, decimalSeparator);
}

std::string largestNominalText(UnitSystem units, std::string_view decimalSeparator)
{
    return units == UnitSystem::American ? btuPerHour(kNominalBtuh[std::size(kNominalBtuh) - 1], decimalSeparator)
                                         : kilowatts(kNominalKilowatts[std::size(kNominalKilowatts) - 1], decimalSeparator);
}

} // namespace kelvane
