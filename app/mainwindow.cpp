#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/controlrefill.h"
#include "app/filecommands.h"
#include "app/jobprinting.h"
#include "app/jobwindow.h"
#include "shared/icons/icons.h"
#include "app/livetotal.h"
#include "app/mdinavigator.h"
#include "app/projectdocument.h"
#include "app/recentfiles.h"
#include "shared/appcontext.h"
#include "shared/settings.h"
#include "shared/userprompts.h"
#include "shared/widgets/screen.h"
#include "shared/widgets/windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvane {
namespace {

// A job file, by its name: opened in the Job window, not the screens.
bool isJobFile(const QString &file)
{
    return QFileInfo(file).suffix().compare(QLatin1String(kJobFileSuffix), Qt::CaseInsensitive) == 0;
}

constexpr int kContentsHelpContext = 100;
const char *const kHelpContextProperty = "helpContext";

// The toolbar's buttons, in order; the first four have images.
constexpr const char *kToolbarKeys[] = {"New",        "Open",         "Save",   "Print",
                                        "Enclosures", "Fenestration", "Regime", "Report"};

struct ScreenName {
    const char *key;      // the toolbar key and the screen's caption
    QLatin1String form;   // the form name the navigator knows it by
};
constexpr ScreenName kScreenNames[] = {
    {"Enclosures", kEnclosuresForm}, {"Fenestration", kFenestrationForm}, {"Regime", kRegimeForm}, {"Report", kReportForm}};

// The desktop's keys for a standard command. A desktop that names none
// (plain X11 has no Save As or Quit) gets the keys most desktops use.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) {
        switch (key) {
        case QKeySequence::SaveAs:
            keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
            break;
        case QKeySequence::Quit:
            keys << QKeySequence(Qt::CTRL | Qt::Key_Q);
            break;
        default:
            keys << QKeySequence(key);
            break;
        }
    }
    return keys;
}

// What a screen needs to show its controls without scrolling: screens
// scroll their own page, so their size hint alone says little.
QSize wholeScreenSize(const QWidget &screen)
{
    QSize size = screen.sizeHint();
    const auto insidePage = [&screen](const QWidget *w) {
        for (w = w->parentWidget(); w && w != &screen; w = w->parentWidget()) {
            if (qobject_cast<const QScrollArea *>(w))
                return true;
        }
        return false;
    };
    for (const QScrollArea *scroll : screen.findChildren<QScrollArea *>()) {
        // Areas within the page, and a folded panel's, scroll on their own.
        if (insidePage(scroll) || !scroll->isVisibleTo(&screen))
            continue;
        if (const QWidget *page = scroll->widget()) {
            const int frame = 2 * scroll->frameWidth();
            size = size.expandedTo(page->sizeHint() + QSize(frame, frame));
        }
    }
    return size;
}

} // namespace

// Sees every drag and drop of the application before its target does and
// hands those over the main window to it.
class DropFilter : public QObject {
public:
    DropFilter(QWidget &window, std::function<bool(QEvent *)> handle, QObject *parent)
        : QObject(parent), m_window(window), m_handle(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == &m_window)
                return m_handle(event);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget &m_window;
    std::function<bool(QEvent *)> m_handle;
};

