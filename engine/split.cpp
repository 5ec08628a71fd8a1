/*
 * Turns one calculation's working into the sensible and latent parts of every gains and load row,
 * the moisture the unit must remove and the supply airflow, then derives advisory notes from that
 * result. loadSplit reads a finished LoadDetails: surfaces, apertures, appliances and
 * miscellaneous sources count as sensible only, while ventilation, infiltration, people, the lump
 * and the summary sums take the splits the gain functions stored. The room figures come from the
 * summary's total-load split and the design room air at the chosen supply temperature. splitNotes
 * reads only a finished LoadSplit and never alters it; the settings helpers keep the supply
 * temperature inside the offered range.
 */
#include "engine/split.h"

#include "engine/psychro.h"
#include "engine/sizing.h"
#include "units/americanunits.h"
#include "units/units.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

constexpr double kJoulesPerHour = 3.6;  // kJ/h per W
// Exact factors, as the worked text converts flows and masses (the entry
// boxes' 1.699 is the rounded cubic foot per minute users type against).
using american::exact::kCubicMetresPerHourPerCfm;
using american::exact::kKilogramsPerPound;

HeatSplit sensibleOnly(double gain) { return {gain, 0.0}; }

// One decimal, converted by the report's own heat quantity, so a note's figure matches the
// report's total in either unit system.
std::string heat(double watts, UnitSystem units, std::string_view sep)
{
    return formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, sep)
           + (units == UnitSystem::American ? " BTU/h" : " W");
}

} // namespace

double supplyTemperatureFromSetting(std::string_view text)
{
    // The locale is fixed to a point with no grouping, so a stored setting reads the same whatever
    // the display locale.
    const std::optional<double> value = parseLocaleNumber(text, NumberLocale{".", ""});
    return value ? supplyTemperatureWithin(*value) : kDefaultSupplyTemperature;
}

double supplyTemperatureWithin(double celsius)
{
    // A NaN would pass through std::clamp unchanged because every comparison with it is false, so
    // it is replaced before clamping.
    if (!std::isfinite(celsius))
        return kDefaultSupplyTemperature;
    return std::clamp(celsius, kLowestSupplyTemperature, kHighestSupplyTemperature);
}

