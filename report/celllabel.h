#pragma once

#include <QLabel>

namespace kelvane {

// A cell of the Report screen's tables: a box with a thin border, on the
// window's colour for captions and headings or on a text field's colour
// for figures, as values stand everywhere on the desktop; in the
// selection's colours while its row is chosen; with a wider border in the
// highlight colour while it has the focus.
//
// Painted here rather than by a style sheet: a sheet on the screen would
// restyle every control in it, which makes building and painting the
// screen several times slower.
class CellLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool chosenRow READ isChosen WRITE setChosen)
public:
    explicit CellLabel(const QString &text = QString(), QWidget *parent = nullptr);

    bool isFigure() const { return m_figure; }
    void setFigure(bool figure);
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTextRole();

    bool m_figure = false;
    bool m_chosen = false;
};

} // namespace kelvane
