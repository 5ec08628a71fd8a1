// The whole "what drives the load" analysis runs as the user types on the
// Report screen, so it must stay well inside a frame: target 5 ms per
// analysis of the busiest room (L-shaped, all eight apertures) in a
// release build, on one core.

#include "engine/loaddrivers.h"
#include "tests/engine/busyproject.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;

ProductCandidates databaseProducts()
{
    // About as many products as a shipped database holds.
    ProductCandidates p;
    for (int i = 0; i < 60; ++i)
        p.fenestrations.push_back({"Glazing " + std::to_string(i), 1.0 + 0.08 * i, 0.2 + 0.01 * (i % 50)});
    for (int i = 0; i < 40; ++i)
        p.insulations.push_back({"Board " + std::to_string(i), 20 + 10 * (i % 10), 0.03 + 0.005 * (i / 10)});
    return p;
}

void analyseBusyProject(benchmark::State &state, UnitSystem units)
{
    const auto busy = test::busyProject();
    const ProductCandidates products = databaseProducts();
    for (auto _ : state) {
        DriversAnalysis a = analyseDrivers(busy.record, busy.caches, units, products);
        benchmark::DoNotOptimize(a);
    }
}

} // namespace

BENCHMARK_CAPTURE(analyseBusyProject, international, UnitSystem::International)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(analyseBusyProject, american, UnitSystem::American)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
