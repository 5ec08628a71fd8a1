#include "report/reportscreen.h"

#include "report/captionlabel.h"
#include "report/driverssection.h"
#include "report/document/reportrows.h"
#include "report/infobox.h"
#include "report/navigation.h"
#include "shared/appcontext.h"
#include "shared/text.h"
#include "shared/userprompts.h"
#include "units/units.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvane {

namespace {


QFont withWeight(QFont font, bool bold)
{
    font.setBold(bold);
    return font;
}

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

// Twips of the classic layout, as stretch factors of the columns.
constexpr int kGainsColumns[] = {1875, 1875, 1875};
constexpr int kLoadColumns[] = {2595, 1875, 1095};
constexpr int kGap = 45;  // twips between cells

constexpr auto kChooseHint = "Click to see how this figure was worked out";

} // namespace

ReportScreen::ReportScreen(AppContext &context, ScreenNavigator &navigator, QWidget *parent)
    : Screen(parent), m_context(context), m_navigator(navigator)
{
    setObjectName(kReportForm);
    setWindowTitle(QStringLiteral("Report"));
    setFont(withWeight(font(), true));
    build();
}

ReportScreen::~ReportScreen()
{
    // Unloading leaves the last shown texts in the print table. There is
    // nobody left to tell of a failure: printing reports its own.
    if (m_printTable.isConnected())
        (void)updatePrintTable();
}

