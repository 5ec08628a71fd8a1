// Text typed into the numeric boxes is read as the user meant it: a unit
// written after the number, the locale's digit grouping, a decimal comma.
// A text that still cannot be read whole, or that leaving the box bounds,
// is told without a message box. Lists do not change under a wheel that
// only passes over them.

#include "screenharness.h"

#include "common/typetext.h"

#include "screens/numericbox.h"
#include "units/entry.h"

#include <QApplication>
#include <QLocale>
#include <QWheelEvent>

using namespace kelvane;
using namespace kelvane::test;

Q_DECLARE_METATYPE(kelvane::UnitSystem)

namespace {

constexpr auto Intl = UnitSystem::International;
constexpr auto Am = UnitSystem::American;

// The note the box showed when the user left it, if any.
QString noteOf(const QWidget *box)
{
    return box->property("entryNote").toString();
}

// Focus into the box, select its text and type over it.
void typeOver(QLineEdit *box, const QString &text)
{
    QVERIFY(activate(box));
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void wheel(QWidget *w, int steps)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestBoxReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readOnLeaving_data();
    void readOnLeaving();
    void germanLocale_data();
    void germanLocale();
    void emptyingIsTold();
    void wheelOverUnfocusedListScrolls();
    void wheelOverFocusedListChooses();

private:
    std::unique_ptr<ScreenHarness> m_h;
};

void TestBoxReading::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBoxReading::cleanupTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestBoxReading::init()
{
    failOnUnexpectedWarnings();
    if (!m_h)
        m_h = std::make_unique<ScreenHarness>();
    m_h->reset();
}

void TestBoxReading::readOnLeaving_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("note");  // a part of the note, "" for none

    // Units after the number.
    QTest::newRow("metres in a millimetre box") << "txtWallHeight" << Intl << "4.5 m" << 4500 << "4500 mm" << "";
    QTest::newRow("centimetres") << "txtWallLength(1)" << Intl << "650cm" << 6500 << "6500 mm" << "";
    QTest::newRow("inches in a millimetre box") << "txtApertHeight(1)" << Intl << "48 in" << 1219 << "1219 mm" << "";
    QTest::newRow("feet in an inch box") << "txtWallHeight" << Am << "20 ft" << 6096 << "240 in" << "";
    QTest::newRow("feet mark") << "txtWallHeight" << Am << "9'" << 2743 << "108 in" << "";
    QTest::newRow("prime") << "txtWallHeight" << Am << "9′" << 2743 << "108 in" << "";
    QTest::newRow("inch mark") << "txtApertWidth(1)" << Am << "30\"" << 762 << "30 in" << "";
    QTest::newRow("double prime") << "txtApertWidth(1)" << Am << "30″" << 762 << "30 in" << "";
    QTest::newRow("millimetres in an inch box") << "txtWallHeight" << Am << "2500 mm" << 2489 << "98 in" << "";
    QTest::newRow("fahrenheit in a celsius box") << "txtRoomTemp" << Intl << "77 °F" << 25 << "25 °C" << "";
    QTest::newRow("bare F") << "txtRoomTemp" << Intl << "77F" << 25 << "25 °C" << "";
    QTest::newRow("celsius in a fahrenheit box") << "txtRoomTemp" << Am << "25 C" << 25 << "77 °F" << "";
    QTest::newRow("kilowatts") << "txtElectric" << Intl << "1.5 kW" << 1500 << "1500 W" << "";
    QTest::newRow("BTU/h in a watt box") << "txtElectric" << Intl << "5000 BTU/h" << 1465 << "1465 W" << "";
    QTest::newRow("watts in a kJ/h box") << "txtNonelectric" << Intl << "100 W" << 360 << "360 kJ/h" << "";
    QTest::newRow("the box's own unit text") << "txtSanNorm" << Am << "20 cu.ft/min" << 34 << "20 cu.ft/min" << "";

