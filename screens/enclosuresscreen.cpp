/*
 * Lays out the Enclosures input screen on one grid. Walls 1 to 4 take columns 1 to 4, walls 5 and
 * 6 share a panel over columns 5 and 6, and the ceiling and floor sit below beside a room sketch
 * with the layout and construction lists. The constructor builds the controls, then binds their
 * handling and tab order; load fills the lists. Only wall 1's orientation and height and the
 * lengths of walls 1 to 4 are entered. The handling copies or derives the rest into labels and
 * shows or hides controls by layout and enclosure type.
 */
#include "screens/enclosuresscreen.h"

#include "model/lists.h"
#include "refdb/referencelist.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"
#include "screens/numericbox.h"
#include "screens/roomsketch.h"
#include "shared/appcontext.h"
#include "units/refill.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvane {
namespace {

// Rows of the upper block; the lower block repeats the enclosure rows.
enum Row { Heading, Orientation, Height, Length, Insulation, Layers, Type, Temperature, Solar, EnclosureRows = 5 };

// Captions of the five enclosure rows, in Row order from Insulation, so row r takes entry r -
// Insulation.
const char *const kEnclosureCaptions[] = {"Insulation", "Number of Insulation Layers", "Type",
                                          "Adjacent Room Temperature", "Portion of Solar Radiation"};

// The column an enclosure slot stands in, as the screen heads it.
QString enclosureColumn(int e)
{
    // Slot 0 is the shared column of walls 5 and 6, and slots 1 to 4 are walls 1 to 4.
    switch (e) {
    case 0:
        return QStringLiteral("Walls 5 and 6");
    case kCeiling:
        return QStringLiteral("Ceiling");
    case kFloor:
        return QStringLiteral("Floor");
    default:
        return QStringLiteral("Wall %1").arg(e);
    }
}

constexpr int kCaptionColumn = 0;
constexpr int kWalls56Column = 5;   // walls 5 and 6 take columns 5 and 6
// Row 10: the upper block ends at Solar (8), and row 9 is a gap whose minimum height the
// constructor sets.
constexpr int kLowerBlockTop = Solar + 2;
constexpr int kInsulationChars = 12;

} // namespace

EnclosuresScreen::EnclosuresScreen(AppContext &context, ReferenceList &insulation, QWidget *parent)
    : InputScreen(context, insulation, InputForm::Enclosures, kEnclosuresForm, QStringLiteral("Enclosures"), 141, parent)
{
    QGridLayout *grid = screenGrid(page(), true);
    buildWallBlock(grid);
    buildCeilingAndFloor(grid);
    // Walls 5 and 6 share one column of enclosure controls between them.
    for (int c = 1; c <= 6; ++c)
        grid->setColumnStretch(c, c < kWalls56Column ? 2 : 1);
    // With the stretches above, columns 5 and 6 at 1 each together match one column of walls 1 to
    // 4 at 2. The lower block fills rows 10 to 15, so row 16 takes the spare height.
    grid->setRowStretch(kLowerBlockTop + EnclosureRows + 1, 1);
    grid->setRowMinimumHeight(kLowerBlockTop - 1, rowHeight());

    // Handling is bound only after every control exists, because the side effects write across
    // columns, such as wall 1's orientation into the labels of walls 2 to 6.
    bindHandling();
    setTabOrder();
}

void EnclosuresScreen::createEnclosureControls(int e, QWidget *parent)
{
    // The floor gets no solar box, so its entry stays empty and is skipped when naming and
    // placing. The boxes that showType hides are passed to keepPlaceWhenHidden.
    m_isolName[e] = referenceDropDown(indexedName("cboIsolName", e), kInsulationChars, parent);
    m_isolCount[e] = numericBox("txtIsolCount", e, parent);
    m_intPos[e] = dropDown(indexedName("cboIntPos", e), parent);
    m_intTemp[e] = numericBox("txtIntTemp", e, parent);
    keepPlaceWhenHidden(m_isolCount[e]);
    keepPlaceWhenHidden(m_intTemp[e]);
    if (e != kFloor) {
        m_solarPercent[e] = numericBox("txtSolarPercent", e, parent);
        keepPlaceWhenHidden(m_solarPercent[e]);
    }
    // Listed in row order so index r matches kEnclosureCaptions[r]. For the ceiling slot, r 0 is
    // named from "Ceiling" and "Insulation".
    QWidget *const rows[] = {m_isolName[e], m_isolCount[e], m_intPos[e], m_intTemp[e], m_solarPercent[e]};
    for (int r = 0; r < EnclosureRows; ++r) {
        if (rows[r])
            setAccessibleLabel(rows[r], columnControlName(enclosureColumn(e), QString::fromLatin1(kEnclosureCaptions[r])));
    }
}

