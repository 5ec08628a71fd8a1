#include "report/detailssection.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvane {
namespace {

// Scrolls up and down only: as wide as its texts and controls need, with
// room for the scroll bar, and as low as the panel likes.
class TextsArea : public QScrollArea {
public:
    QSize minimumSizeHint() const override
    {
        return widget() ? QSize(widthFor(widget()->minimumSizeHint()), 0) : QScrollArea::minimumSizeHint();
    }
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const QSize wanted = widget()->sizeHint();
        return QSize(widthFor(wanted), wanted.height());
    }

private:
    int widthFor(QSize content) const
    {
        return content.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    }
};

} // namespace

DetailsSection::DetailsSection(const QString &name, const QString &title) : QGroupBox(title)
{
    setObjectName(name);
}

const ReportCalculation &DetailsSection::calculation() const
{
    static const ReportCalculation none;
    return m_calculation ? *m_calculation : none;
}

QFont DetailsSection::regularFont()
{
    QFont regular = QApplication::font();
    regular.setBold(false);
    return regular;
}

QString DetailsSection::joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

QVBoxLayout *DetailsSection::scrollingLayout()
{
    auto *content = new QWidget;
    content->setObjectName(objectName() + QStringLiteral("Texts"));
    auto *texts = new QVBoxLayout(content);
    texts->setContentsMargins(0, 0, 0, 0);

    auto *area = new TextsArea;
    area->setObjectName(objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The controls inside are the stops; the area itself is none.
    area->setFocusPolicy(Qt::NoFocus);
    // The texts take the viewport's width and as many lines as that needs.
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(area);
    return texts;
}

} // namespace kelvane
