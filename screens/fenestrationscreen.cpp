/*
 * Builds the Fenestration screen as two blocks of four aperture columns, each column a product
 * list above a panel of that aperture's other controls, and binds every control to its record
 * field. Choosing a product runs the shared product handling, which shows or hides the aperture's
 * panel. The exterior shading list shows or hides the shaded-area box. load fills the fixed lists,
 * then loads the product table.
 */
#include "screens/fenestrationscreen.h"

#include "model/lists.h"
#include "refdb/referencelist.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"
#include "screens/numericbox.h"
#include "shared/appcontext.h"
#include "units/refill.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace kelvane {
namespace {

const char *const kRowCaptions[] = {"Fenestration Product", "Place of Installation", "Aperture Height",
                                    "Aperture Width",       "Total Quantity",        "Exterior Shading",
                                    "Shaded Area Percentage", "Interior Shading"};
constexpr int kRowsPerBlock = 1 + 8;   // heading and eight rows
constexpr int kApertureColumns = 4;
constexpr int kProductChars = 18;

} // namespace

FenestrationScreen::FenestrationScreen(AppContext &context, ReferenceList &fenestration, QWidget *parent)
    : InputScreen(context, fenestration, InputForm::Fenestration, kFenestrationForm, QStringLiteral("Fenestration"), 142, parent)
{
    QGridLayout *grid = screenGrid(page(), true);
    buildBlock(grid, 0, kFirstAperture);
    // Row 9 stays empty between the two blocks; its minimum height keeps a gap of one row there,
    // which an empty grid row would not have.
    grid->setRowMinimumHeight(kRowsPerBlock, rowHeight());
    buildBlock(grid, kRowsPerBlock + 1, kFirstAperture + kApertureColumns);
    for (int c = 1; c <= kApertureColumns; ++c)
        grid->setColumnStretch(c, 1);
    // Row 19, just below the second block, takes all extra height, so both blocks stay together at
    // the top.
    grid->setRowStretch(2 * kRowsPerBlock + 1, 1);

    QList<QWidget *> order;
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        bindHandling(a);
        // Down one aperture's column, then on to the next aperture.
        order << m_fenName[a] << m_instPlace[a] << m_apertHeight[a] << m_apertWidth[a] << m_fenNumber[a]
              << m_extShade[a] << m_shadePercent[a] << m_intShade[a];
    }
    chainTabOrder(order);
}

void FenestrationScreen::buildBlock(QGridLayout *grid, int top, int firstAperture)
{
    QWidget *p = page();
    for (int r = 0; r < 8; ++r)
        grid->addWidget(caption(QString::fromLatin1(kRowCaptions[r]), p), top + 1 + r, 0);
    for (int c = 0; c < kApertureColumns; ++c) {
        const int a = firstAperture + c;
        grid->addWidget(columnHeading(QStringLiteral("Aperture %1").arg(a), p), top, 1 + c);
        buildAperture(grid, top, 1 + c, a);
    }
}

void FenestrationScreen::buildAperture(QGridLayout *grid, int top, int column, int a)
{
    // The object names carry the aperture's index, as "cboFenName(3)". The refill finds each
    // control by that name, and bindPosition finds the list's record field by it, so the names
    // must match the control tables.
    m_fenName[a] = referenceDropDown(indexedName("cboFenName", a), kProductChars, page());
    grid->addWidget(m_fenName[a], top + 1, column);

    auto *panel = new QWidget(page());
    panel->setObjectName(indexedName("picF", a));
    // The panel keeps its place while hidden, so hiding it for an aperture without a product
    // leaves the other columns and the captions where they are.
    keepPlaceWhenHidden(panel);
    m_picF[a] = panel;
    QGridLayout *l = screenGrid(panel, false);
    m_instPlace[a] = dropDown(indexedName("cboInstPlace", a), panel);
    m_apertHeight[a] = numericBox("txtApertHeight", a, panel);
    m_apertWidth[a] = numericBox("txtApertWidth", a, panel);
    m_fenNumber[a] = numericBox("txtFenNumber", a, panel);
    m_extShade[a] = dropDown(indexedName("cboExtShade", a), panel);
    m_shadePercent[a] = numericBox("txtShadePercent", a, panel);
    m_intShade[a] = dropDown(indexedName("cboIntShade", a), panel);
    // The shaded-area box keeps its place too, so the interior shading list below it does not move
    // up when the box hides.
    keepPlaceWhenHidden(m_shadePercent[a]);
    QWidget *rows[] = {m_instPlace[a], m_apertHeight[a], m_apertWidth[a], m_fenNumber[a],
                       m_extShade[a],  m_shadePercent[a], m_intShade[a]};
    for (int r = 0; r < 7; ++r)
        l->addWidget(rows[r], r, 0);
    const QString heading = QStringLiteral("Aperture %1").arg(a);
    // The product list takes caption 0, and panel row r takes caption r + 1; for aperture 3 the
    // height box is announced as "Aperture 3 height".
    setAccessibleLabel(m_fenName[a], columnControlName(heading, QString::fromLatin1(kRowCaptions[0])));
    for (int r = 0; r < 7; ++r)
        setAccessibleLabel(rows[r], columnControlName(heading, QString::fromLatin1(kRowCaptions[r + 1])));
    grid->addWidget(panel, top + 2, column, 7, 1);
}

void FenestrationScreen::bindHandling(int a)
{
    // Each lambda captures its own aperture index, so the product handling stores that aperture's
    // name and shows or hides only that aperture's panel.
    onChange(m_fenName[a], context().prompts,
             [this, a] { chooseProduct(m_fenName[a], NameField::Fenestration, a, m_picF[a]); });
    bindPosition(m_instPlace[a]);
    bindPosition(m_extShade[a], [this, a] { showShadePercent(a); });
    bindPosition(m_intShade[a]);
}

void FenestrationScreen::load()
{
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        fill(m_instPlace[a], kInstallationPlaces);
        fill(m_extShade[a], kExteriorShadings);
        fill(m_intShade[a], kInteriorShadings);
    }
    loadReferenceList();
}

void FenestrationScreen::showShadePercent(int a)
{
    // The box shows only while the exterior shading list is on its second entry, and hides on any
    // other choice.
    m_shadePercent[a]->setVisible(m_extShade[a]->currentText() == qtext(kExteriorShadings[1]));
}

} // namespace kelvane