MainWindow::MainWindow(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_context(context),
      m_document(std::make_unique<ProjectDocument>(context.session, context.prompts)),
      m_recent(std::make_unique<RecentFiles>())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(programIcon());
    setContextMenuPolicy(Qt::NoContextMenu);  // the toolbar cannot be hidden

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A strip under the toolbar that shows nothing: it only takes the
    // focus for CommitActiveField.
    m_picToolBar = new QWidget(central);
    m_picToolBar->setObjectName(QStringLiteral("picToolBar"));
    m_picToolBar->setFocusPolicy(Qt::NoFocus);
    m_picToolBar->setFixedHeight(std::max(1, twipsToPixels(*this, 50)));
    m_picToolBar->installEventFilter(this);
    layout->addWidget(m_picToolBar);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // Every screen is maximised once and stays so. Without this, bringing
    // a screen forward would also restore the one behind it to a normal
    // size, laying out all of its controls again for nothing.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    m_navigator = std::make_unique<MdiNavigator>(*m_mdi);
    createScreenPlaces();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        // Bringing a maximised child window forward sets the frame's
        // modified state from the child's; the project's state stands.
        setWindowModified(m_context.session.docChanged);
        if (Screen *screen = m_navigator->screenIn(window))
            screen->activated();
        // However the screen came forward (Window menu, toolbar, Ctrl+Tab,
        // a click), typing goes into it: to the control that had the
        // focus there last, or its first one, never the child frame.
        if (window && window->widget() && !window->widget()->isAncestorOf(QApplication::focusWidget()))
            focusScreenIn(window);
    });

    createMenus();
    createToolBar();

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbrStatusBar"));
    auto *hint = new QLabel(QStringLiteral("For Help, press F1"), status);
    hint->setObjectName(QStringLiteral("sbrStatusText"));
    status->addWidget(hint, 1);
    m_liveTotal = new QLabel(status);
    m_liveTotal->setObjectName(QStringLiteral("sbrLiveTotal"));
    m_liveTotal->setAccessibleName(QStringLiteral("Live total load"));
    m_liveTotal->setToolTip(QStringLiteral("The total load of the project as it now stands"));
    status->addPermanentWidget(m_liveTotal);
    setStatusBar(status);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::showContextHelp);

    // The caption names the file; "[*]" is where Qt shows the modified mark.
    connect(m_document.get(), &ProjectDocument::captionChanged, this,
            [this](const QString &caption) { setWindowTitle(caption + QStringLiteral("[*]")); });
    setWindowTitle(m_document->caption() + QStringLiteral("[*]"));
    context.session.docChanged.watch([this](bool changed) { setWindowModified(changed); });
    setWindowModified(context.session.docChanged);

    // A project file dropped anywhere on the window opens, also over a
    // box that would take dropped text: the application's filter sees the
    // drop before the box does.
    setAcceptDrops(true);
    m_dropFilter = new DropFilter(*this, [this](QEvent *event) { return handleDrop(event); }, this);
    qApp->installEventFilter(m_dropFilter);
    // A file handed over while a dialog was open waits for it to close.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (!m_pendingOpens.isEmpty())
            openPendingFiles();
    });
}

MainWindow::~MainWindow()
{
    // The child windows go with the base class, after the members: nothing
    // they signal on the way may reach the navigator or the commands.
    m_closing = true;
    qApp->removeEventFilter(m_dropFilter);
    disconnect(m_mdi, nullptr, this, nullptr);
    m_context.session.docChanged.watch({});
}

ScreenNavigator &MainWindow::navigator()
{
    return *m_navigator;
}

ProjectDocument &MainWindow::document()
{
    return *m_document;
}

FileCommands &MainWindow::fileCommands()
{
    return *m_files;
}

QMenu *MainWindow::addTopMenu(const QString &name, const QString &text, int helpContext)
{
    QMenu *menu = menuBar()->addMenu(text);
    menu->setObjectName(name);
    menu->setProperty(kHelpContextProperty, helpContext);
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::CommitActiveField);
    return menu;
}

