#pragma once

// frm3 "Regime": the room's set point, the outdoor climate (a city, or the
// default climate of a hemisphere), ventilation, ground temperature, the
// maintenance heat gains in detail or as one percentage, and the safety
// factor.

#include "screens/inputscreen.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

namespace kelvane {

class RegimeScreen : public InputScreen {
    Q_OBJECT
public:
    RegimeScreen(AppContext &context, ReferenceList &cities, QWidget *parent = nullptr);

    void load() override;

private:
    QLayout *buildConditions();
    QLayout *buildClimateAndGains();
    void bindHandling();

    void chooseCity();
    void chooseHemisphere();
    void applyDefaultClimate();
    void showVentilationAir();
    void showMinimumRate();
    void showDetail();

    NumericBox *m_roomTemp = nullptr;
    NumericBox *m_roomHum = nullptr;
    NumericBox *m_ventRate = nullptr;
    QCheckBox *m_sanNorm = nullptr;
    QComboBox *m_roomAmb = nullptr;
    QWidget *m_picMix = nullptr;
    NumericBox *m_ventTemp = nullptr;
    NumericBox *m_ventHum = nullptr;
    NumericBox *m_groundTemp = nullptr;

    QComboBox *m_cityName = nullptr;
    QComboBox *m_utopia = nullptr;
    QLabel *m_utopiaDef = nullptr;
    QLabel *m_cityClimate = nullptr;  // lblCityClimate: the chosen city's climate
    QFrame *m_miscGainsFrame = nullptr;
    QComboBox *m_cracks = nullptr;
    NumericBox *m_people = nullptr;
    QComboBox *m_activity = nullptr;
    NumericBox *m_sanNormRate = nullptr;
    NumericBox *m_electric = nullptr;
    NumericBox *m_nonelectric = nullptr;
    QLabel *m_miscGainsCaption = nullptr;
    NumericBox *m_miscGains = nullptr;
    QCheckBox *m_miscDet = nullptr;
    NumericBox *m_safety = nullptr;
};

} // namespace kelvane
