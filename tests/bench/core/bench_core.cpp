// The batch tool refills and re-saves whole folders of projects: the entry
// rules, the refill and the file codec must each stay far below 100 µs
// per project (10,000 projects a second).

#include "model/projectfile.h"
#include "units/entry.h"
#include "units/refill.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace kelvane;

namespace {

class Catalog : public ReferenceCatalog {
public:
    std::optional<IsolItem> insulation(std::string_view name) const override
    {
        if (name == "Mineral Wool")
            return IsolItem{"Mineral Wool", 50, 0.04};
        return std::nullopt;
    }
    std::optional<FenItem> fenestration(std::string_view name) const override
    {
        if (name == "Double Glazing")
            return FenItem{"Double Glazing", 2.8, 0.7};
        return std::nullopt;
    }
    std::optional<CityItem> city(std::string_view name) const override
    {
        if (name == "Zagreb")
            return CityItem{46, 33, 40};
        return std::nullopt;
    }
};

// A project that uses every part of the record.
ProjectRecord busyProject()
{
    ProjectRecord r = defaultProject();
    r.RoomLayout = kLShaped;
    r.WallLength = {0, 9000, 7000, 5000, 4000};
    r.WallHeight = 3100;
    for (int e = 0; e < kSurfaceCount; ++e)
        r.IsolName[e].assign(e % 2 ? "Mineral Wool" : "Cork Board");
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        r.FenName[a].assign("Double Glazing");
        r.ApertHeight[a] = 1200 + a;
        r.ApertWidth[a] = 900 + a;
    }
    r.CityName.assign("Zagreb");
    r.SanNormRate = 21;
    r.Nonelectric = 1000;
    r.CustomerInfo.assign("Customer");
    return r;
}

void refill(benchmark::State &state, UnitSystem units)
{
    const Catalog catalog;
    const ProjectRecord project = busyProject();
    Session session;
    session.units = units;
    for (auto _ : state) {
        session.record = project;
        const Status s = refillRecord(session, catalog);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(session.record);
    }
}

void BM_RefillInternational(benchmark::State &state) { refill(state, UnitSystem::International); }
void BM_RefillAmerican(benchmark::State &state) { refill(state, UnitSystem::American); }

void BM_StoredFromText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(storedFromText("79 in", Quantity::Length, UnitSystem::American));
}

void BM_TextOnLeave(benchmark::State &state)
{
    const ProjectRecord r = busyProject();
    const BoxSpec &wall3 = *findBox("txtLWallLength");
    for (auto _ : state)
        benchmark::DoNotOptimize(textOnLeave(wall3, 3, r, "7000 mm", UnitSystem::International));
}

void BM_EncodeProject(benchmark::State &state)
{
    const ProjectRecord r = busyProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeProject(r));
}

void BM_DecodeProject(benchmark::State &state)
{
    const std::string bytes = encodeProject(busyProject());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeProject(bytes));
}

} // namespace

BENCHMARK(BM_RefillInternational);
BENCHMARK(BM_RefillAmerican);
BENCHMARK(BM_StoredFromText);
BENCHMARK(BM_TextOnLeave);
BENCHMARK(BM_EncodeProject);
BENCHMARK(BM_DecodeProject);
BENCHMARK_MAIN();