    // Lengths in two parts.
    QTest::newRow("feet and inch marks") << "txtWallHeight" << Am << "12'6\"" << 3810 << "150 in" << "";
    QTest::newRow("feet and inches spaced") << "txtWallHeight" << Am << "12' 6\"" << 3810 << "150 in" << "";
    QTest::newRow("feet and inches in words") << "txtWallHeight" << Am << "12 ft 6 in" << 3810 << "150 in" << "";
    QTest::newRow("unmarked inches after feet") << "txtWallHeight" << Am << "12'6" << 3810 << "150 in" << "";
    QTest::newRow("primes") << "txtWallHeight" << Am << "12′6″" << 3810 << "150 in" << "";
    QTest::newRow("feet and inches in a millimetre box") << "txtWallHeight" << Intl << "12'6\"" << 3810 << "3810 mm"
                                                         << "";
    QTest::newRow("metres and centimetres") << "txtWallHeight" << Intl << "3 m 50 cm" << 3500 << "3500 mm" << "";
    QTest::newRow("metres and millimetres") << "txtWallHeight" << Intl << "3m 505mm" << 3505 << "3505 mm" << "";
    QTest::newRow("metres and centimetres in an inch box") << "txtWallHeight" << Am << "3 m 50 cm" << 3505 << "138 in"
                                                           << "";
    QTest::newRow("inches of a foot or more") << "txtWallHeight" << Am << "12'13\"" << 2007 << "79 in" << "12'13";
    QTest::newRow("unmarked centimetres") << "txtWallHeight" << Intl << "3 m 50" << 2000 << "2000 mm" << "3 m 50";

    // Air flow in any of its units.
    QTest::newRow("litres per second") << "txtSanNorm" << Intl << "10 l/s" << 36 << "36 cu.m/h" << "";
    QTest::newRow("litres per second, capital L") << "txtSanNorm" << Am << "10 L/s" << 36 << "21 cu.ft/min" << "";
    QTest::newRow("cubic metres per hour") << "txtSanNorm" << Am << "36 m³/h" << 36 << "21 cu.ft/min" << "";
    QTest::newRow("m3/h") << "txtSanNorm" << Intl << "36 m3/h" << 36 << "36 cu.m/h" << "";
    QTest::newRow("cfm in a cubic metre box") << "txtSanNorm" << Intl << "20 cfm" << 34 << "34 cu.m/h" << "";
    QTest::newRow("cu.ft/min in a cubic metre box") << "txtSanNorm" << Intl << "20 cu.ft/min" << 34 << "34 cu.m/h"
                                                    << "";

    // Bounds that change nothing the box shows say nothing: in a
    // rectangular room wall 3 follows wall 1 in whole millimetres, so
    // 12 ft (3657.6 mm) finds it at 3658 mm, and shows as 144 in either way.
    QTest::newRow("12 ft against its partner wall") << "txtWallLength(1)" << Am << "12 ft" << 3658 << "144 in" << "";
    QTest::newRow("144 in against its partner wall") << "txtWallLength(1)" << Am << "144 in" << 3658 << "144 in"
                                                     << "";
    QTest::newRow("11 ft against its partner wall") << "txtWallLength(1)" << Am << "11 ft" << 3353 << "132 in" << "";

    // Separators.
    QTest::newRow("grouped thousands") << "txtElectric" << Intl << "1,500" << 1500 << "1500 W" << "";
    QTest::newRow("grouped millions") << "txtElectric" << Intl << "1,250,000 W" << 1250000 << "1250000 W" << "";
    QTest::newRow("a comma after zero is a decimal comma") << "txtWallHeight" << Intl << "0,5 m" << 2000 << "2000 mm"
                                                           << "2000 mm";
    QTest::newRow("a lone comma is a decimal comma") << "txtWallHeight" << Intl << "2,75 m" << 2750 << "2750 mm"
                                                     << "";

    // Told: bounded, or not read whole.
    QTest::newRow("bounded below") << "txtWallHeight" << Intl << "500" << 2000 << "2000 mm" << "2000 mm";
    QTest::newRow("bounded above") << "txtRoomTemp" << Intl << "45" << 40 << "40 °C" << "40 °C";
    QTest::newRow("trailing letters") << "txtSafety" << Intl << "12abc" << 12 << "12 %" << "12abc";
    QTest::newRow("unknown unit") << "txtWallLength(2)" << Intl << "5 yards" << 2000 << "2000 mm" << "5 yards";
    QTest::newRow("a unit of another quantity") << "txtRoomTemp" << Intl << "20 mm" << 25 << "25 °C" << "20 mm";
    QTest::newRow("a unit of another quantity, American") << "txtRoomTemp" << Am << "20 ft" << 25 << "77 °F"
                                                           << "20 ft";
    QTest::newRow("power in a flow box") << "txtSanNorm" << Intl << "10 kW" << 20 << "20 cu.m/h" << "10 kW";
    QTest::newRow("a length in a count") << "txtPeople" << Intl << "3 m" << 0 << "0" << "3 m";
    QTest::newRow("ill-formed groups") << "txtElectric" << Intl << "1,2,3" << 1 << "1 W" << "1,2,3";
    QTest::newRow("plain number says nothing") << "txtElectric" << Intl << "750" << 750 << "750 W" << "";
}

