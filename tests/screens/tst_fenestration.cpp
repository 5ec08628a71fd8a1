// The Fenestration screen: the product choice with its panel and cache,
// the exterior shading with its percentage, and the screen's refill.

#include "screenharness.h"
#include "units/controlwords.h"

#include "screens/formkit.h"
#include "screens/numericbox.h"

using namespace kelvane;
using namespace kelvane::test;

class TestFenestration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void productShowsAndHidesThePanel();
    void productFillsTheCache_data();
    void productFillsTheCache();
    void opaqueShadeShowsThePercentage();
    void anyPlaceInARectangularRoom();
    void refill();
    void refillFailsOnAPositionOutsideItsList_data();
    void refillFailsOnAPositionOutsideItsList();

private:
    QWidget *screen() { return m_h->frm2.get(); }
    QComboBox *list(const char *name, int a) { return control<QComboBox>(screen(), indexedName(name, a)); }
    NumericBox *box(const char *name, int a) { return control<NumericBox>(screen(), indexedName(name, a)); }
    QWidget *panel(int a) { return control<QWidget>(screen(), indexedName("picF", a)); }

    std::unique_ptr<ScreenHarness> m_h;
};

void TestFenestration::init()
{
    failOnUnexpectedWarnings();
    if (!m_h)
        m_h = std::make_unique<ScreenHarness>();
    m_h->reset();
}

void TestFenestration::productShowsAndHidesThePanel()
{
    // A new project shows only the product lists.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        QVERIFY(shown(list("cboFenName", a)));
        QVERIFY(!shown(panel(a)));
    }

    choose(list("cboFenName", 5), QStringLiteral("Single clear"));
    QVERIFY(shown(panel(5)));
    QVERIFY(!shown(panel(4)));
    QCOMPARE(m_h->record().FenName[5].trimmedUtf8(), std::string("Single clear"));
    QVERIFY(m_h->session.docChanged);

    typeInto(box("txtApertHeight", 5), QStringLiteral("1200"));
    choose(list("cboInstPlace", 5), QStringLiteral("Ceiling"));
    choose(list("cboFenName", 5), QStringLiteral("(none)"));
    QVERIFY(!shown(panel(5)));
    QCOMPARE(m_h->record().ApertHeight[5], 1200);
    QCOMPARE(m_h->record().InstPlace[5], 6);
    QCOMPARE(m_h->record().FenName[5].trimmedUtf8(), std::string("(none)"));

    choose(list("cboFenName", 5), QStringLiteral("Film 010"));
    QVERIFY(shown(panel(5)));
    // Hiding the panel took the focus out of the box, which wrote it back.
    QCOMPARE(box("txtApertHeight", 5)->text(), QStringLiteral("1200 mm"));
}

void TestFenestration::productFillsTheCache_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("shgc");

    QTest::addColumn<QString>("figures");

    QTest::newRow("single clear") << "Single clear" << 5.8 << 0.86
                                  << "U 5.800 W/(sq.m ·°C), SHGC 0.860";
    QTest::newRow("shgc 0.005 is held as 0") << "Film 005" << 2.0 << 0.0
                                             << "U 2.000 W/(sq.m ·°C), SHGC 0.000";
    QTest::newRow("shgc 0.010 is kept") << "Film 010" << 2.0 << 0.01
                                        << "U 2.000 W/(sq.m ·°C), SHGC 0.010";
    QTest::newRow("none") << "(none)" << 0.0 << 0.0 << "";
}

void TestFenestration::productFillsTheCache()
{
    QFETCH(QString, product);
    QFETCH(double, u);
    QFETCH(double, shgc);

    choose(list("cboFenName", 8), QStringLiteral("Single clear"));
    choose(list("cboFenName", 8), product);
    const FenItem &slot = m_h->session.caches.FenData[8];
    QCOMPARE(slot.entry, product.toStdString());
    QCOMPARE(slot.u, u);
    QCOMPARE(slot.shgc, shgc);
    QCOMPARE(m_h->session.caches.FenData[7].entry, std::string("(none)"));
    // The figures the calculation uses, beside the list.
    QFETCH(QString, figures);
    QCOMPARE(list("cboFenName", 8)->toolTip(), figures);
}

