#pragma once

// The Report screen's tables above and its foldable panel below, and the
// rules of the panel's height. Folded, the panel is one strip and the
// tables stand as they always have. Until the user folds, unfolds or
// drags it himself, the panel is open when the tables keep their whole
// height beside it, else folded; once he has, his choice holds. Open, the
// tables keep their whole height when there is room, and the panel takes
// at least what shows its sections.

#include <QSplitter>

namespace kelvane {

class ReportDetails;

class ReportSplitter : public QSplitter {
    Q_OBJECT
public:
    // `tables` is what the scroll area `scroll` holds.
    ReportSplitter(QWidget *scroll, QWidget *tables, ReportDetails *panel);

    // The panel as the room allows: `room` is the screen's height,
    // `lineHeight` the height of a line of its text.
    void fitToRoom(int room, int lineHeight);

    // The tables whole, with the panel as it stands below them.
    QSize wholeSizeHint() const;

private:
    void placePanel(bool open);

    QWidget *m_tables;
    ReportDetails *m_panel;
    bool m_followRoom = true;  // until the user folds or unfolds the panel himself
    int m_panelHeight = 0;     // the panel's height when last open
};

} // namespace kelvane
