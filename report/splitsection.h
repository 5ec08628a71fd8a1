#pragma once

// The Report panel's sensible and latent section: the room's sensible and
// latent load, sensible heat ratio, moisture to remove, the capacities the
// unit must have and the supply airflow at a supply air temperature the
// user sets here. The temperature is kept in the settings (group "Report",
// key "SupplyAirTemperature", °C), not in the project. The texts are the
// engine's (engine/split.h, engine/workedtext.h), as kelvane-calc and the
// calculation sheet show them.

#include "engine/split.h"
#include "report/detailssection.h"

class QDoubleSpinBox;
class QLabel;

namespace kelvane {

class SplitSection : public DetailsSection {
    Q_OBJECT
public:
    SplitSection();

    // °C. Setting it runs the box's own handling, as typing would.
    double supplyTemperature() const { return m_celsius; }
    void setSupplyTemperature(double celsius);

    const LoadSplit &split() const { return m_split; }
    QString figuresText() const;
    QString notesText() const;

Q_SIGNALS:
    void supplyTemperatureChanged(double celsius);

protected:
    void calculationChanged() override;

private:
    void supplyBoxChanged(double shown);
    void showUnits();
    void showFigures();

    QDoubleSpinBox *m_supply = nullptr;
    QLabel *m_figures = nullptr;
    QLabel *m_notes = nullptr;

    double m_celsius = kDefaultSupplyTemperature;
    LoadSplit m_split;
    UnitSystem m_units = UnitSystem::International;  // the one the box shows
};

} // namespace kelvane