QAction *MainWindow::addItem(QMenu *menu, const QString &name, const QString &text, void (MainWindow::*slot)(),
                             std::optional<QKeySequence::StandardKey> key)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    if (key)
        action->setShortcuts(standardKeys(*key));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MainWindow::createMenus()
{
    menuBar()->setObjectName(QStringLiteral("mnuBar"));

    QMenu *file = addTopMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"), 110);
    addItem(file, QStringLiteral("mnuFileNew"), QStringLiteral("&New"), &MainWindow::fileNew, QKeySequence::New);
    addItem(file, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."), &MainWindow::fileOpen, QKeySequence::Open);
    addItem(file, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), &MainWindow::fileSave, QKeySequence::Save);
    addItem(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), &MainWindow::fileSaveAs,
            QKeySequence::SaveAs);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileNewJob"), QStringLiteral("New &Job..."), &MainWindow::fileNewJob);
    addItem(file, QStringLiteral("mnuFileOpenJob"), QStringLiteral("Open Jo&b..."), &MainWindow::fileOpenJob);
    addItem(file, QStringLiteral("mnuFileSaveJob"), QStringLiteral("Sa&ve Job"), &MainWindow::fileSaveJob);
    addItem(file, QStringLiteral("mnuFileSaveJobAs"), QStringLiteral("Sav&e Job As..."), &MainWindow::fileSaveJobAs);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print"), &MainWindow::print, QKeySequence::Print);
    addItem(file, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("P&rint Setup and Preview..."),
            &MainWindow::printSetupAndPreview);
    QAction *exportPdf = addItem(file, QStringLiteral("mnuFileExportPdf"), QStringLiteral("Expor&t as PDF..."),
                                 &MainWindow::exportPdf);
    exportPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    // The recent files, in a section of their own above Exit, shown only
    // when there are any.
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        m_recentItems[i] = file->addAction(QString());
        m_recentItems[i]->setObjectName(QStringLiteral("mnuRecentFile(%1)").arg(i));
        connect(m_recentItems[i], &QAction::triggered, this, [this, i] { openRecentFile(i); });
    }
    m_recentSeparator = file->addSeparator();
    m_recentSeparator->setObjectName(QStringLiteral("mnuRecentSeparator"));
    addItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), &MainWindow::exitProgram, QKeySequence::Quit);
    rebuildRecentFiles();

    QMenu *edit = addTopMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"), 120);
    addItem(edit, QStringLiteral("mnuEditIsol"), QStringLiteral("&Insulation..."), &MainWindow::editInsulation);
    addItem(edit, QStringLiteral("mnuEditFen"), QStringLiteral("&Fenestration Product..."),
            &MainWindow::editFenestration);
    addItem(edit, QStringLiteral("mnuEditCity"), QStringLiteral("&City..."), &MainWindow::editCity);
    edit->addSeparator();
    addItem(edit, QStringLiteral("mnuEditDatabase"), QStringLiteral("&Reference Database..."),
            &MainWindow::chooseDatabase);

    QMenu *view = addTopMenu(QStringLiteral("mnuView"), QStringLiteral("&View"), 130);
    const QString unitTexts[2] = {QStringLiteral("&International Units"), QStringLiteral("&American Units")};
    for (int i = 0; i < 2; ++i) {
        m_unitsOption[i] = view->addAction(unitTexts[i]);
        m_unitsOption[i]->setObjectName(QStringLiteral("mnuUnitsOption(%1)").arg(i));
        m_unitsOption[i]->setCheckable(true);
        connect(m_unitsOption[i], &QAction::triggered, this, [this, i] { switchUnits(i); });
    }

    m_windowMenu = addTopMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"), 140);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildWindowMenu);

    QMenu *help = addTopMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"), 150);
    addItem(help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"), &MainWindow::helpContents);
    help->addSeparator();
    addItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About..."), &MainWindow::showAbout);
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("tbrToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->installEventFilter(this);
    for (const char *k : kToolbarKeys) {
        const QString key = QString::fromLatin1(k);
        QAction *action = m_toolBar->addAction(toolbarIcon(key), key);
        action->setData(key);
        connect(action, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        if (QWidget *button = m_toolBar->widgetForAction(action)) {
            button->setObjectName(key);
            button->installEventFilter(this);
        }
    }
}

void MainWindow::createScreenPlaces()
{
    for (std::size_t i = 0; i < std::size(kScreenNames); ++i) {
        // No system menu, no minimise, maximise or close: the screens live
        // as long as the frame.
        auto *window = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window->setObjectName(QString(kScreenNames[i].form) + QStringLiteral("Window"));
        // The screen stands in an untitled holder on purpose: Qt appends
        // the title of a maximised child window (taken from its widget) to
        // the frame's caption ("... - [Report]"), and the caption is to
        // name the project file only. The Window menu takes the screens'
        // own captions.
        auto *holder = new QWidget;
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        window->setWidget(holder);
        window->setWindowIcon(programIcon());
        window->setSystemMenu(nullptr);
        window->installEventFilter(this);
        m_mdi->addSubWindow(window);
        window->hide();
        m_screenPlaces[i] = holder;
    }
}

QWidget *MainWindow::screenPlace(int index) const
{
    return index >= 0 && index < static_cast<int>(std::size(m_screenPlaces)) ? m_screenPlaces[index] : nullptr;
}

void MainWindow::addScreen(int index, Screen *screen)
{
    const QString name = QString(kScreenNames[index].form);
    if (screen->objectName().isEmpty())
        screen->setObjectName(name);
    if (screen->windowTitle().isEmpty())
        screen->setWindowTitle(QString::fromLatin1(kScreenNames[index].key));
    screen->load();

    QWidget *holder = m_screenPlaces[index];
    holder->layout()->addWidget(screen);  // no move when built in place
    auto *window = qobject_cast<QMdiSubWindow *>(holder->parentWidget());
    window->setAccessibleName(screen->windowTitle());
    // The child window's own accessible name does not reach the desktop's
    // accessibility bus; the screen itself carries its caption there.
    screen->setAccessibleName(screen->windowTitle());
    window->showMaximized();
    m_navigator->addScreen(name, screen, window);
}

void MainWindow::load(const ScreenSet &screens, ReportCommands report, UnitSystem units)
{
    m_report = std::move(report);
    Screen *const ordered[] = {screens.enclosures, screens.fenestration, screens.regime, screens.report};
    std::vector<Screen *> refillOrder;
    for (std::size_t i = 0; i < std::size(ordered); ++i) {
        addScreen(static_cast<int>(i), ordered[i]);
        refillOrder.push_back(ordered[i]);
    }
    // Every refill ends with the report's calculation; the live total
    // follows it then, and after each edit on an input screen, but not
    // half-way through a refill.
    auto recalculate = [this] {
        if (m_report.recalculate)
            m_report.recalculate();
        updateLiveTotal();
    };
    m_refill = std::make_unique<ControlRefill>(*m_document, std::move(refillOrder), recalculate);
    m_refill->setReferenceCatalog(m_catalog);
    for (Screen *input : {screens.enclosures, screens.fenestration, screens.regime}) {
        connect(input, &Screen::recordEdited, this, [this] {
            if (!m_refill->isRefilling())
                updateLiveTotal();
        });
    }
    m_files = std::make_unique<FileCommands>(*m_document, *m_refill);
    m_files->setFileUsed([this](const QString &file) {
        m_recent->add(file);
        rebuildRecentFiles();
        // A job that holds the project shows it as now saved.
        if (m_job)
            m_job->projectSaved(file);
    });

    // The units are applied while the record is still all zeros, then the
    // new project is created and shown.
    switchUnits(static_cast<int>(units));
    m_document->resetToUntitled();
    m_refill->RefillControls();

    m_mdi->setActiveSubWindow(m_navigator->window(kReportForm));
    rebuildWindowMenu();
    sizeAndCentre();
    restoreArrangement();
}

namespace {

constexpr auto kWindowGroup = "Window";
constexpr auto kGeometryKey = "Geometry";
constexpr auto kFrontScreenKey = "Screen";

QString arrangementKey(const ScreenName &s)
{
    return QString(s.form) + QStringLiteral("Arrangement");
}

QString readWindowSetting(const char *key)
{
    const Result<QString> value = ReadSetting(QString::fromLatin1(kWindowGroup), QString::fromLatin1(key));
    return value ? value.value() : QString();
}

} // namespace

void MainWindow::restoreArrangement()
{
    const QByteArray geometry = QByteArray::fromBase64(readWindowSetting(kGeometryKey).toLatin1());
    // Qt puts a window saved on a display that is gone onto one that is
    // there; a window that would still lie off every display is centred
    // at its designed size instead.
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        bool onADisplay = false;
        for (const QScreen *screen : QGuiApplication::screens())
            onADisplay = onADisplay || screen->availableGeometry().intersects(frameGeometry());
        if (!onADisplay)
            sizeAndCentre();
    }
    for (const ScreenName &s : kScreenNames) {
        Screen *screen = m_navigator->screen(QString(s.form));
        const QString arrangement = readWindowSetting(qPrintable(arrangementKey(s)));
        if (screen && !arrangement.isEmpty())
            screen->restoreArrangement(arrangement);
    }
    if (QMdiSubWindow *front = m_navigator->window(readWindowSetting(kFrontScreenKey)))
        m_mdi->setActiveSubWindow(front);
}

void MainWindow::saveArrangement() const
{
    // Remembering the window is a convenience: a store that cannot be
    // written has been reported by the units already.
    const QString group = QString::fromLatin1(kWindowGroup);
    WriteSetting(group, QString::fromLatin1(kGeometryKey), QString::fromLatin1(saveGeometry().toBase64()));
    const Screen *front = activeScreen();
    WriteSetting(group, QString::fromLatin1(kFrontScreenKey), front ? front->objectName() : QString());
    for (const ScreenName &s : kScreenNames) {
        if (const Screen *screen = m_navigator->screen(QString(s.form)))
            WriteSetting(group, arrangementKey(s), screen->arrangement());
    }
}

void MainWindow::sizeAndCentre()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    const QSize designed(twipsToPixels(*this, 12050), twipsToPixels(*this, 8950));

    // Large enough to show the biggest screen whole, when the desktop allows.
    QSize content;
    for (const ScreenName &s : kScreenNames) {
        if (Screen *sc = m_navigator->screen(QString(s.form)))
            content = content.expandedTo(wholeScreenSize(*sc));
    }
    const int chrome = menuBar()->sizeHint().height() + m_toolBar->sizeHint().height() +
                       m_picToolBar->height() + statusBar()->sizeHint().height();
    const QSize wanted = designed.expandedTo(content + QSize(4, chrome + 4));

    setMinimumSize(designed.boundedTo(area));
    resize(wanted.boundedTo(area));
    centreOnScreen(*this);
}

