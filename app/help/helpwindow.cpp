#include "app/help/helpwindow.h"

#include "shared/widgets/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QWindow>

namespace kelvane {

namespace {

// The one help window of the program.
QPointer<HelpWindow> s_window;

} // namespace

QString HelpWindow::folderIn(const QString &appPath)
{
    return QDir(appPath).filePath(QStringLiteral("help"));
}

HelpWindow *HelpWindow::showTopic(const QString &helpFolder, int context, QWidget *parent)
{
    if (!s_window)
        s_window = new HelpWindow(parent);
    HelpWindow *w = s_window;
    w->setFolder(helpFolder);
    w->showContext(context);
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    // Asked for from a modal dialog (F1 in an editor), the window must be
    // usable at once; the native window exists only once it is shown.
    w->followModalDialog();
    w->raise();
    w->activateWindow();
    return w;
}

void HelpWindow::closeAll()
{
    if (s_window) {
        s_window->close();
        delete s_window.data();
    }
}

HelpWindow *HelpWindow::current()
{
    return s_window;
}

HelpWindow::HelpWindow(QWidget *placeNear)
    : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("helpWindow"));
    // The help window never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Help topic"));
    // Links are followed here, so that nothing outside the help folder opens.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_browser);
    // The keys scroll the topic at once.
    m_browser->setFocus();
    const QFontMetrics fm(m_browser->font());

    QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->toggleViewAction()->setEnabled(false);

    m_contents = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Contents"));
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    m_contents->setToolTip(QStringLiteral("Show the contents (Alt+Home)"));
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setToolTip(QStringLiteral("Back to the previous topic (%1)").arg(QKeySequence(QKeySequence::Back).toString(QKeySequence::NativeText)));
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setToolTip(QStringLiteral("Forward to the next topic (%1)").arg(QKeySequence(QKeySequence::Forward).toString(QKeySequence::NativeText)));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    connect(m_contents, &QAction::triggered, this, &HelpWindow::showContents);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { followLink(link); });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateCaption);

    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    auto *zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, m_browser, [this] { m_browser->zoomIn(1); });
    auto *zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, m_browser, [this] { m_browser->zoomOut(1); });

    m_browser->document()->setDocumentMargin(fm.averageCharWidth() * 2);

    // Room for the wide tables of the screens and the method, within the screen.
    QSize initial(fm.averageCharWidth() * 135, fm.height() * 46);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        initial = initial.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(initial);
    QRect area;
    if (placeNear && placeNear->window()->isVisible())
        area = placeNear->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        centreOn(*this, area);
    updateCaption();
}

HelpWindow::~HelpWindow()
{
    if (m_modalHost)
        m_modalHost->removeEventFilter(this);
}

void HelpWindow::setFolder(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (absolute == m_folder && m_topics)
        return;
    m_folder = absolute;
    m_browser->setSearchPaths({m_folder});
    m_browser->clearHistory();
    Result<HelpTopics> topics = HelpTopics::load(m_folder);
    if (topics)
        m_topics = topics.value();
    else
        m_topics.reset();
}

void HelpWindow::showContext(int context)
{
    if (!m_topics) {
        showProblem(QStringLiteral("The help topics could not be read from the folder %1.")
                        .arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    QString file = m_topics->fileFor(context);
    if (!QFileInfo(QDir(m_folder).filePath(file)).isFile())
        file = m_topics->contentsFile();
    const QString path = QDir(m_folder).filePath(file);
    if (!QFileInfo(path).isFile()) {
        showProblem(QStringLiteral("The help topic %1 is missing.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Asked again for the topic it shows, the browser returns to its top.
    m_browser->setSource(QUrl::fromLocalFile(path));
}

void HelpWindow::showContents()
{
    showContext(HelpTopics::contentsContext);
}

void HelpWindow::showProblem(const QString &text)
{
    m_browser->clearHistory();
    m_browser->setHtml(QStringLiteral("<html><head><title>Help Not Available</title></head><body>"
                                      "<h1>Help Not Available</h1><p>%1</p>"
                                      "<p>Reinstalling the program restores its help topics.</p></body></html>")
                           .arg(text.toHtmlEscaped()));
    updateCaption();
}

bool HelpWindow::followLink(const QUrl &link)
{
    QUrl url = link;
    if (url.isRelative())
        url = m_browser->source().resolved(url);
    if (!url.isLocalFile() || m_folder.isEmpty())
        return false;
    const QFileInfo target(url.toLocalFile());
    const QString suffix = target.suffix().toLower();
    if (!target.isFile() || (suffix != QLatin1String("html") && suffix != QLatin1String("htm")))
        return false;
    if (QDir(target.absolutePath()).canonicalPath() != QDir(m_folder).canonicalPath())
        return false;
    m_browser->setSource(url);
    return true;
}

QString HelpWindow::topicFile() const
{
    const QUrl source = m_browser->source();
    return source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : QString();
}

QString HelpWindow::topicTitle() const
{
    return m_browser->documentTitle();
}

void HelpWindow::updateCaption()
{
    const QString title = topicTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Kelvane Help") : QStringLiteral("Kelvane Help - ") + title);
}

// While a modal dialog is open every other window is blocked, the help
// window too; a window that stands on the dialog (its transient) is not.
// So the help window stands on whichever modal dialog is open, from the
// moment it would be blocked, and stands alone again once the dialog has
// closed. Only the native windows are tied: the dialog never owns the help
// window, so closing or deleting the dialog leaves it open.
void HelpWindow::followModalDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == this)
        modal = nullptr;
    if (m_modalHost != modal) {
        if (m_modalHost)
            m_modalHost->removeEventFilter(this);
        m_modalHost = modal;
        if (modal)
            modal->installEventFilter(this);
    }
    if (QWindow *own = windowHandle())
        own->setTransientParent(modal ? modal->window()->windowHandle() : nullptr);
}

bool HelpWindow::event(QEvent *event)
{
    // Queued: the blocking is being worked out when this arrives.
    if (event->type() == QEvent::WindowBlocked)
        QMetaObject::invokeMethod(this, &HelpWindow::followModalDialog, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_modalHost.data() && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &HelpWindow::followModalDialog, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelvane
