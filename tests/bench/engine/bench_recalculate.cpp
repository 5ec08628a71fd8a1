// Recalculate runs on every activation of the Report screen, before every
// print and at the end of every refill; it must stay far below anything a
// user could notice. Target: 5 µs per call in a release build.

#include "engine/loadsummary.h"
#include "tests/engine/busyproject.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;

void recalculateBusyProject(benchmark::State &state, UnitSystem units, const char *separator)
{
    const auto busy = test::busyProject();
    for (auto _ : state) {
        LoadSummary s = Recalculate(busy.record, busy.caches, units, separator);
        benchmark::DoNotOptimize(s);
    }
}

void totalsFieldsOfBusyProject(benchmark::State &state)
{
    const auto busy = test::busyProject();
    const LoadSummary s = Recalculate(busy.record, busy.caches, UnitSystem::American);
    for (auto _ : state) {
        auto fields = totalsFields(s, UnitSystem::American, "Customer", "Project");
        benchmark::DoNotOptimize(fields);
    }
}

} // namespace

BENCHMARK_CAPTURE(recalculateBusyProject, american, UnitSystem::American, ".");
BENCHMARK_CAPTURE(recalculateBusyProject, international_comma, UnitSystem::International, ",");
BENCHMARK(totalsFieldsOfBusyProject);

BENCHMARK_MAIN();
