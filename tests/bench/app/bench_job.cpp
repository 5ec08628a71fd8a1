// The Job window with a job of 200 rooms: opening the job file and showing
// its table (every room read, refilled and computed, every row and the
// block shown), and one room computed anew after its file was saved.
// Targets: 200 ms to open, 5 ms for one changed room.

#include "app/jobwindow.h"
#include "tests/bench/common/benchprompts.h"
#include "engine/busyproject.h"
#include "model/projectfile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

constexpr int kRooms = 200;

// A folder with 200 copies of the busy project and a job of them all.
struct JobFolder {
    JobFolder()
    {
        Job job;
        job.title = QStringLiteral("Hotel");
        for (int i = 0; i < kRooms; ++i) {
            const QString file = dir.filePath(QStringLiteral("room%1.rcf").arg(i, 3, 10, QLatin1Char('0')));
            if (!saveProjectFile(file.toStdString(), test::busyProject().record).ok())
                qFatal("cannot write %s", qPrintable(file));
            job.rooms.append({file, QStringLiteral("Room %1").arg(i), 1 + i % 6, RoomType::Unspecified, {}});
        }
        jobFile = dir.filePath(QStringLiteral("hotel.rcj"));
        if (!saveJobFile(jobFile, job).ok())
            qFatal("cannot write the job");
    }

    QTemporaryDir dir;
    QString jobFile;
};

void openJob(benchmark::State &state)
{
    JobFolder folder;
    bench::SilentPrompts prompts;
    JobWindow window(prompts, nullptr, UnitSystem::International, {});
    window.show();
    for (auto _ : state) {
        window.openJob(folder.jobFile);
        QApplication::processEvents();
    }
    if (window.job().rooms.size() != kRooms)
        state.SkipWithError("the job did not open");
}

void oneRoomSaved(benchmark::State &state)
{
    JobFolder folder;
    bench::SilentPrompts prompts;
    JobWindow window(prompts, nullptr, UnitSystem::International, {});
    window.show();
    window.openJob(folder.jobFile);
    const QString room = window.job().rooms.at(kRooms / 2).file;
    for (auto _ : state)
        window.projectSaved(room);
}

} // namespace

BENCHMARK(openJob)->Unit(benchmark::kMillisecond);
BENCHMARK(oneRoomSaved)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
