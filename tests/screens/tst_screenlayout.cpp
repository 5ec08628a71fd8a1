// How the screens read: they fit a 1024 x 768 display inside the main
// window without scrolling sideways, no caption is cut, and the Tab key
// walks the shown controls in reading order.

#include "screenharness.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Every control a screen can show, shown at once where the rules allow.
void showEverything(ProjectRecord &r)
{
    // The L-shaped layout, the long and short insulation names, the mixed positions and the
    // nonzero regime choices are all set so that every control that depends on one of them is
    // shown at once. Odd surfaces get the twenty-character name, which makes their combo boxes as
    // wide as they get, and even surfaces get the shorter one.
    r.RoomLayout = kLShaped;
    for (int e = 0; e < kSurfaceCount; ++e)
        r.IsolName[e].assign(e % 2 ? "Twenty characters ab" : "Polystyrene 100");
    r.IntPos = {1, 0, 1, 0, 3, 4, 2};
    // The loop covers every aperture from kFirstAperture to kLastAperture inclusive. Odd apertures
    // get shade 1 and even apertures get shade 4, so each shade-dependent layout appears at least
    // once.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        r.FenName[a].assign("Single clear");
        r.ExtShade[a] = static_cast<int16_t>(a % 2 ? 1 : 4);  // opaque shade and louvered shutters
        r.IntShade[a] = 3;
    }
    r.RoomAmb = 1;
    r.SanNorm = 1;
    r.Cracks = 2;
}

// Returns the objectName of the focused widget before each Tab press, so the first entry is
// `first` itself and there are `steps` entries in all. It returns an empty list if the screen
// cannot be activated, and that empty list then fails any comparison with a non-empty expected
// order.
QStringList tabWalk(QWidget *screen, const QString &first, int steps)
{
    QStringList visited;
    if (!activate(screen))
        return visited;
    // TabFocusReason makes the first control take focus as if Tab had reached it.
    control<QWidget>(screen, first)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < steps; ++i) {
        QWidget *focus = QApplication::focusWidget();
        // If no widget holds focus, an empty name is recorded, so the walk shows the gap instead
        // of stopping early.
        visited << (focus ? focus->objectName() : QString());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited;
}

} // namespace

// Runs each screen through two checks, with the record either fresh or with every optional control
// shown: the screen must fit the reduced 1024-pixel window, and Tab must visit a fixed sequence of
// controls.
class TestScreenLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void fitsTheMainWindowAt1024_data();
    void fitsTheMainWindowAt1024();
    void tabOrder_data();
    void tabOrder();

private:
    QWidget *screen(const QString &name);
    // Created once in initTestCase and reset by init before every test function, so all data rows
    // share one harness but start from a fresh record.
    std::unique_ptr<ScreenHarness> m_h;
};

void TestScreenLayout::initTestCase()
{
    m_h = std::make_unique<ScreenHarness>();
}

void TestScreenLayout::init()
{
    failOnUnexpectedWarnings();
    m_h->reset();
}

// Any name other than frm1 or frm2 falls through to frm3.
QWidget *TestScreenLayout::screen(const QString &name)
{
    if (name == QLatin1String("frm1"))
        return m_h->frm1.get();
    if (name == QLatin1String("frm2"))
        return m_h->frm2.get();
    return m_h->frm3.get();
}

// Six rows in all: each of the three screens, once as a new project and once with showEverything
// applied.
void TestScreenLayout::fitsTheMainWindowAt1024_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("everything");
    for (const char *name : {"frm1", "frm2", "frm3"}) {
        QTest::addRow("%s, new project", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, everything shown", name) << QString::fromLatin1(name) << true;
    }
}

void TestScreenLayout::fitsTheMainWindowAt1024()
{
    QFETCH(QString, name);
    QFETCH(bool, everything);
    if (everything) {
        showEverything(m_h->record());
        // The screens show a changed record only after a refill, and the refill must report
        // success before the layout is measured.
        QVERIFY(m_h->refill().ok());
    }
    // The main window's menu, toolbar and status bar take about 120 of
    // the 768 pixels.
    QWidget *s = screen(name);
    s->resize(1024, 648);
    // Processing events lets the layouts settle at the new size before the visibility of the
    // scroll bars is read.
    QApplication::processEvents();

    // The first QScrollArea found under the screen is taken to hold its contents.
    auto *scroll = s->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("needs %1 px").arg(scroll->widget()->minimumSizeHint().width())));
    // The vertical scroll bar must stay hidden as well, so the contents must also fit the
    // 648-pixel height.
    QVERIFY(!scroll->verticalScrollBar()->isVisible());

    // Hidden, word-wrapped and empty labels are skipped, because a wrapping label can grow taller
    // instead of wider. Every other label must be at least as wide as its size hint, otherwise its
    // caption is cut.
    for (QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
        if (!shown(label) || label->wordWrap() || label->text().isEmpty())
            continue;
        QVERIFY2(label->width() >= label->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 \"%2\" is cut").arg(label->objectName(), label->text())));
    }
}