void EnclosuresScreen::buildWallBlock(QGridLayout *grid)
{
    QWidget *p = page();
    const char *const captions[] = {"Orientation", "Height", "Length"};
    for (int r = Orientation; r <= Length; ++r)
        grid->addWidget(caption(QString::fromLatin1(captions[r - Orientation]), p), r, kCaptionColumn);
    for (int r = Insulation; r <= Solar; ++r)
        grid->addWidget(caption(QString::fromLatin1(kEnclosureCaptions[r - Insulation]), p), r, kCaptionColumn);
    for (int w = 1; w <= 6; ++w)
        grid->addWidget(columnHeading(QStringLiteral("Wall %1").arg(w), p), Heading, w);

    // Only wall 1 has an editable orientation and height; walls 2 to 6 show them in labels the
    // handling fills.
    m_wallOrient = dropDown(QStringLiteral("cboWallOrient"), p);
    m_wallHeight = numericBox("txtWallHeight", -1, p);
    grid->addWidget(m_wallOrient, Orientation, 1);
    grid->addWidget(m_wallHeight, Height, 1);
    setAccessibleLabel(m_wallOrient, QStringLiteral("Wall 1 orientation"));
    setAccessibleLabel(m_wallHeight, QStringLiteral("Height of all walls"));
    for (int w = 2; w <= 4; ++w) {
        m_orientLabel[w] = valueLabel(indexedName("lblWallOrient", w), p);
        m_heightLabel[w] = valueLabel(indexedName("lblWallHeight", w), p);
        grid->addWidget(m_orientLabel[w], Orientation, w);
        grid->addWidget(m_heightLabel[w], Height, w);
    }
    for (int w = 1; w <= 4; ++w) {
        // The lengths of walls 5 and 6 are never typed; they are derived into labels.
        m_wallLength[w] = numericBox(w <= 2 ? "txtWallLength" : "txtLWallLength", w, p);
        setAccessibleLabel(m_wallLength[w], columnControlName(QStringLiteral("Wall %1").arg(w), QStringLiteral("Length")));
        grid->addWidget(m_wallLength[w], Length, w);
    }
    for (int e = 1; e <= 4; ++e) {
        createEnclosureControls(e, p);
        grid->addWidget(m_isolName[e], Insulation, e);
        grid->addWidget(m_isolCount[e], Layers, e);
        grid->addWidget(m_intPos[e], Type, e);
        grid->addWidget(m_intTemp[e], Temperature, e);
        grid->addWidget(m_solarPercent[e], Solar, e);
    }

    // Walls 5 and 6: their own two columns, one panel that the layout
    // shows or hides as a whole; the headings above it stay.
    m_picL = new QWidget(p);
    m_picL->setObjectName(QStringLiteral("picL"));
    keepPlaceWhenHidden(m_picL);
    // The panel's grid sits one row higher (Orientation - 1 = 0) in columns 0 and 1, since the
    // heading row stays in the outer grid.
    QGridLayout *l = screenGrid(m_picL, false);
    for (int w = 5; w <= 6; ++w) {
        m_orientLabel[w] = valueLabel(indexedName("lblWallOrient", w), m_picL);
        m_heightLabel[w] = valueLabel(indexedName("lblWallHeight", w), m_picL);
        m_lengthLabel[w] = valueLabel(indexedName("lblWallLength", w), m_picL);
        l->addWidget(m_orientLabel[w], Orientation - 1, w - 5);
        l->addWidget(m_heightLabel[w], Height - 1, w - 5);
        l->addWidget(m_lengthLabel[w], Length - 1, w - 5);
        l->setColumnStretch(w - 5, 1);
    }
    // One set of enclosure controls, spanning both panel columns, serves walls 5 and 6.
    createEnclosureControls(0, m_picL);
    l->addWidget(m_isolName[0], Insulation - 1, 0, 1, 2);
    l->addWidget(m_isolCount[0], Layers - 1, 0, 1, 2);
    l->addWidget(m_intPos[0], Type - 1, 0, 1, 2);
    l->addWidget(m_intTemp[0], Temperature - 1, 0, 1, 2);
    l->addWidget(m_solarPercent[0], Solar - 1, 0, 1, 2);
    // The panel covers rows 1 to 8 (Solar - Orientation + 1 = 8 rows), so hiding it leaves the
    // "Wall 5" and "Wall 6" headings showing.
    grid->addWidget(m_picL, Orientation, kWalls56Column, Solar - Orientation + 1, 2);
}

