#pragma once

// frm2 "Fenestration": up to eight apertures, each a group of identical
// apertures with a product, its place, size, quantity and shading. The
// controls after the product list sit in the aperture's panel picF(a),
// shown only while a product is chosen.

#include "screens/inputscreen.h"

#include <array>

class QComboBox;
class QGridLayout;

namespace kelvane {

class FenestrationScreen : public InputScreen {
    Q_OBJECT
public:
    FenestrationScreen(AppContext &context, ReferenceList &fenestration, QWidget *parent = nullptr);

    void load() override;

private:
    void buildBlock(QGridLayout *grid, int top, int firstAperture);
    void buildAperture(QGridLayout *grid, int top, int column, int a);
    void bindHandling(int a);
    void showShadePercent(int a);

    // Aperture arrays are indexed 1 to 8, like the record.
    std::array<QComboBox *, 9> m_fenName{};
    std::array<QWidget *, 9> m_picF{};
    std::array<QComboBox *, 9> m_instPlace{};
    std::array<NumericBox *, 9> m_apertHeight{};
    std::array<NumericBox *, 9> m_apertWidth{};
    std::array<NumericBox *, 9> m_fenNumber{};
    std::array<QComboBox *, 9> m_extShade{};
    std::array<NumericBox *, 9> m_shadePercent{};
    std::array<QComboBox *, 9> m_intShade{};
};

} // namespace kelvane