void MainWindow::RefillControls()
{
    m_refill->RefillControls();
    // The reference data may have changed under the job's rooms too.
    if (m_job && !m_job->job().rooms.isEmpty())
        m_job->recomputeAll();
}

void MainWindow::updateLiveTotal()
{
    m_liveTotal->setText(liveTotalText(m_context.session, userNumberLocale()));
}

void MainWindow::reportMissingNames()
{
    m_refill->reportMissingNames();
}

void MainWindow::setUnitChecks(int index)
{
    for (QAction *option : m_unitsOption)
        option->setChecked(false);
    m_unitsOption[index]->setChecked(true);
}

void MainWindow::switchUnits(int index)
{
    index = index == 1 ? 1 : 0;
    setUnitChecks(index);
    m_refill->switchUnits(static_cast<UnitSystem>(index));
    if (m_job)
        m_job->setUnits(static_cast<UnitSystem>(index));
}

void MainWindow::CommitActiveField()
{
    // Only a field of a screen can hold a half-typed value.
    QWidget *field = QApplication::focusWidget();
    if (!field || !m_mdi->isAncestorOf(field))
        return;
    m_picToolBar->setFocus(Qt::OtherFocusReason);
    field->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() == m_picToolBar) {
        // The field went away while leaving it (a layout change hid it).
        focusScreenIn(m_mdi->activeSubWindow());
    }
}

