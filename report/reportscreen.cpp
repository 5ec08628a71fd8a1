#include "report/reportscreen.h"

#include "report/celldescriptions.h"
#include "report/driverssection.h"
#include "report/infobox.h"
#include "report/navigation.h"
#include "report/reportsplitter.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelvane {
namespace {

// Shown as on the input screens' own terms: a control counts as visible
// when nothing between it and its screen is hidden, whether or not the
// screen itself is in front.
bool shownOnScreen(const QWidget *control, const QString &screen)
{
    if (!control)
        return false;
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == screen)
            return control->isVisibleTo(w);
    }
    return !control->isHidden() && control->isVisibleTo(control->window());
}

} // namespace

ReportScreen::ReportScreen(AppContext &context, ScreenNavigator &navigator, QWidget *parent)
    : Screen(parent), m_context(context), m_navigator(navigator)
{
    setObjectName(kReportForm);
    setWindowTitle(QStringLiteral("Report"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    build();
}

ReportScreen::~ReportScreen()
{
    // Unloading leaves the last shown texts in the print table. There is
    // nobody left to tell of a failure: printing reports its own.
    if (m_print->table().isConnected())
        (void)updatePrintTable();
}

void ReportScreen::build()
{
    m_tables = new ReportTables(this);
    m_print = std::make_unique<PrintBinding>(*m_tables);
    for (InfoBox *box : {m_tables->customerInfo(), m_tables->projectInfo()})
        connect(box, &QPlainTextEdit::textChanged, this, [this, box] { infoEdited(box); });
    connect(m_tables, &ReportTables::navigationRequested, this, &ReportScreen::navigateFrom);

    // The tables keep a readable width on a wide screen and scroll on a
    // small one rather than squeeze their captions.
    auto *centred = new QWidget;
    auto *h = new QHBoxLayout(centred);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(m_tables, 100);
    h->addStretch(1);
    auto *v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget;
    holder->setLayout(v);
    v->addWidget(centred);
    v->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No stop of its own in the Tab order: it scrolls to the control that
    // has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(holder);

    // The tables above, the panel below.
    m_details = new ReportDetails;
    m_drivers = new DriversSection(m_context);
    m_details->addSection(m_drivers, 7);
    connect(m_drivers, &DriversSection::recordChanged, this, &ReportScreen::recalculate);
    m_splitter = new ReportSplitter(scroll, holder, m_details);
    connect(m_details, &ReportDetails::rowChosen, m_tables, &ReportTables::markChosenRow);
    connect(m_tables, &ReportTables::cellClicked, this, [this](TableRow row) {
        m_details->chooseRow(row);
        // The arrow keys go on from the chosen row.
        m_details->focusRowChooser();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_splitter);

    setMinimumSize(400, 300);
}

void ReportScreen::load()
{
    const QString file = m_context.dataFolder() + QString::fromLatin1(kPrintDatabaseFile);
    if (const Status connected = m_print->connect(file); !connected.ok())
        m_context.prompts.warning(QString::fromStdString(connected.error().text));
}

Status ReportScreen::refill()
{
    const ProjectRecord &record = m_context.session.record;
    setInfoText(m_tables->customerInfo(), QString::fromStdString(record.CustomerInfo.trimmedUtf8()));
    setInfoText(m_tables->projectInfo(), QString::fromStdString(record.ProjectInfo.trimmedUtf8()));
    m_tables->setHeadings(m_context.session.units);
    describeCells(*m_tables);
    return success();
}

void ReportScreen::recalculate()
{
    const Session &session = m_context.session;
    const std::string separator = userNumberLocale().decimalSeparator;
    LoadDetails details;
    const LoadSummary summary = Recalculate(session.record, session.caches, session.units, separator, &details);
    m_tables->showSummary(summary, session.units);
    m_details->showCalculation(summary, details, session.units, separator);
}

void ReportScreen::setInfoText(InfoBox *box, const QString &text)
{
    // The box's own handling runs once, also when the text is unchanged.
    {
        const QSignalBlocker quiet(box);
        box->setPlainText(InfoBox::fitting(text, box->maxLength()));
    }
    infoEdited(box);
}

void ReportScreen::infoEdited(InfoBox *box)
{
    ProjectRecord &record = m_context.session.record;
    auto &field = box == m_tables->customerInfo() ? record.CustomerInfo : record.ProjectInfo;
    field.assign(InfoBox::storedForm(box->toPlainText()).toStdString());
    m_context.session.noteEdit();
}

void ReportScreen::navigateFrom(const QString &caption)
{
    const auto visible = [this](const QString &screen, const QString &control) {
        return shownOnScreen(m_navigator.control(screen, control), screen);
    };
    const auto target = gainsCaptionTarget(caption, visible);
    if (!target)
        return;
    QWidget *control = target->control.isEmpty() ? nullptr : m_navigator.control(target->screen, target->control);
    m_navigator.showAndFocus(target->screen, control);
}

QSize ReportScreen::sizeHint() const
{
    return m_splitter->wholeSizeHint();
}

void ReportScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    fitDetailsToRoom();
}

void ReportScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    fitDetailsToRoom();
}

QString ReportScreen::arrangement() const
{
    return m_splitter->arrangement();
}

void ReportScreen::restoreArrangement(const QString &arrangement)
{
    m_splitter->restoreArrangement(arrangement);
    fitDetailsToRoom();
}

void ReportScreen::fitDetailsToRoom()
{
    if (!isVisible() || height() <= 0)
        return;
    m_splitter->fitToRoom(height(), fontMetrics().height());
}

} // namespace kelvane