void TestFenestration::opaqueShadeShowsThePercentage()
{
    choose(list("cboFenName", 2), QStringLiteral("Single clear"));
    NumericBox *percentage = box("txtShadePercent", 2);
    QVERIFY(!shown(percentage));

    choose(list("cboExtShade", 2), QStringLiteral("Opaque Shade"));
    QCOMPARE(m_h->record().ExtShade[2], 1);
    QVERIFY(shown(percentage));
    typeInto(percentage, QStringLiteral("40"));
    leave(percentage);

    choose(list("cboExtShade", 2), QStringLiteral("Venetian Blinds (at 45°)"));
    QCOMPARE(m_h->record().ExtShade[2], 6);
    QVERIFY(!shown(percentage));
    QCOMPARE(m_h->record().ShadePercent[2], 40);

    choose(list("cboExtShade", 2), QStringLiteral("Opaque Shade"));
    QVERIFY(shown(percentage));
    QCOMPARE(percentage->text(), QStringLiteral("40 %"));

    choose(list("cboIntShade", 2), QStringLiteral("Draperies (dark fabric)"));
    QCOMPARE(m_h->record().IntShade[2], 4);
}

void TestFenestration::anyPlaceInARectangularRoom()
{
    QCOMPARE(m_h->record().RoomLayout, kRectangular);
    choose(list("cboFenName", 1), QStringLiteral("Single clear"));
    choose(list("cboInstPlace", 1), QStringLiteral("Wall 6 (West)"));
    QCOMPARE(m_h->record().InstPlace[1], 5);
}

void TestFenestration::refill()
{
    ProjectRecord &r = m_h->record();
    r.FenName[1].assign("Film 005");
    r.FenName[2].assign("Skylight gone");   // not in the table
    r.InstPlace[1] = 6;
    r.ApertHeight[1] = 1500;
    r.ExtShade[1] = 1;
    r.ShadePercent[1] = 250;                // out of range in a file: shown as it is
    r.ExtShade[2] = 1;
    QVERIFY(m_h->frm2->refill().ok());

    QCOMPARE(list("cboFenName", 1)->currentText(), QStringLiteral("Film 005"));
    QVERIFY(shown(panel(1)));
    QCOMPARE(list("cboInstPlace", 1)->currentText(), QStringLiteral("Ceiling"));
    QCOMPARE(box("txtApertHeight", 1)->text(), QStringLiteral("1500 mm"));
    QCOMPARE(box("txtShadePercent", 1)->text(), QStringLiteral("250 %"));
    QVERIFY(shown(box("txtShadePercent", 1)));
    QCOMPARE(m_h->session.caches.FenData[1].shgc, 0.0);
    QCOMPARE(m_h->session.caches.FenData[1].u, 2.0);

    // The missing product shows as "(none)" and stays in the project.
    QCOMPARE(list("cboFenName", 2)->currentText(), QStringLiteral("(none)"));
    QVERIFY(!shown(panel(2)));
    QCOMPARE(r.FenName[2].trimmedUtf8(), std::string("Skylight gone"));
    QCOMPARE(m_h->session.caches.FenData[2].entry, std::string("(none)"));
}

void TestFenestration::refillFailsOnAPositionOutsideItsList_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("exterior");
    QTest::addColumn<int>("interior");
    QTest::addColumn<QString>("control");

    QTest::newRow("place 7") << 7 << 0 << 0 << "cboInstPlace(3)";
    QTest::newRow("exterior shading 8") << 0 << 8 << 0 << "cboExtShade(3)";
    QTest::newRow("interior shading -1") << 0 << 0 << -1 << "cboIntShade(3)";
}

void TestFenestration::refillFailsOnAPositionOutsideItsList()
{
    QFETCH(int, place);
    QFETCH(int, exterior);
    QFETCH(int, interior);
    QFETCH(QString, control);

    m_h->record().InstPlace[3] = static_cast<int16_t>(place);
    m_h->record().ExtShade[3] = static_cast<int16_t>(exterior);
    m_h->record().IntShade[3] = static_cast<int16_t>(interior);
    const Status s = m_h->frm2->refill();
    QVERIFY(!s.ok());
    // In the user's words: the control by its caption, not its name.
    QVERIFY2(QString::fromStdString(s.error().text).contains(QString::fromStdString(controlWords(control.toStdString()))),
             s.error().text.c_str());
}

QTEST_MAIN(TestFenestration)
#include "tst_fenestration.moc"