std::string supplyTemperatureSetting(double celsius)
{
    // Two decimals keep a temperature typed in whole °F (55 °F = 12.78 °C)
    // within a hundredth of a degree.
    std::string text = formatFixed(supplyTemperatureWithin(celsius), 2);
    // Trailing zeros go first, then a bare point: 13.00 becomes "13." and then "13", 12.50 becomes
    // "12.5", and 12.78 stays as it is.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

bool isWarmRoom(int32_t roomTemperature) { return roomTemperature >= kWarmRoomFrom; }

const OccupantHeat *occupantHeat(std::string_view activity)
{
    for (const OccupantHeat &o : kOccupantHeat) {
        if (o.activity == activity)
            return &o;
    }
    return nullptr;
}

// Moderate gives 75 / 130 ≈ 0.577; in a room of 26 °C or more it is scaled by 0.8 to ≈ 0.462.
double occupantSensibleFraction(std::string_view activity, int32_t roomTemperature)
{
    const OccupantHeat *o = occupantHeat(activity);
    if (!o)
        return 0.0;
    const double fraction = o->sensible / o->total;
    return isWarmRoom(roomTemperature) ? fraction * kWarmRoomSensibleFactor : fraction;
}

std::optional<double> nominalBySensible(double sensible, std::span<const double> series)
{
    // The load is raised to the nominal capacity a unit needs at its typical sensible share: 3.0
    // kW sensible / 0.75 = 4.0 kW, so 5.0 kW is chosen.
    return nextNominalSize(sensible / kTypicalUnitSensibleRatio, series);
}

LoadSplit loadSplit(const LoadDetails &d, double supplyTemperature)
{
    LoadSplit s;
    auto &g = s.gains;
    // The gains table lists walls 1 to 4 before slot 0, which holds walls 5 and 6, and then the
    // ceiling and the floor.
    static const int kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    for (std::size_t i = 0; i < 7; ++i)
        g[i] = sensibleOnly(d.enclosures[static_cast<std::size_t>(kSlots[i])].gain);
    // Each aperture lands on row a + 6, following the seven enclosure rows.
    for (int a = kFirstAperture; a <= kLastAperture; ++a)
        g[static_cast<std::size_t>(a + 6)] = sensibleOnly(d.apertures[static_cast<std::size_t>(a)].gain);
    g[15] = d.ventilation.split.split;
    const MaintenanceWorking &m = d.maintenance;
    // Only one of the two layouts is filled: detailed rows 17 to 20, or the lump on row 16. The
    // other rows stay 0 + 0 from the array's value initialisation.
    if (m.detailed) {
        g[17] = m.infiltration.split.split;
        g[18] = m.people.split;
        g[19] = sensibleOnly(m.appliances);
        g[20] = sensibleOnly(m.misc);
    } else {
        g[16] = m.lumpSplit;
    }
    const SummaryWorking &w = d.summary;
    g[21] = w.totalGainSplit;

    auto &l = s.load;
    // The enclosure and aperture sums are each split into a non-solar row and a solar row, and all
    // four are sensible.
    l[0] = sensibleOnly(w.enclosures - w.enclosureSolar);
    l[1] = sensibleOnly(w.enclosureSolar);
    l[2] = sensibleOnly(w.apertures - w.apertureSolar);
    l[3] = sensibleOnly(w.apertureSolar);
    l[4] = w.ventInfSplit;
    l[5] = w.internalSplit;
    l[6] = w.safetySplit;
    l[7] = w.totalLoadSplit;

    s.sensible = w.totalLoadSplit.sensible;
    s.latent = w.totalLoadSplit.latent;
    s.total = w.totalLoad;
    // Without a positive total there is no ratio, which also avoids dividing by zero.
    if (s.total > 0.0)
        s.sensibleHeatRatio = s.sensible / s.total;

    const DesignWorking &room = d.design;
    s.roomTemperature = room.roomTemperature;
    s.vaporisationHeat = VaporisationHeat(room.roomTemperature);
    // W × 3.6 gives kJ/h, and dividing by r in kJ/kg gives kg/h: 500 W of latent load is 1,800
    // kJ/h of heat to remove as condensed water.
    s.moistureKilogramsPerHour = s.latent * kJoulesPerHour / s.vaporisationHeat;
    s.moisturePoundsPerHour = s.moistureKilogramsPerHour / kKilogramsPerPound;

    s.supplyTemperature = supplyTemperature;
    s.supplyDifference = room.roomTemperature - supplyTemperature;
    s.density = AirDensity(room.roomTemperature, room.roomHumidity);
    s.specificHeat = MoistAirHeat(MoistureContent(room.roomTemperature, room.roomHumidity));
    s.volume = room.volume;
    // The flow is computed only for a room warmer than the supply air and a positive sensible
    // load. The finiteness check drops a result from zero density or specific heat. For example,
    // 2,000 W at an 11 °C difference with ρ 1.2 and cp 1.0 gives 7,200 / 13.2 ≈ 545 m³/h, and m³/h
    // / 3.6 = 151 L/s.
    if (s.supplyDifference > 0.0 && s.sensible > 0.0) {
        const double flow = s.sensible * kJoulesPerHour / (s.density * s.specificHeat * s.supplyDifference);
        if (std::isfinite(flow)) {
            s.supplyFlow = flow;
            s.supplyLitresPerSecond = flow / 3.6;
            s.supplyCubicFeetPerMinute = flow / kCubicMetresPerHourPerCfm;
            if (s.volume > 0.0)
                s.supplyAirChanges = flow / s.volume;
        }
    }
    return s;
}

std::vector<SplitNote> splitNotes(const LoadSplit &s, UnitSystem units, std::string_view sep)
{
    std::vector<SplitNote> notes;
    const auto n = [&](double v, int decimals) { return formatFixed(v, decimals, sep); };
    // A low ratio counts only when some latent load exists. A negative latent load gets its own
    // note instead.
    if (s.sensibleHeatRatio && *s.sensibleHeatRatio < kLowSensibleHeatRatio && s.latent > 0.0) {
        notes.push_back({SplitNoteKind::LowRatio, *s.sensibleHeatRatio,
                         "The sensible heat ratio is " + n(*s.sensibleHeatRatio, 2) + ", below about "
                             + n(kLowSensibleHeatRatio, 1)
                             + ": a standard comfort unit may not remove this much moisture; choose a unit by "
                               "its latent capacity or add dehumidification."});
    }
    if (s.latent < 0.0) {
        notes.push_back({SplitNoteKind::NegativeLatent, s.latent,
                         "The latent load is below zero (" + heat(s.latent, units, sep)
                             + "): the air brought in is drier than the room air, so the unit has no moisture to "
                               "remove and the sensible load is larger than the total."});
    }
    // The negated test also catches a NaN difference, not only zero or a negative one.
    if (s.sensible > 0.0 && !(s.supplyDifference > 0.0)) {
        notes.push_back({SplitNoteKind::SupplyNotColder, s.supplyDifference,
                         "The supply air is not colder than the room, so no supply airflow can remove the "
                         "sensible load: set a lower supply air temperature."});
    }
    // Present only when a flow and a room volume both existed in loadSplit.
    if (s.supplyAirChanges) {
        const double ach = *s.supplyAirChanges;
        const std::string band = n(kUsualSupplyAirChangesLow, 0) + " to " + n(kUsualSupplyAirChangesHigh, 0);
        if (ach < kUsualSupplyAirChangesLow)
            notes.push_back({SplitNoteKind::FewAirChanges, ach,
                             "The supply air changes the room " + n(ach, 1) + " times an hour, fewer than the usual "
                                 + band + ": the air may be poorly mixed; a higher supply air temperature gives "
                                          "more air."});
        else if (ach > kUsualSupplyAirChangesHigh)
            notes.push_back({SplitNoteKind::ManyAirChanges, ach,
                             "The supply air changes the room " + n(ach, 1) + " times an hour, more than the usual "
                                 + band + ": expect draughts and noise at ordinary outlets; a lower supply air "
                                          "temperature or a smaller load gives less air."});
    }
    if (s.total > 0.0 && s.sensible > 0.0) {
        // Both series are sized, kW from W / 1000 and BTU/h from the report's conversion, but only
        // the unit system's own pair is compared.
        const auto byTotal = nextNominalSize(s.total / 1000.0, kNominalKilowatts);
        const auto bySensible = nominalBySensible(s.sensible / 1000.0, kNominalKilowatts);
        const double btuh = toShown(s.total, Quantity::ReportHeat, UnitSystem::American);
        const double sensibleBtuh = toShown(s.sensible, Quantity::ReportHeat, UnitSystem::American);
        const auto byTotalBtuh = nextNominalSize(btuh, kNominalBtuh);
        const auto bySensibleBtuh = nominalBySensible(sensibleBtuh, kNominalBtuh);
        const bool us = units == UnitSystem::American;
        const auto &total = us ? byTotalBtuh : byTotal;
        const auto &sensible = us ? bySensibleBtuh : bySensible;
        // The note appears when the sensible load needs a larger size than the total, or runs past
        // the series while the total still fits. For example, a total of 3.2 kW picks 3.5 kW,
        // while a sensible load of 2.8 kW / 0.75 = 3.73 kW picks 5.0 kW. The note's value is 0
        // when the sensible load is beyond the series.
        if (total && (!sensible || *sensible > *total)) {
            const auto size = [&](const std::optional<double> &v) {
                return v ? nominalSizeText(*v, units, sep) : "more than the largest, " + largestNominalText(units, sep) + ",";
            };
            notes.push_back({SplitNoteKind::ChosenBySensible, sensible ? *sensible : 0.0,
                             "The unit is chosen by its sensible capacity: a room unit gives about "
                                 + n(kTypicalUnitSensibleRatio * 100.0, 0) + " % of its nominal capacity as "
                                 "sensible capacity, so the sensible load of " + heat(s.sensible, units, sep)
                                 + " needs " + size(sensible) + " nominal, not the " + size(total)
                                 + " the total would choose."});
        }
    }
    return notes;
}

} // namespace kelvane
