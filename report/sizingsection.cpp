/*
 * Panel section that shows the equipment size and plausibility notes for the current calculation,
 * judged against a kind of room. The combo box lists the room type bands with each RoomType kept
 * as item data. A user choice goes through setRoomType, which stores the type, syncs the combo and
 * reruns calculationChanged. calculationChanged rebuilds both texts from calculation() and
 * m_roomType; sizingText and notesText return what is shown.
 */
#include "report/sizingsection.h"

#include "shared/widgets/wheelguard.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvane {

SizingSection::SizingSection() : DetailsSection(QStringLiteral("fraSizing"), QStringLiteral("Equipment size"))
{
    const QFont regular = regularFont();
    m_sizing = new QLabel;
    m_sizing->setObjectName(QStringLiteral("lblSizing"));
    m_sizing->setTextFormat(Qt::PlainText);
    m_sizing->setWordWrap(true);
    m_sizing->setFont(regular);
    m_sizing->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *typeLabel = new QLabel(QStringLiteral("&Typical for:"));
    typeLabel->setFont(regular);
    m_roomTypes = new QComboBox;
    m_roomTypes->setObjectName(QStringLiteral("cboRoomType"));
    m_roomTypes->setAccessibleName(QStringLiteral("Kind of room the load is compared with"));
    m_roomTypes->setFont(regular);
    // As narrow as the panel needs: the list that opens is as wide as its
    // longest kind of room.
    m_roomTypes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Never narrower than about eight characters.
    m_roomTypes->setMinimumContentsLength(8);
    // The section's texts scroll with the wheel, over the list too.
    takeWheelOnlyWithFocus(*m_roomTypes);
    for (const RoomTypeBand &band : roomTypeBands()) {
        m_roomTypes->addItem(QString::fromUtf8(band.caption.data(), static_cast<qsizetype>(band.caption.size())),
                             static_cast<int>(band.type));
    }
    typeLabel->setBuddy(m_roomTypes);
    // activated is emitted only for a user choice, not for setCurrentIndex, so setRoomType's own
    // index change does not call it again.
    connect(m_roomTypes, &QComboBox::activated, this,
            [this](int index) { setRoomType(static_cast<RoomType>(m_roomTypes->itemData(index).toInt())); });
    m_notes = new QLabel;
    m_notes->setObjectName(QStringLiteral("lblNotes"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setFont(regular);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_roomTypes, 1);
    QVBoxLayout *layout = scrollingLayout();
    layout->addWidget(m_sizing);
    // Half a line of space between the size and the room type row.
    layout->addSpacing(QFontMetrics(regular).height() / 2);
    layout->addLayout(typeRow);
    layout->addWidget(m_notes);
    layout->addStretch(1);
}

void SizingSection::setRoomType(RoomType type)
{
    m_roomType = type;
    // findData gives -1 for a type not in the list; the combo then shows the first item while
    // m_roomType keeps the given type.
    m_roomTypes->setCurrentIndex(std::max(0, m_roomTypes->findData(static_cast<int>(type))));
    calculationChanged();
}

void SizingSection::calculationChanged()
{
    const ReportCalculation &c = calculation();
    m_sizing->setText(joined(sizingLines(equipmentSize(c.details), c.units, c.decimalSeparator)));
    QStringList notes;
    for (const PlausibilityNote &note : plausibilityNotes(c.details, m_roomType, c.units, c.decimalSeparator))
        notes << QStringLiteral("\u2022 ") + QString::fromStdString(note.text);
    // With no notes a fixed sentence stands in, so the label is never empty.
    m_notes->setText(notes.isEmpty() ? QStringLiteral("Nothing unusual for this kind of room.") : notes.join(u'\n'));
}

QString SizingSection::sizingText() const
{
    return m_sizing->text();
}

QString SizingSection::notesText() const
{
    return m_notes->text();
}

} // namespace kelvane