void ReportScreen::build()
{
    const int pitch = fontMetrics().height() + 6;
    const int gap = qMax(2, kGap * logicalDpiY() / 1440);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->setContentsMargins(12, 8, 12, 8);

    auto place = [&](QWidget *w, int row, int column) {
        w->setFixedHeight(pitch);
        grid->addWidget(w, row, column);
    };

    // Gains table: columns 0..2; a spacer column 3; load table 4..6.
    int column = 0;
    for (const HeaderCell &cell : gainsHeader()) {
        QLabel *label = addCell(cell.control, cell.text, true);
        place(label, 0, column++);
        if (!cell.field.isEmpty())
            m_cellByField.insert(cell.field, label);
    }
    int row = 1;
    // A click on a figure or a share shows the row's working.
    const auto choosable = [this](QLabel *cell, WorkedTable table, int index) {
        m_rowOfCell.insert(cell, {table, index});
        cell->installEventFilter(this);
        cell->setToolTip(QString::fromLatin1(kChooseHint));
    };
    int index = 0;
    for (const ReportRow &r : gainsRows()) {
        const bool total = r.role == CaptionRole::None;
        place(addCaption(r.caption, r.text, total), row, 0);
        QLabel *figure = addFigureCell(r.figure, total);
        QLabel *share = addFigureCell(r.share, total);
        place(figure, row, 1);
        place(share, row, 2);
        m_cellByField.insert(r.figureField, figure);
        m_cellByField.insert(r.shareField, share);
        choosable(figure, WorkedTable::Gains, index);
        choosable(share, WorkedTable::Gains, index);
        ++index;
        ++row;
    }
    const int lastRow = row - 1;

    // Load table: its last row beside the gains total, header above.
    const int loadCount = static_cast<int>(loadRows().size());
    row = lastRow - loadCount;
    column = 4;
    for (const HeaderCell &cell : loadHeader()) {
        QLabel *label = addCell(cell.control, cell.text, true);
        place(label, row, column++);
        if (!cell.field.isEmpty())
            m_cellByField.insert(cell.field, label);
    }
    const int loadHeaderRow = row++;
    index = 0;
    for (const ReportRow &r : loadRows()) {
        const bool total = r.role == CaptionRole::None;
        place(addCaption(r.caption, r.text, total), row, 4);
        QLabel *figure = addFigureCell(r.figure, total);
        QLabel *share = addFigureCell(r.share, total);
        place(figure, row, 5);
        place(share, row, 6);
        m_cellByField.insert(r.figureField, figure);
        m_cellByField.insert(r.shareField, share);
        choosable(figure, WorkedTable::Load, index);
        choosable(share, WorkedTable::Load, index);
        ++index;
        ++row;
    }

    // Information boxes above the load table.
    auto *info = new QGridLayout;
    info->setContentsMargins(0, 0, 0, pitch / 2);
    info->setHorizontalSpacing(3 * gap);
    info->setVerticalSpacing(gap);
    auto infoLabel = [this](const char *name, const char *text) {
        auto *label = new QLabel(QLatin1String(text));
        label->setObjectName(QLatin1String(name));
        label->setFont(withWeight(font(), true));
        return label;
    };
    QLabel *customerLabel = infoLabel("lblInfo(0)", "Customer Info:");
    QLabel *projectLabel = infoLabel("lblInfo(1)", "Project Info:");
    m_customerInfo = addInfoBox(QString::fromLatin1(kCustomerInfoBox));
    m_projectInfo = addInfoBox(QString::fromLatin1(kProjectInfoBox));
    customerLabel->setBuddy(m_customerInfo);
    projectLabel->setBuddy(m_projectInfo);
    info->addWidget(customerLabel, 0, 0);
    info->addWidget(projectLabel, 0, 1);
    info->addWidget(m_customerInfo, 1, 0);
    info->addWidget(m_projectInfo, 1, 1);
    info->setRowStretch(1, 1);
    grid->addLayout(info, 0, 4, loadHeaderRow, 3);

    for (int i = 0; i < 3; ++i) {
        grid->setColumnStretch(i, kGainsColumns[i]);
        grid->setColumnStretch(4 + i, kLoadColumns[i]);
    }
    grid->setColumnMinimumWidth(3, 3 * pitch / 2);
    grid->setColumnStretch(3, 400);

    // A figure the engine could not compute counts as 0; say so rather
    // than let an incomplete total pass for the load.
    m_incomplete = new QLabel(QString::fromLatin1(kIncompleteNote));
    m_incomplete->setObjectName(QStringLiteral("lblIncomplete"));
    m_incomplete->setWordWrap(true);
    m_incomplete->setFont(withWeight(font(), true));
    m_incomplete->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_incomplete->hide();
    grid->addWidget(m_incomplete, row, 0, 1, 7);

    m_gainHeader = m_cellByField.value(QStringLiteral("gains"));
    m_loadHeader = m_cellByField.value(QStringLiteral("rloads"));

    // The tables keep a readable width on a wide screen and scroll on a
    // small one rather than squeeze their captions.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reportContent"));
    content->setLayout(grid);
    content->setMaximumWidth(content->sizeHint().width() * 4 / 3);
    auto *centred = new QWidget;
    auto *h = new QHBoxLayout(centred);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(content, 100);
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
    scroll->setWidget(holder);
    m_tables = holder;

    // The tables above, the panel below; folded, the panel is one strip
    // and the tables stand as they always have.
    m_details = new ReportDetails;
    m_drivers = new DriversSection(m_context);
    m_details->addSection(m_drivers);
    connect(m_drivers, &DriversSection::recordChanged, this, &ReportScreen::recalculate);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("splReport"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(scroll);
    m_splitter->addWidget(m_details);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    connect(m_details, &ReportDetails::rowChosen, this, &ReportScreen::markChosenRow);
    // Once the user drags the divider or folds the panel, his choice holds.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_detailsFollowRoom = false; });
    connect(m_details, &ReportDetails::openChanged, this, [this](bool open) {
        m_detailsFollowRoom = false;
        placeDetails(open);
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_splitter);

    // Figures stand on the colour of a text field, as values do everywhere
    // on the desktop; captions and headings on the window's colour.
    setStyleSheet(QStringLiteral("QLabel[reportCell=\"true\"] { border: 1px solid palette(dark);"
                                 " background: palette(window); color: palette(window-text); padding: 0 4px; }"
                                 " QLabel[reportFigure=\"true\"] { background: palette(base); color: palette(text); }"
                                 " QLabel[reportCell=\"true\"]:focus { border: 2px solid palette(highlight); }"
                                 " QLabel[reportCell=\"true\"][chosenRow=\"true\"] { background: palette(highlight);"
                                 " color: palette(highlighted-text); }"));
    setMinimumSize(400, 300);
}

QLabel *ReportScreen::addCell(const QString &name, const QString &text, bool bold)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("reportCell", true);
    label->setFont(withWeight(font(), bold));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Heat Gain (BTU/h)")) + 12);
    return label;
}

QLabel *ReportScreen::addFigureCell(const QString &name, bool bold)
{
    QLabel *label = addCell(name, QString(), bold);
    label->setProperty("reportFigure", true);
    return label;
}

CaptionLabel *ReportScreen::addCaption(const QString &name, const QString &text, bool bold)
{
    auto *label = new CaptionLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("reportCell", true);
    label->setFont(withWeight(font(), bold));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Fenestration (temp. diff.)W")) + 12);
    m_captions.insert(name, label);

    const auto rowOf = [&]() -> CaptionRole {
        for (const auto rows : {gainsRows(), loadRows()}) {
            for (const ReportRow &r : rows) {
                if (r.caption == name)
                    return r.role;
            }
        }
        return CaptionRole::None;
    };
    switch (rowOf()) {
    case CaptionRole::Navigates:
    case CaptionRole::Highlights:
        // Reached with Tab and worked with Space or Enter as well.
        label->setFocusPolicy(Qt::TabFocus);
        break;
    case CaptionRole::None:
        break;
    }
    switch (rowOf()) {
    case CaptionRole::Navigates:
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &CaptionLabel::clicked, this, [this, name] { navigateFrom(name); });
        break;
    case CaptionRole::Highlights:
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &CaptionLabel::pressed, this, [this, name] { setHighlighted(name, true); });
        connect(label, &CaptionLabel::released, this, [this, name] { setHighlighted(name, false); });
        break;
    case CaptionRole::None:
        break;
    }
    return label;
}