void EnclosuresScreen::buildCeilingAndFloor(QGridLayout *grid)
{
    QWidget *p = page();
    const int top = kLowerBlockTop;
    grid->addWidget(columnHeading(QStringLiteral("Ceiling"), p), top, 1);
    grid->addWidget(columnHeading(QStringLiteral("Floor"), p), top, 2);
    for (int r = 0; r < EnclosureRows; ++r)
        grid->addWidget(caption(QString::fromLatin1(kEnclosureCaptions[r]), p), top + 1 + r, kCaptionColumn);
    // The ceiling goes to column 1 and the floor to column 2, from row top + 1 down. The floor's
    // missing solar box leaves row top + 5 empty in column 2.
    for (int e : {kCeiling, kFloor}) {
        const int column = e == kCeiling ? 1 : 2;
        createEnclosureControls(e, p);
        grid->addWidget(m_isolName[e], top + 1, column);
        grid->addWidget(m_isolCount[e], top + 2, column);
        grid->addWidget(m_intPos[e], top + 3, column);
        grid->addWidget(m_intTemp[e], top + 4, column);
        if (m_solarPercent[e])
            grid->addWidget(m_solarPercent[e], top + 5, column);
    }

    // The room sketch, with the layout and construction lists below it.
    auto *corner = new QWidget(p);
    auto *v = new QVBoxLayout(corner);
    v->setContentsMargins(0, 0, 0, 0);
    m_sketch = new RoomSketch(corner);
    v->addWidget(m_sketch, 1);
    auto *lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    m_roomLayout = dropDown(QStringLiteral("cboRoomLayout"), corner);
    m_roomConstr = dropDown(QStringLiteral("cboRoomConstr"), corner);
    QLabel *layoutCaption = caption(QStringLiteral("Configuration"), corner);
    QLabel *constructionCaption = caption(QStringLiteral("Construction"), corner);
    layoutCaption->setBuddy(m_roomLayout);
    constructionCaption->setBuddy(m_roomConstr);
    setAccessibleLabel(m_roomLayout, layoutCaption->text());
    setAccessibleLabel(m_roomConstr, constructionCaption->text());
    lists->addWidget(layoutCaption, 0, 1);
    lists->addWidget(m_roomLayout, 0, 2);
    lists->addWidget(constructionCaption, 1, 1);
    lists->addWidget(m_roomConstr, 1, 2);
    // Column 0 of the lists' grid holds nothing and takes the stretch, pushing the captions and
    // lists to the right.
    lists->setColumnStretch(0, 1);
    v->addLayout(lists);
    // The sketch corner spans the heading row and all five enclosure rows, six rows in all, over
    // columns 3 to 6.
    grid->addWidget(corner, top, 3, EnclosureRows + 1, 4);
}

void EnclosuresScreen::bindHandling()
{
    bindPosition(m_wallOrient, [this] { showWallOrientations(); });
    bindPosition(m_roomLayout, [this] { switchLayout(); });
    bindPosition(m_roomConstr);
    // The height side effect always returns true. A length's side effect returns whether a derived
    // length could be shown.
    m_wallHeight->setSideEffect([this] {
        showHeight();
        return true;
    });
    for (int w = 1; w <= 4; ++w)
        m_wallLength[w]->setSideEffect([this, w] { return copyAndDerive(w); });
    // Every surface slot gets type handling and product choice. chooseProduct also receives the
    // slot's layer count box.
    for (int e = 0; e < kSurfaceCount; ++e) {
        bindPosition(m_intPos[e], [this, e] { showType(e); });
        onChange(m_isolName[e], context().prompts,
                 [this, e] { chooseProduct(m_isolName[e], NameField::Insulation, e, m_isolCount[e]); });
    }
}

