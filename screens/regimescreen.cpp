#include "screens/regimescreen.h"

#include "model/caches.h"
#include "model/lists.h"
#include "refdb/referencelist.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"
#include "screens/numericbox.h"
#include "shared/appcontext.h"
#include "units/refill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvane {
namespace {

constexpr int kCityChars = 22;

// The captions here are long; on a narrow screen they take two lines.
QLabel *wrappingCaption(const QString &text, QWidget *parent)
{
    QLabel *label = caption(text, parent);
    label->setWordWrap(true);
    // Never more than two lines.
    const int full = label->fontMetrics().horizontalAdvance(text) + 8;
    label->setMinimumWidth(std::min(full, std::max(full * 6 / 10, 140)));
    return label;
}

QLabel *addRow(QGridLayout *grid, int row, const QString &text, QWidget *control)
{
    QLabel *label = wrappingCaption(text, control->parentWidget());
    label->setBuddy(control);
    setAccessibleLabel(control, text);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return label;
}

} // namespace

RegimeScreen::RegimeScreen(AppContext &context, ReferenceList &cities, QWidget *parent)
    : InputScreen(context, cities, InputForm::Regime, kRegimeForm, QStringLiteral("Regime"), 143, parent)
{
    auto *halves = new QHBoxLayout(page());
    halves->setSpacing(32);
    halves->addLayout(buildConditions(), 1);
    halves->addLayout(buildClimateAndGains(), 1);
    bindHandling();
    chainTabOrder({m_roomTemp, m_roomHum, m_ventRate, m_sanNorm, m_roomAmb, m_ventTemp, m_ventHum, m_groundTemp,
                   m_cityName, m_utopia, m_cracks, m_people, m_activity, m_sanNormRate, m_electric,
                   m_nonelectric, m_miscGains, m_miscDet, m_safety});
}

