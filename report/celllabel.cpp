/*
 * Paints a table cell itself: a background and border chosen from the palette by two flags, then
 * the label's own text on top. Each flag setter repaints only on a change, and keeps the text role
 * matched to the background.
 */
#include "report/celllabel.h"

#include <QPainter>

namespace kelvane {
namespace {

// The border, and the room between it and the text at either side.
constexpr int kBorder = 1;
constexpr int kFocusBorder = 2;
constexpr int kPadding = 4;

} // namespace

CellLabel::CellLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Keeps the text clear of the one-pixel border, with four more pixels at each side: margins of
    // 5, 1, 5 and 1.
    setContentsMargins(kBorder + kPadding, kBorder, kBorder + kPadding, kBorder);
    updateTextRole();
}

void CellLabel::setFigure(bool figure)
{
    if (m_figure == figure)
        return;
    m_figure = figure;
    updateTextRole();
}

void CellLabel::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    updateTextRole();
}

void CellLabel::updateTextRole()
{
    // Chosen wins over figure, as in the background fill, so text and fill always come from a
    // matching pair.
    setForegroundRole(m_chosen ? QPalette::HighlightedText : m_figure ? QPalette::Text : QPalette::WindowText);
    update();
}

void CellLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QPalette &colours = palette();
        painter.fillRect(rect(), colours.color(m_chosen   ? QPalette::Highlight
                                               : m_figure ? QPalette::Base
                                                          : QPalette::Window));
        const bool focused = hasFocus();
        painter.setPen(colours.color(focused ? QPalette::Highlight : QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        const int width = focused ? kFocusBorder : kBorder;
        // Each ring lies one pixel further in, and the -1 keeps a one-pixel pen inside the widget:
        // on a 100×20 cell the first ring spans x 0 to 99.
        for (int i = 0; i < width; ++i)
            painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
    // The text, in the colour of the role set above.
    QLabel::paintEvent(event);
}

} // namespace kelvane
