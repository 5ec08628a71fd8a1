// Start-up to the main window on screen, against a bare Qt window of the
// same size in widgets. Both run in one process after QApplication exists,
// so loading the libraries and starting Qt count for neither; what differs
// is what the program does itself: reading the settings, opening the
// reference database and filling its lists, building the four screens,
// refilling them twice and calculating.
//
// Run offscreen (QT_QPA_PLATFORM=offscreen) and under a display
// (xvfb-run); the target is the program at most 1.5 times the bare window.
//
// The same again as separate processes, measured from outside: from
// launching the process to its main window on screen, so loading the
// libraries and plugins and starting Qt count too. The program's process
// is this one started again in its role (the program's own start:
// command line, hand-over check, settings, the user's databases, the main
// window); the bare window's is bare-qt-window, which links Qt Widgets
// alone. Each ends the moment its window is on screen. Target: the
// program at most 1.25 times the bare window. Both ratios are printed
// after the table.

#include "app/mainwindow.h"
#include "app/program.h"
#include "barewindow.h"
#include "benchsupport.h"
#include "shared/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace kelvane;

namespace {

int g_widgetCount = 0;

void startProgram(bench::SilentPrompts &prompts)
{
    const StartupResult start = StartUp(QCoreApplication::applicationDirPath(), prompts,
                                        [] { return Result<ChoiceOutcome>(ChoiceOutcome::Ended); });
    Program program(start.values, prompts);
    bench::showAndWait(program.window());
    g_widgetCount = static_cast<int>(program.window().findChildren<QWidget *>().size());
}

void programMainWindow(benchmark::State &state)
{
    bench::BenchSettings settings;
    bench::SilentPrompts prompts;
    for (auto _ : state) {
        const StartupResult start = StartUp(QCoreApplication::applicationDirPath(), prompts,
                                            [] { return Result<ChoiceOutcome>(ChoiceOutcome::Ended); });
        auto program = std::make_unique<Program>(start.values, prompts);
        bench::showAndWait(program->window());
        state.PauseTiming();
        program.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["widgets"] = g_widgetCount;
}

void bareQtWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = bench::bareWindow(g_widgetCount);
        bench::showAndWait(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["widgets"] = g_widgetCount;
}

// The roles of a started process.
constexpr const char *kProgramRole = "--as-program";

int runAsProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane"));
    RunOptions options;
    options.shown = [] { std::_Exit(0); };
    return runKelvane({}, options);
}

// Settings and a runtime folder of the started processes' own, so a
// program running on this desktop neither takes their start over nor
// sees its settings changed.
class ProcessEnvironment {
public:
    ProcessEnvironment()
    {
        QDir(m_config.path()).mkpath(QStringLiteral("Kelvane"));
        QFile ini(m_config.path() + QStringLiteral("/Kelvane/Kelvane 2.0e.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Startup]\nDatabasefile=kelvane.mdb\nUnits=0\n");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
    }
    const QProcessEnvironment &environment() const { return m_env; }

private:
    QTemporaryDir m_config, m_runtime, m_data;
    QProcessEnvironment m_env;
};

void startedProcess(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    ProcessEnvironment env;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env.environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the started process failed");
            return;
        }
    }
    state.counters["widgets"] = g_widgetCount;
}

void programProcess(benchmark::State &state)
{
    startedProcess(state, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kProgramRole)});
}

void bareWindowProcess(benchmark::State &state)
{
    startedProcess(state, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bare-qt-window")),
                   {QString::number(g_widgetCount)});
}

// Prints, after the table, each pair's ratio (program / bare window)
// against its target, from the medians when the runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !m_medians.contains(name))
                m_times[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = run.GetAdjustedRealTime();
                m_medians.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ratio("in process", "programMainWindow", "bareQtWindow", 1.5);
        ratio("as processes", "programProcess", "bareWindowProcess", 1.25);
        ConsoleReporter::Finalize();
    }

private:
    void ratio(const char *what, const std::string &program, const std::string &bare, double target)
    {
        if (!m_times.contains(program) || !m_times.contains(bare) || m_times[bare] <= 0)
            return;
        const double r = m_times[program] / m_times[bare];
        GetOutputStream() << "start-up " << what << ": program / bare window = " << r << " (target at most "
                          << target << (r <= target ? ", met" : ", NOT met") << ")\n";
    }

    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

} // namespace

BENCHMARK(programMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(bareQtWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(programProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(bareWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kProgramRole) == 0)
        return runAsProgram(argc, argv);

    QApplication app(argc, argv);
    {
        // One start first: counts the widgets the bare window must match,
        // and warms the caches both runs share.
        bench::BenchSettings settings;
        bench::SilentPrompts prompts;
        startProgram(prompts);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