void TestBoxReading::readOnLeaving()
{
    QFETCH(QString, control);
    QFETCH(UnitSystem, units);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, written);
    QFETCH(QString, note);

    m_h->reset(units);
    m_h->record().FenName[1].assign("Single clear");
    m_h->record().SanNorm = 1;
    m_h->record().MiscDet = 1;
    QVERIFY(m_h->refill().ok());
    NumericBox *b = box(*m_h, control);
    QVERIFY2(shown(b), qPrintable(control));
    typeOver(b, typed);
    leave(b);
    QCOMPARE(b->text(), written);
    QCOMPARE(storedOf(*m_h, control), stored);
    if (note.isEmpty()) {
        QCOMPARE(noteOf(b), QString());
    } else {
        QVERIFY2(noteOf(b).contains(note), qPrintable(noteOf(b)));
        QVERIFY2(noteOf(b).contains(written), qPrintable(noteOf(b)));
    }
    QVERIFY(m_h->prompts.shown().empty());
}

void TestBoxReading::germanLocale_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("decimal comma") << "1,5 kW" << 1500;
    QTest::newRow("grouped with dots") << "1.500" << 1500;
    QTest::newRow("grouped with dots and unit") << "12.000 W" << 12000;
}

void TestBoxReading::germanLocale()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    NumericBox *b = box(*m_h, QStringLiteral("txtElectric"));
    typeOver(b, typed);
    leave(b);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(storedOf(*m_h, QStringLiteral("txtElectric")), stored);
    QCOMPARE(noteOf(b), QString());
}

// A number too large for the box empties it while the user types; the
// next digit would otherwise start a new number unnoticed.
void TestBoxReading::emptyingIsTold()
{
    NumericBox *b = box(*m_h, QStringLiteral("txtElectric"));
    typeOver(b, QStringLiteral("999999999"));
    QCOMPARE(noteOf(b), QString());
    typeText(b, QStringLiteral("9"));
    QCOMPARE(b->text(), QString());
    QVERIFY2(noteOf(b).contains(QStringLiteral("9999999999")), qPrintable(noteOf(b)));
    QVERIFY2(noteOf(b).contains(QStringLiteral("emptied")), qPrintable(noteOf(b)));
}

void TestBoxReading::wheelOverUnfocusedListScrolls()
{
    auto *constr = control<QComboBox>(m_h->frm1.get(), QStringLiteral("cboRoomConstr"));
    auto *city = control<QComboBox>(m_h->frm3.get(), QStringLiteral("cboCityName"));
    QVERIFY(activate(m_h->frm1.get()));
    box(*m_h, QStringLiteral("txtWallHeight"))->setFocus(Qt::TabFocusReason);
    const ProjectRecord before = m_h->record();

    wheel(constr, 1);
    wheel(city, 1);
    QCOMPARE(constr->currentIndex(), static_cast<int>(before.RoomConstr));
    QCOMPARE(city->currentIndex(), 0);
    QCOMPARE(m_h->record(), before);
    QVERIFY(!m_h->session.docChanged);
    QVERIFY(!constr->hasFocus());
}

void TestBoxReading::wheelOverFocusedListChooses()
{
    auto *constr = control<QComboBox>(m_h->frm1.get(), QStringLiteral("cboRoomConstr"));
    QVERIFY(activate(m_h->frm1.get()));
    constr->setFocus(Qt::TabFocusReason);
    const int before = constr->currentIndex();
    wheel(constr, 1);
    QVERIFY(constr->currentIndex() != before);
    QCOMPARE(static_cast<int>(m_h->record().RoomConstr), constr->currentIndex());
    QVERIFY(m_h->session.docChanged);
}

QTEST_MAIN(TestBoxReading)
#include "tst_boxreading.moc"
