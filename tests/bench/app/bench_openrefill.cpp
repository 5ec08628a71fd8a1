// Open + refill + report of a busy project: loading the file, rewriting
// all four screens from it (which selects every product and the city in
// the reference lists and fills the caches) and recalculating the report.
// The target is under 10 ms.

#include "app/mainwindow.h"
#include "app/program.h"
#include "app/projectdocument.h"
#include "benchsupport.h"
#include "engine/busyproject.h"
#include "model/projectfile.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>

using namespace kelvane;

namespace {

// The engine's busy project with names the world database holds, so every
// selection finds its record.
ProjectRecord busyProjectRecord()
{
    ProjectRecord r = test::busyProject().record;
    const char *insulation[] = {"Glass wool batt 100", "Glass wool batt 150", "Glass wool board HD"};
    for (int e = 0; e < kSurfaceCount; ++e)
        r.IsolName[e].assign(insulation[e % 3]);
    const char *fenestration[] = {"Sgl clear, Al", "Sgl clear, Wd/Vnl", "Sgl tinted, Al"};
    for (int a = kFirstAperture; a <= kLastAperture; ++a)
        r.FenName[a].assign(fenestration[a % 3]);
    r.CityName.assign("Aarhus, Denmark");
    r.CustomerInfo.assign("Customer");
    r.ProjectInfo.assign("Office on the third floor");
    return r;
}

void openRefillReport(benchmark::State &state, UnitSystem units)
{
    bench::BenchSettings settings;
    bench::SilentPrompts prompts;
    QTemporaryDir dir;
    const std::string file = (dir.path() + QStringLiteral("/busy.rcf")).toStdString();
    if (!saveProjectFile(file, busyProjectRecord())) {
        state.SkipWithError("cannot write the project file");
        return;
    }
    const QString appPath = programFolder(QCoreApplication::applicationDirPath());
    Program program({appPath, appPath + QStringLiteral("kelvane.mdb"), units}, prompts);
    ProjectDocument &document = program.window().document();
    for (auto _ : state) {
        document.setCurrentFileName(QString::fromStdString(file));
        document.LoadOrResetProject();
        program.window().RefillControls();
    }
    if (program.session().currentFileName != file || program.session().docChanged)
        state.SkipWithError("the project did not open cleanly");
}

} // namespace

BENCHMARK_CAPTURE(openRefillReport, international, UnitSystem::International)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openRefillReport, american, UnitSystem::American)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
