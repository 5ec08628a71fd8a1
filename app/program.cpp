#include "app/program.h"

#include "app/commandline.h"
#include "app/databasechoicedialog.h"
#include "app/help/helpwindow.h"
#include "app/mainwindow.h"
#include "app/projectdocument.h"
#include "app/qtprompts.h"
#include "app/singleinstance.h"
#include "app/usercopies.h"
#include "refdb/editors/referenceeditors.h"
#include "report/document/papersize.h"
#include "report/driverssection.h"
#include "report/printtable.h"
#include "report/reportprinting.h"
#include "report/reportscreen.h"
#include "report/reportdetails.h"
#include "report/splitsection.h"
#include "screens/controlhandling.h"
#include "screens/enclosuresscreen.h"
#include "screens/fenestrationscreen.h"
#include "screens/regimescreen.h"
#include "shared/settings.h"
#include "shared/widgets/busypointer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QWindow>

namespace kelvane {

Program::Program(const StartupValues &start, UserPrompts &prompts)
    : m_context{m_session, prompts, start.appPath, start.databaseFile, start.dataPath},
      m_window(std::make_unique<MainWindow>(m_context)), m_perUserData(start.perUserData)
{
    MainWindow &w = *m_window;
    m_context.products = [this] { return productCandidates(m_isol, m_fen); };
    auto *enclosures = new EnclosuresScreen(m_context, m_isol, w.screenPlace(0));
    auto *fenestration = new FenestrationScreen(m_context, m_fen, w.screenPlace(1));
    auto *regime = new RegimeScreen(m_context, m_city, w.screenPlace(2));
    auto *report = new ReportScreen(m_context, w.navigator(), w.screenPlace(3));
    m_printing = std::make_unique<ReportPrinting>(*report, prompts, m_window.get());
    // What drives the load follows every edit, and applies its measures
    // as the program sets controls.
    report->drivers().setControlSetters({&setControlText, &setControlPosition});
    for (Screen *input : std::initializer_list<Screen *>{enclosures, fenestration, regime})
        QObject::connect(input, &Screen::recordEdited, &report->drivers(), &DriversSection::scheduleUpdate);
    m_printing->setCalculationSheet(true);

    ReportCommands commands;
    commands.recalculate = [report] { report->recalculate(); };
    commands.print = [this] { m_printing->print(); };
    commands.printSetupAndPreview = [this] { m_printing->printSetupAndPreview(); };
    commands.exportPdf = [this] { m_printing->exportPdfAs(); };
    // The paper chosen in the printer setup dialog holds for later sessions.
    if (const auto stored = ReadSetting(QString::fromLatin1(kPrintingSection), QString::fromLatin1(kPaperKey)); stored)
        m_printing->setChosenPaper(paperFromKey(stored.value()));
    m_printing->setPaperChosenHook([](const std::optional<QPageSize> &paper) {
        (void)WriteSetting(QString::fromLatin1(kPrintingSection), QString::fromLatin1(kPaperKey),
                           paper ? paperKey(*paper) : QString());
    });
    m_window->setHelpCloser(&HelpWindow::closeAll);
    m_editors = std::make_unique<ReferenceEditors>(m_context, ReferenceEditors::Lists{m_isol, m_fen, m_city},
                                                   [this] { m_window->RefillControls(); }, m_window.get());
    m_window->setEditorHook([this](ReferenceTable table) { m_editors->open(table); });
    m_window->setDatabaseHook([this] { chooseDatabaseAgain(); });
    m_window->setReferenceCatalog(&m_catalog);
    m_window->load({enclosures, fenestration, regime, report}, std::move(commands), start.units);
    // A job's rooms without a supply air temperature of their own follow the Report screen's.
    SplitSection &split = report->details().split();
    m_window->setSupplyTemperature(split.supplyTemperature());
    QObject::connect(&split, &SplitSection::supplyTemperatureChanged, m_window.get(),
                     [this](double celsius) { m_window->setSupplyTemperature(celsius); });
}

Program::~Program() = default;

ProgramFolders Program::folders() const
{
    return ProgramFolders{m_context.appPath, m_context.dataFolder(), m_perUserData};
}

void Program::chooseDatabaseAgain()
{
    const QString current = QFileInfo(m_context.databaseFile).fileName();
    const auto chosen = DatabaseChoiceDialog::chooseAgain(m_context.prompts, current, m_window.get());
    if (!chosen) {
        m_context.prompts.warning(QString::fromStdString(chosen.error().text));
        return;
    }
    if (!chosen.value())
        return;
    const QString name = *chosen.value();
    prepareUserCopy(folders(), name, referenceTables(), m_context.prompts);
    m_context.databaseFile = folders().dataFile(name);
    for (ReferenceList *list : {&m_isol, &m_fen, &m_city}) {
        BusyPointer busy;
        const Status loaded = list->load(m_context.databaseFile);
        busy.restore();
        if (!loaded)
            m_context.prompts.warning(loadFailureText(m_context.databaseFile, list->table(), loaded.error()));
    }
    // The project itself has not changed: only what its names find.
    const bool changed = m_session.docChanged;
    m_window->RefillControls();
    m_session.docChanged = changed;
}

void prepareDatabases(const StartupValues &values, UserPrompts &prompts)
{
    const ProgramFolders folders{values.appPath, values.dataPath, values.perUserData};
    prepareUserCopy(folders, values.databaseName, referenceTables(), prompts);
    prepareUserCopy(folders, QString::fromLatin1(kPrintDatabaseFile), printTables(), prompts);
}

QString notRespondingText()
{
    return QStringLiteral("Kelvane is already running, but it does not respond.\n"
                          "Wait until it has finished what it is doing and try again, or end it first.");
}

std::optional<int> handOverToRunning(const std::string &endpoint, const QString &file, UserPrompts &prompts,
                                     int timeoutMs)
{
    switch (SingleInstance::handOver(endpoint, file, timeoutMs)) {
    case os::HandOverOutcome::Taken:
        return 0;
    case os::HandOverOutcome::Busy:
        // Starting a second program now would meet the first one's
        // databases in use.
        prompts.warning(notRespondingText());
        return 1;
    case os::HandOverOutcome::NoProgram:
    case os::HandOverOutcome::NotOurs:
        break;
    }
    return std::nullopt;
}

int runKelvane(const QStringList &arguments, const RunOptions &options)
{
    const CommandLine line = parseCommandLine(arguments);
    if (line.action != CommandLine::Action::Run)
        return answerCommandLine(line);
    // The running program has another working folder.
    const QString file = line.file.isEmpty() ? QString() : QFileInfo(line.file).absoluteFilePath();

    QtPrompts prompts;
    // Only ever a channel of this user's own; without one the program
    // runs on its own and hands nothing over.
    const Result<std::string> endpoint = os::handOverEndpoint();
    SingleInstance instance(endpoint ? endpoint.value() : std::string());
    QStringList handedOver;  // before the main window is there to take them
    if (options.singleInstance && endpoint) {
        if (const std::optional<int> status = handOverToRunning(instance.endpoint(), file, prompts))
            return *status;
        if (instance.listen())
            QObject::connect(&instance, &SingleInstance::requested, &instance,
                             [&handedOver](const QString &f) { handedOver << f; });
    }

    const StartupResult start = StartUp(locateProgramFolders(QCoreApplication::applicationDirPath()), prompts,
                                        [&prompts] { return DatabaseChoiceDialog::choose(prompts); });
    if (start.outcome == StartupOutcome::Ended)
        return 0;
    if (start.outcome == StartupOutcome::Failed)
        return 1;

    const QString helpFolder = HelpWindow::folderIn(start.values.appPath);
    prompts.setHelpViewer([helpFolder](int context) {
        HelpWindow::showTopic(helpFolder, context, QApplication::activeWindow());
    });

    prepareDatabases(start.values, prompts);
    Program program(start.values, prompts);
    MainWindow &window = program.window();
    // With the keyboard: after the start-up dialogs no window of the
    // program has it, and a window manager that keeps new windows from
    // taking it would leave the user typing into nothing.
    window.bringToFront();
    if (options.shown) {
        // On screen: exposed, and painted once.
        QElapsedTimer waited;
        waited.start();
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        options.shown();
    }

    QObject::disconnect(&instance, &SingleInstance::requested, &instance, nullptr);
    QObject::connect(&instance, &SingleInstance::requested, &window, &MainWindow::openRequested);
    if (!file.isEmpty())
        window.openRequested(file);
    for (const QString &f : std::as_const(handedOver))
        window.openRequested(f);
    return QApplication::exec();
}

} // namespace kelvane
