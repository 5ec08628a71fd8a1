// Reports per second over 10,000 project files: in-process through the
// tool's own run (file, refill, Recalculate, texts, output), and one run
// of the real kelvane-calc over the same files, timed from outside.

#include "model/projectfile.h"
#include "tools/kelvane-calc/calcrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <ostream>
#include <streambuf>

using namespace kelvane;

namespace {

constexpr int kProjects = 10000;

// Output that goes nowhere, as fast as a stream can be.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

// Rooms of every kind, each a little different: both layouts, every
// orientation, named and unnamed products, cities of both hemispheres,
// detailed and lump maintenance gains.
ProjectRecord room(int i)
{
    static constexpr std::array<const char *, 4> insulation = {"Rock wool batt 100", "XPS board 100", "EPS type I 50",
                                                              "(none)"};
    static constexpr std::array<const char *, 4> glazing = {"Dbl low-e, Wd/Vnl", "Sgl clear, Al",
                                                           "Tpl low-e Ar, Wd/Vnl", "(none)"};
    static constexpr std::array<const char *, 4> cities = {"Athens, Greece", "Sydney, Australia", "Oslo, Norway",
                                                          "(default parameters)"};
    ProjectRecord r = defaultProject();
    r.RoomConstr = static_cast<int16_t>(i % 3);
    r.RoomLayout = static_cast<int16_t>(i % 2);
    r.WallOrient = static_cast<int16_t>(i % 8);
    r.WallHeight = 2500 + (i % 10) * 100;
    r.WallLength = {0, 5000 + (i % 50) * 100, 4000 + (i % 30) * 100, 3000, 2000};
    for (int e = 0; e < kSurfaceCount; ++e) {
        r.IsolName[e].assign(insulation[static_cast<std::size_t>((i + e) % 4)]);
        r.IntPos[e] = static_cast<int16_t>((i + e) % (e == kFloor ? 3 : e == kCeiling ? 5 : 4));
        r.IsolCount[e] = 1 + (i + e) % 3;
    }
    for (int a = 1; a <= 8; ++a) {
        r.FenName[a].assign(glazing[static_cast<std::size_t>((i + a) % 4)]);
        r.InstPlace[a] = static_cast<int16_t>((i + a) % 7);
        r.ApertHeight[a] = 1000 + (i % 7) * 100;
        r.ApertWidth[a] = 800 + (a % 5) * 150;
        r.ExtShade[a] = static_cast<int16_t>((i + a) % 8);
        r.IntShade[a] = static_cast<int16_t>((i + a) % 5);
        r.ShadePercent[a] = (i * a) % 100;
    }
    r.CityName.assign(cities[static_cast<std::size_t>(i % 4)]);
    r.Utopia = static_cast<int16_t>(i % 4 == 1 ? 1 : 0);
    r.VentRate = i % 4;
    r.SanNorm = static_cast<int16_t>(i % 2);
    r.Cracks = static_cast<int16_t>(i % 4);
    r.People = i % 12;
    r.Activity = static_cast<int16_t>(i % 3);
    r.Electric = (i % 20) * 100;
    r.Nonelectric = (i % 9) * 250;
    r.MiscDet = static_cast<int16_t>(i % 3 == 0 ? 0 : 1);
    r.MiscGains = i % 25;
    r.Safety = i % 15;
    r.CustomerInfo.assign("Customer " + std::to_string(i));
    return r;
}

// The 10,000 files and a private copy of the reference database, made once.
struct Projects {
    Projects()
    {
        QFile::copy(QStringLiteral(KELVANE_PROGRAM_DIR "/kelvane.mdb"), database());
        for (int i = 0; i < kProjects; ++i) {
            const std::string path = dir.filePath(QStringLiteral("room%1.rcf").arg(i, 5, 10, QLatin1Char('0'))).toStdString();
            if (!saveProjectFile(path, room(i)))
                qFatal("cannot write %s", path.c_str());
            files.push_back(path);
        }
    }
    QString database() const { return dir.filePath(QStringLiteral("kelvane.mdb")); }

    QTemporaryDir dir;
    std::vector<std::string> files;
};

const Projects &projects()
{
    static const Projects p;
    return p;
}

void reportsInProcess(benchmark::State &state, calc::OutputFormat format)
{
    const Projects &p = projects();
    calc::CalcOptions options;
    options.databaseFile = p.database().toStdString();
    options.units = UnitSystem::International;
    options.format = format;
    options.projectFiles = p.files;
    NullBuffer nowhere;
    std::ostream out(&nowhere);
    std::ostream err(&nowhere);
    for (auto _ : state) {
        if (calc::runCalc(options, QString(), out, err) != calc::kExitOk)
            state.SkipWithError("the run failed");
    }
    state.SetItemsProcessed(state.iterations() * kProjects);
}
BENCHMARK_CAPTURE(reportsInProcess, json, calc::OutputFormat::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reportsInProcess, text, calc::OutputFormat::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reportsInProcess, csv, calc::OutputFormat::Csv)->Unit(benchmark::kMillisecond);

// The real program, started, reading every file and writing JSON to
// /dev/null: what a user waits for.
void realToolOverTenThousandFiles(benchmark::State &state)
{
    const Projects &p = projects();
    QStringList args = {QStringLiteral("--db"), p.database(), QStringLiteral("--units=si"), QStringLiteral("--format=json")};
    for (const std::string &f : p.files)
        args << QString::fromStdString(f);
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        tool.start(QStringLiteral(KELVANE_CALC), args);
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0)
            state.SkipWithError("kelvane-calc failed");
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kProjects);
}
BENCHMARK(realToolOverTenThousandFiles)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
