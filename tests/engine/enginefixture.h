#pragma once

// The room most engine examples start from: 2000 × 2000 × 2000 mm,
// rectangular, wall 1 facing north, "Average" construction, every wall
// and the ceiling "External (medium)" without insulation, the floor
// "Internal" at the room's temperature, room 25 °C and 50 %, the default
// northern climate (45°, 35 °C, 50 %), no apertures, nothing inside.

#include "engine/gains.h"
#include "model/caches.h"
#include "model/projectrecord.h"

#include <QMetaType>

namespace kelvane::test {

struct Room {
    ProjectRecord record = defaultProject();
    ReferenceCaches caches;

    Room()
    {
        record.RoomConstr = 1;
        record.WallLength = {0, 2000, 2000, 2000, 2000};
        for (int e = 0; e <= kCeiling; ++e)
            record.IntPos[e] = 2;
        record.MiscDet = 1;
        caches.CityData = {45, 35, 50};
    }

    EngineInput input() const { return {record, caches}; }

    // Puts a product into aperture a.
    void glaze(int a, int16_t place, int32_t height, int32_t width, int32_t number, double u, double shgc)
    {
        record.FenName[a].assign("Glazing");
        record.InstPlace[a] = place;
        record.ApertHeight[a] = height;
        record.ApertWidth[a] = width;
        record.FenNumber[a] = number;
        caches.FenData[a] = {"Glazing", u, shgc};
    }

    void insulate(int e, int32_t thickness, double htk, int32_t layers)
    {
        record.IsolName[e].assign("Board");
        record.IsolCount[e] = layers;
        caches.IsolData[e] = {"Board", thickness, htk};
    }

    // Makes the room L-shaped: walls 3 and 4 shorter than 1 and 2.
    void lShape(int32_t l1, int32_t l2, int32_t l3, int32_t l4)
    {
        record.RoomLayout = 1;
        record.WallLength = {0, l1, l2, l3, l4};
    }
};

// A change to the room that one row of a test table makes.
using Change = void (*)(Room &);

} // namespace kelvane::test

Q_DECLARE_METATYPE(kelvane::test::Change)
