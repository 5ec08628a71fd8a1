#include "engine/finite.h"
#include "engine/gains.h"
#include "engine/psychro.h"
#include "engine/room.h"

#include <array>

namespace kelvane {
namespace {

// Shading factors by list position, parallel to kExteriorShadings and
// kInteriorShadings: the same text stands for different factors on the
// two lists. Position 1 outside ("Opaque Shade") depends on the shaded
// percentage. A position outside its list shades nothing, which errs on
// the side of the larger load.
constexpr std::array<double, 8> kExteriorFactors = {1.0, 0.0, 0.15, 0.2, 0.1, 0.15, 0.15, 0.2};
constexpr std::array<double, 5> kInteriorFactors = {1.0, 0.6, 0.7, 0.4, 0.8};
static_assert(kExteriorFactors.size() == kExteriorShadings.size());
static_assert(kInteriorFactors.size() == kInteriorShadings.size());
constexpr int kOpaqueShade = 1;

double exteriorFactor(const ProjectRecord &r, std::size_t a)
{
    const int pos = r.ExtShade[a];
    if (pos == kOpaqueShade)
        return 1.0 - static_cast<double>(r.ShadePercent[a]) * 0.01;
    if (pos < 0 || static_cast<std::size_t>(pos) >= kExteriorFactors.size())
        return 1.0;
    return kExteriorFactors[static_cast<std::size_t>(pos)];
}

double interiorFactor(const ProjectRecord &r, std::size_t a)
{
    const int pos = r.IntShade[a];
    if (pos < 0 || static_cast<std::size_t>(pos) >= kInteriorFactors.size())
        return 1.0;
    return kInteriorFactors[static_cast<std::size_t>(pos)];
}

} // namespace

double ApertureGain(const EngineInput &in, int a, double &solar, bool *invalid)
{
    solar = 0.0;
    if (a < kFirstAperture || a > kLastAperture)
        return 0.0;
    const auto i = static_cast<std::size_t>(a);
    const ProjectRecord &r = in.record;
    const FenItem &fen = in.caches.FenData[i];
    if (fen.entry == kNoneEntry)
        return 0.0;

    // An aperture in a wall the room does not have, or in no known
    // place, lets nothing through.
    const room::Installation at = room::installation(r.InstPlace[i]);
    if (!at.valid())
        return 0.0;
    if ((at.place == 5 || at.place == 6) && !room::isLShaped(r))
        return 0.0;

    const auto slot = static_cast<std::size_t>(at.slot);
    const bool internal = room::adjacencyType(r, at.slot) == room::kInternal;
    const double ta = internal ? static_cast<double>(r.IntTemp[slot])
                               : static_cast<double>(in.caches.CityData.temperature);
    const double area = room::metres(r.ApertHeight[i]) * room::metres(r.ApertWidth[i])
                        * static_cast<double>(r.FenNumber[i]);

    double qt = area * fen.u * (ta - static_cast<double>(r.RoomTemp));
    if (qt < 0.0)
        qt = 0.0;

    // Any exterior neighbour lets the full intensity through; its colour
    // matters to the opaque wall only.
    double intensity = 0.0;
    if (!internal) {
        const double latitude = static_cast<double>(in.caches.CityData.latitude);
        intensity = at.place == 0 ? SolarIntensity(kZenith, latitude)
                                  : SolarIntensity(room::wallOrientation(r, at.place), latitude);
    }
    const double p = static_cast<double>(r.SolarPercent[slot]) * 0.01;
    double qs = p * intensity * area * fen.shgc * exteriorFactor(r, i) * interiorFactor(r, i);
    if (qs < 0.0)
        qs = 0.0;

    return finiteSum(qt, qs, solar, invalid);
}

} // namespace kelvane
