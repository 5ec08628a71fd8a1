#include "engine/finite.h"
#include "engine/gains.h"
#include "engine/psychro.h"
#include "engine/room.h"
#include "engine/split.h"

#include <array>
#include <cmath>
#include <limits>

namespace kelvane {
namespace {

// kJ/h to W.
constexpr double kJoulesPerHour = 3.6;

// Air changes per hour through leaks: a + b × v + c × |ΔT|, by infiltration
// level, parallel to kInfiltrationLevels ("(none)" first). A level outside
// the list leaks nothing.
struct Leakage {
    double a, b, c;
};
constexpr std::array<Leakage, 4> kLeakage = {{
    {0.0, 0.0, 0.0},
    {0.25, 0.02, 0.022},
    {0.2, 0.015, 0.014},
    {0.15, 0.01, 0.007},
}};
static_assert(kLeakage.size() == kInfiltrationLevels.size());

// The wind term: the speed for which the outer film coefficient
// 5.8 + 11.6 × √v equals 1 / 0.04, the outer resistance of exterior walls.
double windTerm()
{
    const double root = (1.0 / 0.04 - 5.8) / 11.6;
    return root * root;
}

bool isDetailed(const ProjectRecord &r) { return r.MiscDet == 1; }

// The enthalpy of air that a gain moves. Air that cannot exist at
// standard pressure has none: the formula would still give a number
// (beyond the point, one below the room's), and its gain would show a
// plausible 0 with nothing to say the figures are incomplete.
double enthalpyOf(int32_t t, int32_t rh)
{
    const double td = static_cast<double>(t);
    const double rhd = static_cast<double>(rh);
    return AirExists(td, rhd) ? AirEnthalpy(td, rhd) : std::numeric_limits<double>::quiet_NaN();
}

// Outdoor design air: the city's climate.
double outdoorEnthalpy(const CityItem &city)
{
    return enthalpyOf(city.temperature, city.humidity);
}

// The heat that `flow` m³/h of air of enthalpy `ho` brings into room air
// of density `rho` and enthalpy `hi`, W, before the clamp at zero; no
// value when an enthalpy has none. Air that does not flow brings nothing,
// whatever its state.
double airGain(double flow, double rho, double ho, double hi)
{
    if (flow == 0.0)
        return 0.0;
    return flow * rho * (ho - hi) / kJoulesPerHour;
}

// Splits an air gain into its sensible and latent parts, from the same
// flow, density and air states as the gain. Only a gain the row counts as
// computed splits; one clamped at zero (or not computable) is 0 + 0. The
// latent part is what the gain leaves beside the sensible one, so the two
// add up to the row's figure to the last bit; it equals
// flow × ρ × (d supply − d room) × r / 3.6 up to rounding.
void splitAirGain(AirSplitWorking &w, double flow, double rho, double supplyT, double supplyD, double roomT,
                  double roomD, double gain)
{
    w.specificHeat = MoistAirHeat(supplyD);
    w.temperatureDifference = supplyT - roomT;
    w.vaporisationHeat = VaporisationHeat(roomT);
    w.moistureDifference = supplyD - roomD;
    w.sensiblePerKilogram = w.specificHeat * w.temperatureDifference;
    w.latentPerKilogram = w.moistureDifference * w.vaporisationHeat;
    w.split = {};
    if (gain == 0.0)
        return;
    const double sensible = flow * rho * w.sensiblePerKilogram / kJoulesPerHour;
    const double latent = gain - sensible;
    // Air no room holds (thousands of degrees, vapour near the
    // atmosphere's pressure) can give parts beyond the range of a double
    // while their sum is not; the gain then counts as sensible, so that the
    // parts still add up.
    w.split = std::isfinite(sensible) && std::isfinite(latent) ? HeatSplit{sensible, latent} : HeatSplit{gain, 0.0};
}

// Heat of one occupant, W, by activity and set point
// (whole degrees), sensible and latent together. An activity outside the
// list gives off nothing.
double heatPerPerson(std::string_view activity, int32_t t)
{
    const double td = static_cast<double>(t);
    if (activity == kActivities[0])  // Low
        return t <= 21 ? 146.0 - 2.0 * td : t <= 28 ? 102.0 : 130.0 - td;
    if (activity == kActivities[1])  // Moderate
        return t <= 21 ? 176.0 - 2.0 * td : t <= 28 ? 132.0 : 160.0 - td;
    if (activity == kActivities[2])  // High
        return t <= 21 ? 325.0 - 3.5 * td : t <= 28 ? 248.0 : 276.0 - td;
    return 0.0;
}

} // namespace

double VentilationGain(const EngineInput &in, bool *invalid, VentilationWorking *working)
{
    const ProjectRecord &r = in.record;
    // Forced air has its own state; natural air (and a kind outside the
    // list) is the outdoor design air.
    const bool forced = listText(kVentilationKinds, r.RoomAmb) == kVentilationKinds[1];
    const CityItem &city = in.caches.CityData;
    const double supplyT = static_cast<double>(forced ? r.VentTemp : city.temperature);
    const double supplyH = static_cast<double>(forced ? r.VentHum : city.humidity);
    const double ho = forced ? enthalpyOf(r.VentTemp, r.VentHum) : outdoorEnthalpy(city);
    const double roomT = static_cast<double>(r.RoomTemp);
    const double roomH = static_cast<double>(r.RoomHum);
    const double rho = AirDensity(roomT, roomH);
    const double hi = enthalpyOf(r.RoomTemp, r.RoomHum);

    const double volume = room::volume(r);
    const double byRate = static_cast<double>(r.VentRate) * volume;
    const double q1 = airGain(byRate, rho, ho, hi);
    const double byPeople = static_cast<double>(r.People) * static_cast<double>(r.SanNormRate);
    const double q2 = airGain(byPeople, rho, ho, hi);

    // The minimum rate per person applies only to detailed gains, and only
    // when it asks for more air than the exchange rate brings.
    const bool minimumOn = r.SanNorm == 1 && isDetailed(r);
    const bool perPerson = minimumOn && byRate < byPeople;
    const double raw = perPerson ? q2 : q1;
    double q = raw;
    if (q < 0.0)
        q = 0.0;
    q = finiteOrZero(q, invalid);
    if (working) {
        VentilationWorking &wk = *working;
        wk.kind = forced ? kVentilationKinds[1] : kVentilationKinds[0];
        wk.forced = forced;
        wk.supply = {supplyT, supplyH, 0.0, ho};
        wk.room = {roomT, roomH, rho, hi};
        wk.enthalpyDifference = ho - hi;
        wk.volume = volume;
        wk.rate = static_cast<double>(r.VentRate);
        wk.flowByRate = byRate;
        wk.gainByRate = q1;
        wk.people = static_cast<double>(r.People);
        wk.ratePerPerson = static_cast<double>(r.SanNormRate);
        wk.flowByPeople = byPeople;
        wk.gainByPeople = q2;
        wk.minimumRateOn = minimumOn;
        wk.byPeople = perPerson;
        wk.flow = perPerson ? byPeople : byRate;
        wk.raw = raw;
        wk.gain = q;
        wk.supply.moisture = MoistureContent(supplyT, supplyH);
        wk.room.moisture = MoistureContent(roomT, roomH);
        splitAirGain(wk.split, wk.flow, rho, supplyT, wk.supply.moisture, roomT, wk.room.moisture, q);
    }
    return q;
}

double MaintenanceGains(const EngineInput &in, double base, double &ventInf, double &internal,
                        MaintenanceRows *rows, bool *invalid, MaintenanceWorking *working)
{
    const ProjectRecord &r = in.record;
    MaintenanceRows out;
    out.detailed = isDetailed(r);
    if (working) {
        working->detailed = out.detailed;
        working->lumpPercent = static_cast<double>(r.MiscGains);
        working->base = base;
    }

    if (!out.detailed) {
        const double lump = finiteOrZero(static_cast<double>(r.MiscGains) * base * 0.01, invalid);
        out.row[0] = lump;
        internal = lump;
        if (rows)
            *rows = out;
        if (working)
            working->lump = lump;  // Recalculate splits it as its base
        return lump;
    }

    // Infiltration: outdoor design air whatever the ventilation air is.
    double qi = 0.0;
    const auto level = static_cast<std::size_t>(r.Cracks);
    if (r.Cracks > 0 && level < kLeakage.size()) {
        const Leakage &k = kLeakage[level];
        const double roomT = static_cast<double>(r.RoomTemp);
        const double roomH = static_cast<double>(r.RoomHum);
        const CityItem &city = in.caches.CityData;
        const double rho = AirDensity(roomT, roomH);
        const double ho = outdoorEnthalpy(city);
        const double hi = enthalpyOf(r.RoomTemp, r.RoomHum);
        const double wind = windTerm();
        const double difference = std::fabs(static_cast<double>(city.temperature) - roomT);
        const double n = difference * k.c + (wind * k.b + k.a);
        const double volume = room::volume(r);
        const double raw = airGain(volume * n, rho, ho, hi);
        qi = raw;
        if (qi < 0.0)
            qi = 0.0;
        qi = finiteOrZero(qi, invalid);
        if (working) {
            InfiltrationWorking &wk = working->infiltration;
            wk.level = kInfiltrationLevels[level];
            wk.a = k.a;
            wk.b = k.b;
            wk.c = k.c;
            wk.wind = wind;
            wk.temperatureDifference = difference;
            wk.airChanges = n;
            wk.volume = volume;
            wk.outdoor = {static_cast<double>(city.temperature), static_cast<double>(city.humidity), 0.0, ho};
            wk.room = {roomT, roomH, rho, hi};
            wk.enthalpyDifference = ho - hi;
            wk.raw = raw;
            wk.gain = qi;
            wk.outdoor.moisture = MoistureContent(wk.outdoor.temperature, wk.outdoor.humidity);
            wk.room.moisture = MoistureContent(roomT, roomH);
            splitAirGain(wk.split, volume * n, rho, wk.outdoor.temperature, wk.outdoor.moisture, roomT,
                         wk.room.moisture, qi);
        }
    } else if (working) {
        working->infiltration.level = listText(kInfiltrationLevels, r.Cracks);
    }

    const std::string_view activity = listText(kActivities, r.Activity);
    const double perPerson = heatPerPerson(activity, r.RoomTemp);
    const double qpRaw = static_cast<double>(r.People) * perPerson;
    double qp = qpRaw;
    if (qp < 0.0)
        qp = 0.0;
    const double qe = static_cast<double>(r.Electric);
    const double qm = static_cast<double>(r.Nonelectric) / kJoulesPerHour;

    out.row[1] = qi;
    out.row[2] = qp;
    out.row[3] = qe;
    out.row[4] = qm;
    ventInf += qi;
    internal = qp + qe + qm;
    if (rows)
        *rows = out;
    if (working) {
        PeopleWorking &p = working->people;
        p = PeopleWorking{};
        p.count = static_cast<double>(r.People);
        p.activity = activity;
        p.roomTemperature = static_cast<double>(r.RoomTemp);
        p.perPerson = perPerson;
        p.raw = qpRaw;
        p.gain = qp;
        p.sensibleFraction = occupantSensibleFraction(activity, r.RoomTemp);
        p.warmRoom = isWarmRoom(r.RoomTemp);
        const double sensible = qp * p.sensibleFraction;
        p.split = {sensible, qp - sensible};
        working->appliances = qe;
        working->miscKilojoules = static_cast<double>(r.Nonelectric);
        working->misc = qm;
    }
    return qp + qi + qe + qm;
}

} // namespace kelvane