void MainWindow::ButtonClick(const QString &key)
{
    if (key == QLatin1String("New"))
        fileNew();
    else if (key == QLatin1String("Open"))
        fileOpen();
    else if (key == QLatin1String("Save"))
        fileSave();
    else if (key == QLatin1String("Print"))
        print();
    else {
        for (const ScreenName &s : kScreenNames) {
            if (key == QLatin1String(s.key))
                m_navigator->show(QString(s.form));
        }
    }
}

Screen *MainWindow::activeScreen() const
{
    return m_navigator->screenIn(m_mdi->activeSubWindow());
}

void MainWindow::showContextHelp()
{
    if (QAction *title = menuBar()->activeAction(); title && title->menu()) {
        m_context.prompts.showHelp(title->menu()->property(kHelpContextProperty).toInt());
        return;
    }
    const Screen *screen = activeScreen();
    m_context.prompts.showHelp(screen ? screen->helpContext() : kContentsHelpContext);
}

void MainWindow::helpContents()
{
    m_context.prompts.showHelp(kContentsHelpContext);
}

void MainWindow::showAbout()
{
    AboutDialog about(m_context.prompts, this);
    about.exec();
}

void MainWindow::rebuildWindowMenu()
{
    m_windowMenu->clear();
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows.at(i);
        const Screen *screen = m_navigator->screenIn(window);
        const QString title = screen ? screen->windowTitle() : window->windowTitle();
        QAction *item = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        item->setObjectName(QStringLiteral("mnuWindowList(%1)").arg(i));
        item->setCheckable(true);
        item->setChecked(window == m_mdi->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w)
                m_mdi->setActiveSubWindow(w);
        });
    }
}

