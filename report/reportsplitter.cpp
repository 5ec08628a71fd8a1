/*
 * Stacks the report's scroll area over the details panel in a vertical splitter and rules the
 * panel's height. While m_followRoom holds, fitToRoom opens or folds the panel by the room the
 * screen has. Any divider drag or fold by the user clears that flag for good. placePanel then sets
 * both sizes, keeping the last open height across folds.
 */
#include "report/reportsplitter.h"

#include "report/reportdetails.h"

#include <QSignalBlocker>

namespace kelvane {

ReportSplitter::ReportSplitter(QWidget *scroll, QWidget *tables, ReportDetails *panel)
    : QSplitter(Qt::Vertical)
    , m_tables(tables)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("splReport"));
    setChildrenCollapsible(false);
    addWidget(scroll);
    addWidget(panel);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    // Once the user drags the divider or folds the panel, his choice holds.
    connect(this, &QSplitter::splitterMoved, this, [this] { m_followRoom = false; });
    connect(panel, &ReportDetails::openChanged, this, [this](bool open) {
        m_followRoom = false;
        placePanel(open);
    });
}

void ReportSplitter::placePanel(bool open)
{
    const int total = height();
    if (!open) {
        // Only a height clearly above the folded strip (more than 4 px over it) is remembered, so
        // folding an already folded panel keeps the earlier open height.
        if (const int shown = sizes().value(1); shown > m_panel->foldedHeight() + 4)
            m_panelHeight = shown;
        setSizes({total, 0});
        return;
    }
    // The tables keep their whole height when there is room; the panel
    // takes at least what shows the chart.
    const int wanted = std::max(m_panelHeight, m_panel->minimumSizeHint().height());
    // Room left after the tables' whole height and the handle: total 700, tables 450, handle 5
    // gives 245; with wanted 200 the panel gets 245 and the tables 455.
    const int room = total - m_tables->sizeHint().height() - handleWidth();
    const int panelHeight = std::max(wanted, room);
    setSizes({std::max(0, total - panelHeight), panelHeight});
}

void ReportSplitter::fitToRoom(int room, int lineHeight)
{
    if (!m_followRoom)
        return;
    const int needed = m_tables->sizeHint().height() + m_panel->foldedHeight() + 12 * lineHeight;
    // Blocks the panel's signals, so an openChanged from setOpen cannot reach the constructor's
    // handler, clear m_followRoom and place the panel twice.
    const QSignalBlocker quiet(m_panel);
    m_panel->setOpen(room >= needed);
    placePanel(m_panel->isOpen());
}

QSize ReportSplitter::wholeSizeHint() const
{
    const QSize tables = m_tables->sizeHint();
    // Folded, only the strip's height counts and its width adds nothing.
    const QSize panel = m_panel->isOpen() ? m_panel->sizeHint() : QSize(0, m_panel->foldedHeight());
    return {std::max(tables.width(), panel.width()), tables.height() + handleWidth() + panel.height()};
}

} // namespace kelvane
