#pragma once

#include "model/caches.h"
#include "model/projectrecord.h"

namespace kelvane {

// What every gain function reads: the record and the caches of the
// chosen reference items. Nothing else: no globals, no settings.
struct EngineInput {
    const ProjectRecord &record;
    const ReferenceCaches &caches;
};

// Total aperture area, m², per place: 0 ceiling, 1..6 walls 1..6.
double PlaceApertureArea(const EngineInput &in, int place);

// Heat gain of enclosure slot e (0..6), W; its solar part goes to `solar`.
double EnclosureGain(const EngineInput &in, int e, double &solar);

// Heat gain of aperture a (1..8), W; its solar part goes to `solar`.
double ApertureGain(const EngineInput &in, int a, double &solar);

// Ventilation gain, W, never negative.
double VentilationGain(const EngineInput &in);

// The maintenance rows of the report; a row without a figure is empty.
struct MaintenanceRows {
    bool detailed = false;
    double row[5] = {0, 0, 0, 0, 0};  // 0 lump, 1 infiltration, 2 people, 3 appliances, 4 misc.
};

// Maintenance gains, W, on top of `base` (enclosures + apertures +
// ventilation). Detailed: adds infiltration to `ventInf`, sets `internal`
// to people + appliances + miscellaneous. Not detailed: `internal` is the
// lump. Returns the sum it adds to the total gain.
double MaintenanceGains(const EngineInput &in, double base, double &ventInf, double &internal,
                        MaintenanceRows *rows = nullptr);

} // namespace kelvane