// Each row gives a screen, whether showEverything applies, and the exact focus order expected. The
// walk takes as many Tab steps as the list has names.
void TestScreenLayout::tabOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("everything");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("enclosures of a new project")
        << "frm1" << false
        << QStringList{QStringLiteral("cboWallOrient"),   QStringLiteral("txtWallHeight"),
                       QStringLiteral("txtWallLength(1)"), QStringLiteral("txtWallLength(2)"),
                       QStringLiteral("cboIsolName(1)"),  QStringLiteral("cboIsolName(2)"),
                       QStringLiteral("cboIsolName(3)"),  QStringLiteral("cboIsolName(4)"),
                       QStringLiteral("cboIntPos(1)"),    QStringLiteral("cboIntPos(2)"),
                       QStringLiteral("cboIntPos(3)"),    QStringLiteral("cboIntPos(4)"),
                       QStringLiteral("txtIntTemp(1)"),   QStringLiteral("txtIntTemp(2)"),
                       QStringLiteral("txtIntTemp(3)"),   QStringLiteral("txtIntTemp(4)"),
                       QStringLiteral("cboIsolName(5)"),  QStringLiteral("cboIsolName(6)"),
                       QStringLiteral("cboIntPos(5)"),    QStringLiteral("cboIntPos(6)"),
                       QStringLiteral("txtIntTemp(5)"),   QStringLiteral("txtIntTemp(6)"),
                       QStringLiteral("cboRoomLayout"),   QStringLiteral("cboRoomConstr")};
    // The expected order includes txtShadePercent(1), for aperture 1 with shade 1, but no
    // txtShadePercent(2), for aperture 2 with shade 4. The 16 steps end on cboFenName(3).
    QTest::newRow("fenestration with every product chosen")
        << "frm2" << true
        << QStringList{QStringLiteral("cboFenName(1)"),     QStringLiteral("cboInstPlace(1)"),
                       QStringLiteral("txtApertHeight(1)"), QStringLiteral("txtApertWidth(1)"),
                       QStringLiteral("txtFenNumber(1)"),   QStringLiteral("cboExtShade(1)"),
                       QStringLiteral("txtShadePercent(1)"), QStringLiteral("cboIntShade(1)"),
                       QStringLiteral("cboFenName(2)"),     QStringLiteral("cboInstPlace(2)"),
                       QStringLiteral("txtApertHeight(2)"), QStringLiteral("txtApertWidth(2)"),
                       QStringLiteral("txtFenNumber(2)"),   QStringLiteral("cboExtShade(2)"),
                       QStringLiteral("cboIntShade(2)"),    QStringLiteral("cboFenName(3)")};
    QTest::newRow("regime of a new project")
        << "frm3" << false
        << QStringList{QStringLiteral("txtRoomTemp"),    QStringLiteral("txtRoomHum"),
                       QStringLiteral("txtVentRate"),    QStringLiteral("chkSanNorm"),
                       QStringLiteral("cboRoomAmb"),     QStringLiteral("txtGroundTemp"),
                       QStringLiteral("cboCityName"),    QStringLiteral("cboUtopia"),
                       QStringLiteral("cboCracks"),      QStringLiteral("txtPeople"),
                       QStringLiteral("cboActivity"),    QStringLiteral("txtElectric"),
                       QStringLiteral("txtNonelectric"), QStringLiteral("chkMiscDet"),
                       QStringLiteral("txtSafety")};
}

void TestScreenLayout::tabOrder()
{
    QFETCH(QString, name);
    QFETCH(bool, everything);
    QFETCH(QStringList, order);
    if (everything) {
        showEverything(m_h->record());
        QVERIFY(m_h->refill().ok());
    }
    // The whole visited list is compared, so an extra, missing or reordered control fails the row.
    QCOMPARE(tabWalk(screen(name), order.front(), static_cast<int>(order.size())), order);
}

QTEST_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