InfoBox *ReportScreen::addInfoBox(const QString &name)
{
    auto *box = new InfoBox(kInfoMaxLength);
    box->setObjectName(name);
    box->setFont(withWeight(font(), false));
    box->setMinimumHeight(4 * box->fontMetrics().lineSpacing());
    // Tab leaves the note for the next control, as in every form.
    box->setTabChangesFocus(true);
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { infoEdited(box); });
    return box;
}

void ReportScreen::load()
{
    const QString file = m_context.dataFolder() + QString::fromLatin1(kPrintDatabaseFile);
    if (const Status connected = m_printTable.connect(file); !connected.ok()) {
        m_context.prompts.warning(QString::fromStdString(connected.error().text));
        return;
    }
    // Until the first calculation the cells show the last printed texts.
    // The information boxes belong to the project and wait for the refill.
    if (auto stored = m_printTable.read(); stored.ok()) {
        for (auto it = m_cellByField.cbegin(); it != m_cellByField.cend(); ++it)
            it.value()->setText(stored.value().value(it.key()));
    }
}

Status ReportScreen::refill()
{
    const ProjectRecord &record = m_context.session.record;
    setInfoText(m_customerInfo, QString::fromStdString(record.CustomerInfo.trimmedUtf8()));
    setInfoText(m_projectInfo, QString::fromStdString(record.ProjectInfo.trimmedUtf8()));
    m_gainHeader->setText(qtext(gainHeader(m_context.session.units)));
    m_loadHeader->setText(qtext(loadHeader(m_context.session.units)));
    describeCells();
    return success();
}

void ReportScreen::describeCells()
{
    // A screen reader reads a cell's figure as its name; the description
    // says which row and column it is ("Through Wall 1, Heat Gain
    // (Watts)"), the two tables' "Total" and "Ratio (%)" kept apart.
    const auto describe = [this](std::span<const ReportRow> rows, const QString &heading, const QString &table) {
        for (const ReportRow &r : rows) {
            if (QLabel *figure = m_cellByField.value(r.figureField))
                figure->setAccessibleDescription(r.text + QStringLiteral(", ") + heading);
            if (QLabel *share = m_cellByField.value(r.shareField))
                share->setAccessibleDescription(r.text + QStringLiteral(", Ratio (%) of ") + table);
        }
    };
    describe(gainsRows(), m_gainHeader->text(), QStringLiteral("heat gain"));
    describe(loadRows(), m_loadHeader->text(), QStringLiteral("heat load"));
}

