#include "model/projectrecord.h"

#include "model/lists.h"

namespace kelvane {

ProjectRecord defaultProject()
{
    ProjectRecord r;
    r.RoomConstr = 0;
    r.RoomLayout = 0;
    r.WallOrient = 0;
    r.WallHeight = 2000;
    r.WallLength = {0, 2000, 2000, 1000, 1000};
    for (int e = 0; e < kSurfaceCount; ++e) {
        r.IsolName[e].assign(kNoneEntry);
        r.IsolCount[e] = 1;
        r.IntPos[e] = 0;
        r.IntTemp[e] = 25;
    }
    for (int e = 0; e <= kCeiling; ++e)
        r.SolarPercent[e] = 100;
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        r.FenName[a].assign(kNoneEntry);
        r.InstPlace[a] = 0;
        r.ApertHeight[a] = 25;
        r.ApertWidth[a] = 25;
        r.FenNumber[a] = 1;
        r.ExtShade[a] = 0;
        r.ShadePercent[a] = 1;
        r.IntShade[a] = 0;
    }
    r.RoomTemp = 25;
    r.RoomHum = 50;
    r.VentRate = 0;
    r.SanNorm = 0;
    r.RoomAmb = 0;
    r.VentTemp = 25;
    r.VentHum = 50;
    r.GroundTemp = 25;
    r.CityName.assign(kDefaultParametersEntry);
    r.Utopia = 0;
    r.Cracks = 0;
    r.People = 0;
    r.Activity = 0;
    r.SanNormRate = 20;
    r.Electric = 0;
    r.Nonelectric = 0;
    r.MiscGains = 0;
    r.MiscDet = 1;
    r.Safety = 0;
    r.CustomerInfo.assign("");
    r.ProjectInfo.assign("");
    return r;
}

} // namespace kelvane
