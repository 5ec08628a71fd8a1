#pragma once

// frm1 "Enclosures": the room's layout, construction, orientation, height
// and wall lengths, and per enclosure the insulation, its layers, the kind
// of space beyond it, the adjacent temperature and the solar portion.
//
// Enclosure slot e: 0 walls 5 and 6 together (L-shaped rooms only; its
// controls sit in the panel picL), 1 to 4 walls 1 to 4, 5 ceiling,
// 6 floor (no solar portion).

#include "screens/inputscreen.h"

#include <array>

class QComboBox;
class QGridLayout;
class QLabel;

namespace kelvane {

class RoomSketch;

class EnclosuresScreen : public InputScreen {
    Q_OBJECT
public:
    EnclosuresScreen(AppContext &context, ReferenceList &insulation, QWidget *parent = nullptr);

    void load() override;

private:
    void buildWallBlock(QGridLayout *grid);
    void buildCeilingAndFloor(QGridLayout *grid);
    void createEnclosureControls(int e, QWidget *parent);
    void bindHandling();
    void setTabOrder();

    void showWallOrientations();
    void switchLayout();
    bool copyAndDerive(int wall);
    bool showDerivedLength(int wall);
    void showHeight();
    void showType(int e);

    QComboBox *m_wallOrient = nullptr;
    QComboBox *m_roomLayout = nullptr;
    QComboBox *m_roomConstr = nullptr;
    NumericBox *m_wallHeight = nullptr;
    std::array<NumericBox *, 5> m_wallLength{};    // [1..4]: txtWallLength(1..2), txtLWallLength(3..4)
    std::array<QLabel *, 7> m_orientLabel{};        // [2..6]
    std::array<QLabel *, 7> m_heightLabel{};        // [2..6]
    std::array<QLabel *, 7> m_lengthLabel{};        // [5..6]
    std::array<QComboBox *, 7> m_isolName{};        // [0..6]
    std::array<NumericBox *, 7> m_isolCount{};
    std::array<QComboBox *, 7> m_intPos{};
    std::array<NumericBox *, 7> m_intTemp{};
    std::array<NumericBox *, 7> m_solarPercent{};   // [0..5], none for the floor
    QWidget *m_picL = nullptr;
    RoomSketch *m_sketch = nullptr;
};

} // namespace kelvane