QLayout *RegimeScreen::buildConditions()
{
    QWidget *p = page();
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_roomTemp = numericBox("txtRoomTemp", -1, p);
    m_roomHum = numericBox("txtRoomHum", -1, p);
    m_ventRate = numericBox("txtVentRate", -1, p);
    m_sanNorm = new QCheckBox(QStringLiteral("Minimum Rate"), p);
    m_sanNorm->setObjectName(QStringLiteral("chkSanNorm"));
    keepPlaceWhenHidden(m_sanNorm);
    m_roomAmb = dropDown(QStringLiteral("cboRoomAmb"), p);
    m_groundTemp = numericBox("txtGroundTemp", -1, p);

    addRow(grid, 0, QStringLiteral("Room Space Air Temperature Setpoint"), m_roomTemp);
    addRow(grid, 1, QStringLiteral("Room Space Air Relative Humidity"), m_roomHum);
    addRow(grid, 2, QStringLiteral("Room Volume Ventilation Air Exchange Rate"), m_ventRate);
    grid->addWidget(m_sanNorm, 3, 1);
    addRow(grid, 4, QStringLiteral("Room Volume Ventilation"), m_roomAmb);

    // The forced-air boxes show and hide together; their captions stay.
    m_picMix = new QWidget(p);
    m_picMix->setObjectName(QStringLiteral("picMix"));
    keepPlaceWhenHidden(m_picMix);
    QGridLayout *mix = screenGrid(m_picMix, false);
    m_ventTemp = numericBox("txtVentTemp", -1, m_picMix);
    m_ventHum = numericBox("txtVentHum", -1, m_picMix);
    mix->addWidget(m_ventTemp, 0, 0);
    mix->addWidget(m_ventHum, 1, 0);
    grid->addWidget(wrappingCaption(QStringLiteral("Room Volume Ventilation Air Temperature"), p), 5, 0);
    grid->addWidget(wrappingCaption(QStringLiteral("Room Volume Ventilation Air Relative Humidity"), p), 6, 0);
    setAccessibleLabel(m_ventTemp, QStringLiteral("Room Volume Ventilation Air Temperature"));
    setAccessibleLabel(m_ventHum, QStringLiteral("Room Volume Ventilation Air Relative Humidity"));
    grid->addWidget(m_picMix, 5, 1, 2, 1);

    addRow(grid, 7, QStringLiteral("Temperature of Ground under Room Floor"), m_groundTemp);
    grid->setRowStretch(8, 1);
    // Spare width first unwraps the captions, the rest goes beside the boxes.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

QLayout *RegimeScreen::buildClimateAndGains()
{
    QWidget *p = page();

    // The frame first: its captions decide how wide the caption column of
    // the whole right half is, so that the boxes inside and outside the
    // frame start on one line.
    m_miscGainsFrame = new QFrame(p);
    m_miscGainsFrame->setObjectName(QStringLiteral("fraMiscGains"));
    m_miscGainsFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    keepPlaceWhenHidden(m_miscGainsFrame);
    constexpr int kFramePadding = 8;
    auto *framed = new QVBoxLayout(m_miscGainsFrame);
    framed->setContentsMargins(kFramePadding, kFramePadding, kFramePadding, kFramePadding);
    framed->addWidget(columnHeading(QStringLiteral("Maintenance Heat Gains"), m_miscGainsFrame), 0, Qt::AlignLeft);
    auto *frame = new QGridLayout;
    frame->setHorizontalSpacing(8);
    frame->setVerticalSpacing(4);
    framed->addLayout(frame);
    m_cracks = dropDown(QStringLiteral("cboCracks"), m_miscGainsFrame);
    m_people = numericBox("txtPeople", -1, m_miscGainsFrame);
    m_activity = dropDown(QStringLiteral("cboActivity"), m_miscGainsFrame);
    m_sanNormRate = numericBox("txtSanNorm", -1, m_miscGainsFrame);
    keepPlaceWhenHidden(m_sanNormRate);
    m_electric = numericBox("txtElectric", -1, m_miscGainsFrame);
    m_nonelectric = numericBox("txtNonelectric", -1, m_miscGainsFrame);
    QList<QLabel *> inner = {
        addRow(frame, 0, QStringLiteral("Infiltration"), m_cracks),
        addRow(frame, 1, QStringLiteral("Number of People Appearing Inside at One Time"), m_people),
        addRow(frame, 2, QStringLiteral("Degree of Activity"), m_activity),
        addRow(frame, 3, QStringLiteral("Minimum Rate of Outside Air Supply per Person"), m_sanNormRate),
        addRow(frame, 4, QStringLiteral("Daily Average Total Power of Electric Appliances"), m_electric),
        addRow(frame, 5, QStringLiteral("Daily Average Total Heat Gain from Miscellaneous Sources"), m_nonelectric)};
    frame->setColumnStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_cityName = referenceDropDown(QStringLiteral("cboCityName"), kCityChars, p);
    m_utopia = dropDown(QStringLiteral("cboUtopia"), p);
    m_utopiaDef = new QLabel(p);
    m_utopiaDef->setObjectName(QStringLiteral("lblUtopiaDef"));
    m_utopiaDef->setMinimumHeight(rowHeight());
    keepPlaceWhenHidden(m_utopia);
    keepPlaceWhenHidden(m_utopiaDef);
    setAccessibleLabel(m_utopia, QStringLiteral("Hemisphere"));
    // The climate of a chosen city, where the default parameters show theirs,
    // so the figures the calculation uses can be checked.
    m_cityClimate = new QLabel(p);
    m_cityClimate->setObjectName(QStringLiteral("lblCityClimate"));
    m_cityClimate->setMinimumHeight(rowHeight());
    m_cityClimate->hide();
    QList<QLabel *> outer = {addRow(grid, 0, QStringLiteral("City"), m_cityName)};
    grid->addWidget(m_utopia, 0, 2);
    grid->addWidget(m_utopiaDef, 1, 1, 1, 2);
    grid->addWidget(m_cityClimate, 1, 1, 1, 2);
    grid->addWidget(m_miscGainsFrame, 2, 0, 1, 3);

    m_miscGainsCaption = wrappingCaption(QStringLiteral("Maintenance Heat Gains Percentage"), p);
    m_miscGainsCaption->setObjectName(QStringLiteral("lblMiscGains"));
    keepPlaceWhenHidden(m_miscGainsCaption);
    m_miscGains = numericBox("txtMiscGains", -1, p);
    keepPlaceWhenHidden(m_miscGains);
    m_miscGainsCaption->setBuddy(m_miscGains);
    setAccessibleLabel(m_miscGains, m_miscGainsCaption->text());
    m_miscDet = new QCheckBox(QStringLiteral("Detailed"), p);
    m_miscDet->setObjectName(QStringLiteral("chkMiscDet"));
    grid->addWidget(m_miscGainsCaption, 3, 0);
    grid->addWidget(m_miscGains, 3, 1);
    grid->addWidget(m_miscDet, 3, 2);
    outer << m_miscGainsCaption;

    m_safety = numericBox("txtSafety", -1, p);
    outer << addRow(grid, 4, QStringLiteral("Safety Factor Percentage"), m_safety);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    int width = 0;
    for (QLabel *label : std::as_const(inner))
        width = std::max(width, label->minimumWidth());
    for (QLabel *label : std::as_const(inner))
        label->setFixedWidth(width);
    for (QLabel *label : std::as_const(outer))
        label->setFixedWidth(width + m_miscGainsFrame->frameWidth() + kFramePadding);
    return grid;
}

void RegimeScreen::bindHandling()
{
    bindCheck(m_sanNorm, [this] { showMinimumRate(); });
    bindPosition(m_roomAmb, [this] { showVentilationAir(); });
    onChange(m_cityName, context().prompts, [this] { chooseCity(); });
    bindPosition(m_utopia, [this] { chooseHemisphere(); });
    bindPosition(m_cracks);
    bindPosition(m_activity);
    bindCheck(m_miscDet, [this] { showDetail(); });
}

void RegimeScreen::load()
{
    fill(m_roomAmb, kVentilationKinds);
    fill(m_cracks, kInfiltrationLevels);
    fill(m_utopia, kHemispheres);
    fill(m_activity, kActivities);
    loadReferenceList();
}

void RegimeScreen::chooseCity()
{
    const QString chosen = m_cityName->currentText();
    record().CityName.assign(chosen.toStdString());
    session().caches.missingCity.clear();
    session().noteEdit();

    const bool defaults = chosen == qtext(kDefaultParametersEntry);
    // A city the table lost after the list was filled counts as the
    // default parameters: the chosen hemisphere's climate stands in.
    if (const auto city = chosenCity(chosen.toStdString(), [this](std::string_view name) { return list().city(qtext(name)); }))
        session().caches.CityData = *city;
    else
        applyDefaultClimate();
    m_utopia->setVisible(defaults);
    m_utopiaDef->setVisible(defaults);
    m_cityClimate->setText(defaults ? QString() : QString::fromStdString(climateCaption(session().caches.CityData)));
    m_cityClimate->setVisible(!defaults);
}

void RegimeScreen::chooseHemisphere()
{
    if (m_cityName->currentText() == qtext(kDefaultParametersEntry))
        applyDefaultClimate();
}

void RegimeScreen::applyDefaultClimate()
{
    // Without a hemisphere chosen, the climate and its caption stay.
    if (const HemisphereClimate *h = hemisphereClimate(m_utopia->currentText().toStdString())) {
        session().caches.CityData = h->climate;
        m_utopiaDef->setText(qtext(h->caption));
    }
}

void RegimeScreen::showVentilationAir()
{
    const QString kind = m_roomAmb->currentText();
    if (kind == qtext(kVentilationKinds[0]))
        m_picMix->hide();
    else if (kind == qtext(kVentilationKinds[1]))
        m_picMix->show();
}

void RegimeScreen::showMinimumRate()
{
    m_sanNormRate->setVisible(m_sanNorm->isChecked());
}

void RegimeScreen::showDetail()
{
    const bool detailed = m_miscDet->isChecked();
    m_miscGainsFrame->setVisible(detailed);
    m_sanNorm->setVisible(detailed);
    m_miscGainsCaption->setVisible(!detailed);
    m_miscGains->setVisible(!detailed);
}

} // namespace kelvane