void ReportScreen::recalculate()
{
    const Session &session = m_context.session;
    const std::string separator = userNumberLocale().decimalSeparator;
    LoadDetails details;
    const LoadSummary summary = Recalculate(session.record, session.caches, session.units, separator, &details);
    showTexts(summary);
    m_details->showCalculation(summary, details, session.units, separator);
    m_drivers->scheduleUpdate();
}

void ReportScreen::showTexts(const LoadSummary &summary)
{
    m_incomplete->setVisible(summary.invalidInput);
    for (const TotalsField &field : totalsFields(summary, m_context.session.units, {}, {})) {
        if (QLabel *cell = m_cellByField.value(qtext(field.name)))
            cell->setText(QString::fromStdString(field.text));
    }
}

ReportFields ReportScreen::boundTexts() const
{
    ReportFields texts;
    for (auto it = m_cellByField.cbegin(); it != m_cellByField.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    texts.insert(QString::fromLatin1(kCustomerInfoField), m_customerInfo->toPlainText());
    texts.insert(QString::fromLatin1(kProjectInfoField), m_projectInfo->toPlainText());
    return texts;
}

Status ReportScreen::updatePrintTable() { return m_printTable.update(boundTexts()); }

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
    auto &field = box == m_customerInfo ? record.CustomerInfo : record.ProjectInfo;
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

void ReportScreen::setHighlighted(const QString &loadCaption, bool on)
{
    for (const QString &name : highlightGroup(loadCaption)) {
        if (CaptionLabel *caption = m_captions.value(name))
            caption->setFont(withWeight(caption->font(), on));
    }
}

bool ReportScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (const auto it = m_rowOfCell.constFind(static_cast<QLabel *>(watched)); it != m_rowOfCell.cend()) {
            m_details->chooseRow(*it);
            // The arrow keys go on from the chosen row.
            m_details->focusRowChooser();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void ReportScreen::markChosenRow(ReportDetails::Row row)
{
    const auto mark = [this](QLabel *cell, bool on) {
        cell->setProperty("chosenRow", on);
        cell->style()->unpolish(cell);
        cell->style()->polish(cell);
    };
    for (QLabel *cell : std::as_const(m_chosenCells))
        mark(cell, false);
    m_chosenCells.clear();
    for (auto it = m_rowOfCell.cbegin(); it != m_rowOfCell.cend(); ++it) {
        if (it.value() == row)
            m_chosenCells << it.key();
    }
    for (QLabel *cell : std::as_const(m_chosenCells))
        mark(cell, true);
}

void ReportScreen::placeDetails(bool open)
{
    const int total = m_splitter->height();
    if (!open) {
        if (const int shown = m_splitter->sizes().value(1); shown > m_details->foldedHeight() + 4)
            m_detailsHeight = shown;
        m_splitter->setSizes({total, 0});
        return;
    }
    // The tables keep their whole height when there is room; the panel
    // takes at least what shows the chart.
    const int wanted = std::max(m_detailsHeight, m_details->minimumSizeHint().height());
    const int room = total - m_tables->sizeHint().height() - m_splitter->handleWidth();
    const int height = std::max(wanted, room);
    m_splitter->setSizes({std::max(0, total - height), height});
}

QSize ReportScreen::sizeHint() const
{
    const QSize tables = m_tables->sizeHint();
    const QSize panel = m_details->isOpen() ? m_details->sizeHint() : QSize(0, m_details->foldedHeight());
    return {std::max(tables.width(), panel.width()), tables.height() + m_splitter->handleWidth() + panel.height()};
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

void ReportScreen::fitDetailsToRoom()
{
    // Until the user folds or unfolds it himself, the panel is open when
    // the tables keep their whole height beside it, else folded.
    if (!m_detailsFollowRoom || !isVisible() || height() <= 0)
        return;
    const int needed = m_tables->sizeHint().height() + m_details->foldedHeight() + 12 * fontMetrics().height();
    const QSignalBlocker quiet(m_details);
    m_details->setOpen(height() >= needed);
    placeDetails(m_details->isOpen());
}

} // namespace kelvane
