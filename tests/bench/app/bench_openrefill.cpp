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
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <fstream>

using namespace kelvane;

namespace {

// The engine's busy project with names the world database holds, so every
// selection finds its record.
ProjectRecord busyProjectRecord(int variant)
{
    ProjectRecord r = test::busyProject().record;
    // Two files that differ in every kind of control, opened in turn, so
    // that no round finds the controls already showing its values.
    if (variant == 1) {
        r.WallHeight += 300;
        r.WallOrient = 6;
        r.RoomConstr = 0;
        for (int a = kFirstAperture; a <= kLastAperture; ++a) {
            r.ApertHeight[a] += 100;
            r.ExtShade[a] = static_cast<int16_t>((r.ExtShade[a] + 1) % 8);
        }
        r.People += 3;
    }
    const char *insulation[] = {"Glass wool batt 100", "Glass wool batt 150", "Glass wool board HD"};
    for (int e = 0; e < kSurfaceCount; ++e)
        r.IsolName[e].assign(insulation[(e + variant) % 3]);
    const char *fenestration[] = {"Sgl clear, Al", "Sgl clear, Wd/Vnl", "Sgl tinted, Al"};
    for (int a = kFirstAperture; a <= kLastAperture; ++a)
        r.FenName[a].assign(fenestration[(a + variant) % 3]);
    r.CityName.assign(variant == 0 ? "Aarhus, Denmark" : "Abadan, Iran");
    r.CustomerInfo.assign("Customer");
    r.ProjectInfo.assign("Office on the third floor");
    return r;
}

// `shown`: the window is on screen, and each round ends when the changed
// controls are painted, as the user sees it.
void openRefillReport(benchmark::State &state, UnitSystem units, bool shown)
{
    bench::BenchSettings settings;
    bench::SilentPrompts prompts;
    QTemporaryDir dir;
    std::string files[2];
    for (int v = 0; v < 2; ++v) {
        files[v] = (dir.path() + QStringLiteral("/busy%1.rcf").arg(v)).toStdString();
        if (!saveProjectFile(files[v], busyProjectRecord(v))) {
            state.SkipWithError("cannot write the project files");
            return;
        }
    }
    const QString appPath = programFolder(QCoreApplication::applicationDirPath());
    Program program({appPath, appPath + QStringLiteral("kelvane.mdb"), units}, prompts);
    ProjectDocument &document = program.window().document();
    if (shown)
        bench::showAndWait(program.window());
    int round = 0;
    for (auto _ : state) {
        document.setCurrentFileName(QString::fromStdString(files[round++ % 2]));
        document.LoadOrResetProject();
        program.window().RefillControls();
        if (shown)
            QCoreApplication::processEvents();
    }
    // Once more with the first file: it must open cleanly, and the lists
    // must follow it.
    document.setCurrentFileName(QString::fromStdString(files[0]));
    document.LoadOrResetProject();
    program.window().RefillControls();
    const std::string &file = files[0];
    const auto *aperture = program.window().findChild<QComboBox *>(QStringLiteral("cboFenName(1)"));
    if (program.session().currentFileName != file || program.session().docChanged || !aperture ||
        aperture->currentText() != QStringLiteral("Sgl clear, Wd/Vnl"))
        state.SkipWithError("the project did not open cleanly");
}

} // namespace

BENCHMARK_CAPTURE(openRefillReport, international, UnitSystem::International, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openRefillReport, american, UnitSystem::American, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openRefillReport, international_painted, UnitSystem::International, true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