void MainWindow::fileNew()
{
    CommitActiveField();
    m_files->New();
}

void MainWindow::fileOpen()
{
    CommitActiveField();
    m_files->Open();
}

void MainWindow::fileSave()
{
    CommitActiveField();
    m_files->Save();
}

void MainWindow::fileSaveAs()
{
    CommitActiveField();
    m_files->SaveAs();
}

JobWindow &MainWindow::jobWindow()
{
    if (!m_job) {
        JobWindow::Hooks hooks;
        hooks.openRoom = [this](const QString &file) {
            bringToFront();
            if (m_files)
                m_files->OpenFile(file);
        };
        hooks.currentProject = [this] { return projectForJob(); };
        hooks.fileUsed = [this](const QString &file) {
            m_recent->add(file);
            rebuildRecentFiles();
        };
        m_job = std::make_unique<JobWindow>(m_context.prompts, m_catalog, m_context.session.units, std::move(hooks));
        m_job->setWindowIcon(windowIcon());
        m_job->setProgramSupplyTemperature(m_supplyTemperature);
        new JobPrinting(*m_job, m_context);  // owned by the window
    }
    return *m_job;
}

void MainWindow::setSupplyTemperature(double celsius)
{
    m_supplyTemperature = celsius;
    if (m_job)
        m_job->setProgramSupplyTemperature(celsius);
}

void MainWindow::showJobWindow()
{
    JobWindow &job = jobWindow();
    if (!job.isVisible()) {
        // Over the main window, fitting the screen it is on.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : geometry();
        QRect place(QPoint(), job.size().boundedTo(screen.size() * 0.9));
        place.moveCenter(frameGeometry().center());
        place.moveTopLeft(QPoint(std::clamp(place.left(), screen.left(), screen.right() - place.width()),
                                 std::clamp(place.top(), screen.top(), screen.bottom() - place.height())));
        job.setGeometry(place);
    }
    if (job.isMinimized())
        job.setWindowState(job.windowState() & ~Qt::WindowMinimized);
    job.show();
    job.raise();
    job.activateWindow();
}

// The project being edited joins a job as its saved file: a new or
// changed project is saved first, if the user agrees.
QString MainWindow::projectForJob()
{
    CommitActiveField();
    if (!m_files)
        return {};
    const bool changed = m_context.session.docChanged;
    if (m_document->isUntitled() || changed) {
        const auto answer = m_context.prompts.question(
            QStringLiteral("The project must be saved before it can join the job. Save it now?"), false);
        if (answer != UserPrompts::Answer::Yes)
            return {};
        if (m_document->isUntitled())
            m_files->SaveAs();
        else
            m_files->Save();
        if (m_document->isUntitled() || m_context.session.docChanged)
            return {};
    }
    return m_document->currentFileName();
}

void MainWindow::fileNewJob()
{
    JobWindow &job = jobWindow();
    if (!job.confirmSaveChanges())
        return;
    if (job.isChanged() || !job.job().rooms.isEmpty() || !job.fileName().isEmpty())
        job.newJob();
    showJobWindow();
}

void MainWindow::fileOpenJob()
{
    jobWindow().openJobDialog();
    if (!jobWindow().fileName().isEmpty())
        showJobWindow();
}

void MainWindow::openJob(const QString &file)
{
    if (jobWindow().openJob(file))
        showJobWindow();
}

void MainWindow::fileSaveJob()
{
    showJobWindow();
    jobWindow().save();
}

void MainWindow::fileSaveJobAs()
{
    showJobWindow();
    jobWindow().saveAs();
}

void MainWindow::print()
{
    CommitActiveField();
    if (m_report.print)
        m_report.print();
}

