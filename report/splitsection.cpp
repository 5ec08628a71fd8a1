#include "report/splitsection.h"

#include "engine/workedtext.h"
#include "shared/settings.h"
#include "shared/widgets/wheelguard.h"
#include "units/units.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace kelvane {
namespace {

double shownTemperature(double celsius, UnitSystem units)
{
    return toShown(celsius, Quantity::Temperature, units);
}

} // namespace

SplitSection::SplitSection() : DetailsSection(QStringLiteral("fraSplit"), QStringLiteral("Sensible and latent load"))
{
    const QFont regular = regularFont();

    auto *supplyLabel = new QLabel(QStringLiteral("&Supply air:"));
    supplyLabel->setFont(regular);
    m_supply = new QDoubleSpinBox;
    m_supply->setObjectName(QStringLiteral("txtSupplyAirTemperature"));
    m_supply->setAccessibleName(QStringLiteral("Supply air temperature"));
    m_supply->setToolTip(QStringLiteral("The temperature of the air the unit blows in: it sets the supply airflow. "
                                        "Kept for every project."));
    m_supply->setFont(regular);
    m_supply->setDecimals(1);
    m_supply->setSingleStep(0.5);
    m_supply->setKeyboardTracking(false);
    // The section's texts scroll with the wheel, over the box too.
    takeWheelOnlyWithFocus(*m_supply);
    supplyLabel->setBuddy(m_supply);

    m_figures = new QLabel;
    m_figures->setObjectName(QStringLiteral("lblSplit"));
    m_figures->setTextFormat(Qt::PlainText);
    m_figures->setWordWrap(true);
    m_figures->setFont(regular);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes = new QLabel;
    m_notes->setObjectName(QStringLiteral("lblSplitNotes"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setFont(regular);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *supplyRow = new QHBoxLayout;
    supplyRow->addWidget(supplyLabel);
    supplyRow->addWidget(m_supply, 1);
    QVBoxLayout *layout = scrollingLayout();
    layout->addLayout(supplyRow);
    layout->addWidget(m_figures);
    layout->addWidget(m_notes);
    layout->addStretch(1);

    // A settings store that cannot be read leaves the usual temperature.
    const auto stored = ReadSetting(QString::fromLatin1(kReportSection), QString::fromLatin1(kSupplyAirTemperatureKey));
    m_celsius = supplyTemperatureFromSetting(stored ? stored.value().toStdString() : std::string());
    showUnits();
    connect(m_supply, &QDoubleSpinBox::valueChanged, this, &SplitSection::supplyBoxChanged);
}

void SplitSection::calculationChanged()
{
    if (calculation().units != m_units) {
        m_units = calculation().units;
        showUnits();
    }
    showFigures();
}

void SplitSection::setSupplyTemperature(double celsius)
{
    const double shown = shownTemperature(supplyTemperatureWithin(celsius), m_units);
    if (m_supply->value() == m_supply->valueFromText(m_supply->textFromValue(shown)))
        supplyBoxChanged(m_supply->value());  // an unchanged box still runs its handling
    else
        m_supply->setValue(shown);
}

// The box shows the temperature rounded to a tenth of the unit system's
// degree; the kept value changes only when the shown one does, so that a
// look in °F does not move 13 °C to 12.9 °C.
void SplitSection::supplyBoxChanged(double shown)
{
    const double current = m_supply->valueFromText(m_supply->textFromValue(shownTemperature(m_celsius, m_units)));
    if (shown != current) {
        m_celsius = supplyTemperatureWithin(toStored(shown, Quantity::Temperature, m_units));
        // Kept for the next start; a store that cannot be written keeps
        // the value for this session, and the start-up reports the store.
        (void)WriteSetting(QString::fromLatin1(kReportSection), QString::fromLatin1(kSupplyAirTemperatureKey),
                           QString::fromStdString(supplyTemperatureSetting(m_celsius)));
    }
    showFigures();
    Q_EMIT supplyTemperatureChanged(m_celsius);
}

// The unit and range of the box; the temperature kept stays as it is.
// The range and unit change quietly (a range between the two systems'
// would clamp the value on the way), then the box's handling runs once.
void SplitSection::showUnits()
{
    {
        const QSignalBlocker quiet(m_supply);
        const bool us = m_units == UnitSystem::American;
        m_supply->setSuffix(us ? QStringLiteral(" °F") : QStringLiteral(" °C"));
        m_supply->setRange(shownTemperature(kLowestSupplyTemperature, m_units),
                           shownTemperature(kHighestSupplyTemperature, m_units));
        m_supply->setValue(shownTemperature(m_celsius, m_units));
    }
    supplyBoxChanged(m_supply->value());
}

void SplitSection::showFigures()
{
    const ReportCalculation &c = calculation();
    m_split = loadSplit(c.details, m_celsius);
    m_figures->setText(joined(splitSummaryLines(m_split, m_units, c.decimalSeparator)));
    // The formulas with their numbers, for a second look.
    m_figures->setToolTip(joined(roomSplitLines(m_split, m_units, c.decimalSeparator)));
    QStringList notes;
    for (const SplitNote &note : splitNotes(m_split, m_units, c.decimalSeparator))
        notes << QStringLiteral("\u2022 ") + QString::fromStdString(note.text);
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());
}

QString SplitSection::figuresText() const { return m_figures->text(); }

QString SplitSection::notesText() const { return m_notes->text(); }

} // namespace kelvane