void EnclosuresScreen::setTabOrder()
{
    // Row by row as the grid reads, then the ceiling and the floor, then
    // the layout and construction lists.
    QList<QWidget *> order{m_wallOrient, m_wallHeight};
    for (int w = 1; w <= 4; ++w)
        order << m_wallLength[w];
    // Slot 0 comes last, so in each row the column of walls 5 and 6 follows wall 4, as the grid
    // reads left to right.
    const int walls[] = {1, 2, 3, 4, 0};
    for (int e : walls)
        order << m_isolName[e];
    for (int e : walls)
        order << m_isolCount[e];
    for (int e : walls)
        order << m_intPos[e];
    for (int e : walls)
        order << m_intTemp[e];
    for (int e : walls)
        order << m_solarPercent[e];
    // Only the ceiling's solar box is listed, since the floor has none.
    order << m_isolName[kCeiling] << m_isolName[kFloor] << m_isolCount[kCeiling] << m_isolCount[kFloor]
          << m_intPos[kCeiling] << m_intPos[kFloor] << m_intTemp[kCeiling] << m_intTemp[kFloor]
          << m_solarPercent[kCeiling] << m_roomLayout << m_roomConstr;
    chainTabOrder(order);
}

void EnclosuresScreen::load()
{
    fill(m_wallOrient, kOrientations);
    // Each slot's type list comes from typeListFor(e), so slots can offer different types.
    for (int e = 0; e < kSurfaceCount; ++e)
        fill(m_intPos[e], typeListFor(e));
    fill(m_roomConstr, kRoomConstructions);
    fill(m_roomLayout, kRoomLayouts);
    loadReferenceList();
}

void EnclosuresScreen::showWallOrientations()
{
    // Wall 1's orientation index picks a row of kWallOrientationTable, whose entries 2 to 6 give
    // the other walls' orientations. An entry must be chosen, since the index is used as it is.
    const auto &walls = kWallOrientationTable[static_cast<std::size_t>(m_wallOrient->currentIndex())];
    for (int w = 2; w <= 6; ++w)
        m_orientLabel[w]->setText(qtext(walls[static_cast<std::size_t>(w)]));
    m_sketch->setWallOneFacing(m_wallOrient->currentIndex());
}

void EnclosuresScreen::switchLayout()
{
    const QString chosen = m_roomLayout->currentText();
    // Walls 3 and 4 take the lengths of walls 1 and 2 through setControlText, so their own
    // handling runs and derives walls 5 and 6. Only then are they disabled and the L panel hidden.
    // A text matching neither layout changes nothing.
    if (chosen == qtext(kRoomLayouts[kRectangular])) {
        setControlText(m_wallLength[3], m_wallLength[1]->text());
        setControlText(m_wallLength[4], m_wallLength[2]->text());
        m_wallLength[3]->setEnabled(false);
        m_wallLength[4]->setEnabled(false);
        m_sketch->showLayout(false);
        m_picL->hide();
    } else if (chosen == qtext(kRoomLayouts[kLShaped])) {
        m_wallLength[3]->setEnabled(true);
        m_wallLength[4]->setEnabled(true);
        m_sketch->showLayout(true);
        m_picL->show();
    }
}

bool EnclosuresScreen::copyAndDerive(int wall)
{
    // Walls 1 and 2 copy their text into the wall that mirroredWall names for the current layout,
    // when it names one (non-zero). That box's handling then runs in turn. The derived wall is
    // wall + 4 for walls 1 and 2 and wall + 2 for walls 3 and 4, so walls 1 and 3 feed wall 5 and
    // walls 2 and 4 feed wall 6.
    if (wall <= 2) {
        if (const int mirrored = mirroredWall(m_roomLayout->currentIndex(), wall))
            setControlText(m_wallLength[mirrored], m_wallLength[wall]->text());
        return showDerivedLength(wall + 4);
    }
    return showDerivedLength(wall + 2);
}

bool EnclosuresScreen::showDerivedLength(int wall)
{
    // When the record gives no derivable length, the label is cleared and false is returned.
    const auto shown = derivedWallLengthText(record(), wall, session().units);
    m_lengthLabel[wall]->setText(shown ? QString::fromStdString(*shown) : QString());
    return shown.has_value();
}

void EnclosuresScreen::showHeight()
{
    // Walls 2 to 6 all show wall 1's height exactly as its box shows it.
    for (int w = 2; w <= 6; ++w)
        m_heightLabel[w]->setText(m_wallHeight->text());
}

void EnclosuresScreen::showType(int e)
{
    // Type entry 0 counts as internal: it shows the adjacent room temperature and hides the solar
    // share. Any other type does the reverse.
    const bool internal = m_intPos[e]->currentText() == qtext(kWallTypes[0]);
    m_intTemp[e]->setVisible(internal);
    if (m_solarPercent[e])
        m_solarPercent[e]->setVisible(!internal);
}

} // namespace kelvane