void MainWindow::printSetupAndPreview()
{
    CommitActiveField();
    if (m_report.printSetupAndPreview)
        m_report.printSetupAndPreview();
}

void MainWindow::exportPdf()
{
    CommitActiveField();
    if (m_report.exportPdf)
        m_report.exportPdf();
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::openEditor(ReferenceTable table)
{
    if (m_editorHook)
        m_editorHook(table);
}

void MainWindow::editInsulation()
{
    openEditor(ReferenceTable::Isol);
}

void MainWindow::editFenestration()
{
    openEditor(ReferenceTable::Fen);
}

void MainWindow::editCity()
{
    openEditor(ReferenceTable::City);
}

void MainWindow::chooseDatabase()
{
    if (m_databaseHook)
        m_databaseHook();
}

QStringList MainWindow::recentFiles() const
{
    return m_recent->files();
}

void MainWindow::rebuildRecentFiles()
{
    const QStringList &files = m_recent->files();
    for (int i = 0; i < RecentFiles::kMaxCount; ++i) {
        const bool used = i < files.size();
        m_recentItems[i]->setVisible(used);
        m_recentItems[i]->setText(used ? recentFileText(i, files.at(i)) : QString());
        m_recentItems[i]->setData(used ? files.at(i) : QString());
    }
    m_recentSeparator->setVisible(!files.isEmpty());
}

void MainWindow::openRecentFile(int index)
{
    const QStringList files = m_recent->files();
    if (index < 0 || index >= files.size() || !m_files)
        return;
    const QString file = files.at(index);
    if (!QFileInfo::exists(file)) {
        m_context.prompts.warning(
            QStringLiteral("The file \"%1\" no longer exists. It is removed from the recent files.").arg(file));
        m_recent->remove(file);
        rebuildRecentFiles();
        return;
    }
    if (isJobFile(file))
        openJob(file);
    else
        m_files->OpenFile(file);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::openRequested(const QString &file)
{
    bringToFront();
    if (file.isEmpty())
        return;
    m_pendingOpens << file;
    openPendingFiles();
}

void MainWindow::openPendingFiles()
{
    // Not inside a dialog (an editor's transaction, a question), and not
    // inside the question of an open that is running already.
    if (!m_files || m_openingPending || QApplication::activeModalWidget())
        return;
    m_openingPending = true;
    while (!m_pendingOpens.isEmpty()) {
        const QString file = m_pendingOpens.takeFirst();
        if (isJobFile(file))
            openJob(file);
        else
            m_files->OpenFromOutside(file);
    }
    m_openingPending = false;
}

bool MainWindow::handleDrop(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        const QString file = urls.front().toLocalFile();
        // After the drop has ended: the file manager waits for it.
        QMetaObject::invokeMethod(this, [this, file] { openRequested(file); }, Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Exit, its key and the window's own close button alike: a half-typed
    // value is bounded before the question whether to save it.
    CommitActiveField();
    if (m_files && !m_files->ConfirmSaveChanges()) {
        event->ignore();
        return;
    }
    if (m_job && !m_job->confirmSaveChanges()) {
        event->ignore();
        return;
    }
    const Status written = WriteStartupSetting(QString::fromLatin1(kUnitsKey),
                                               QString::number(static_cast<int>(m_context.session.units)));
    if (!written)
        m_context.prompts.warning(QString::fromStdString(written.error().text));
    else
        saveArrangement();
    if (m_closeHelp)
        m_closeHelp();
    m_closing = true;
    event->accept();
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {

    case QEvent::Close:
        // A screen's child window closes only with the frame.
        if (!m_closing && qobject_cast<QMdiSubWindow *>(watched)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_picToolBar) {
            focusScreenIn(m_mdi->activeSubWindow());
            return true;
        }
        if (watched == m_toolBar || (watched->isWidgetType() && m_toolBar->isAncestorOf(static_cast<QWidget *>(watched))))
            CommitActiveField();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            // An open menu has the keyboard: its topic, not the screen's.
            if (auto *menu = qobject_cast<QMenu *>(watched)) {
                m_context.prompts.showHelp(menu->property(kHelpContextProperty).toInt());
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelvane
