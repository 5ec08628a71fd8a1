// The long lists (cities, products) find an entry by any part of its
// name, typed in any case; choosing a match is choosing the entry, and
// only the list's entries can be chosen.

#include "screenharness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QSignalSpy>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Focus into the list and type, as the keyboard does.
void typeInto(QComboBox *list, const QString &text)
{
    QVERIFY(activate(list));
    if (list->hasFocus())
        leave(list);
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    QTest::keyClicks(list, text);
}

// The matches the list offers for what was typed.
QStringList matches(QComboBox *list)
{
    QStringList texts;
    QAbstractItemModel *m = list->completer()->completionModel();
    for (int r = 0; r < m->rowCount(); ++r)
        texts << m->index(r, 0).data().toString();
    return texts;
}

} // namespace

class TestListSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_h = std::make_unique<ScreenHarness>(); }
    void init()
    {
        failOnUnexpectedWarnings();
        m_h->reset();
    }
    void cleanupTestCase() { m_h.reset(); }
    void findsByAnyPart_data();
    void findsByAnyPart();
    void choosingAMatchChoosesTheEntryOnce();
    void typedTextThatIsNoEntryIsNotKept();

private:
    std::unique_ptr<ScreenHarness> m_h;
};

void TestListSearch::findsByAnyPart_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("middle of a city") << "frm3" << "cboCityName" << "ydn" << QStringList{QStringLiteral("Sydney, Australia")};
    QTest::newRow("any case, across a comma") << "frm3" << "cboCityName" << "LO, NOR" << QStringList{QStringLiteral("Oslo, Norway")};
    QTest::newRow("words with a space") << "frm2" << "cboFenName(1)" << "film 0"
                                        << QStringList{QStringLiteral("Film 005"), QStringLiteral("Film 010")};
    QTest::newRow("a digit of a product") << "frm1" << "cboIsolName(1)" << "100" << QStringList{QStringLiteral("Polystyrene 100")};
}

void TestListSearch::findsByAnyPart()
{
    QFETCH(QString, screen);
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QWidget *s = screen == QLatin1String("frm1") ? static_cast<QWidget *>(m_h->frm1.get())
                 : screen == QLatin1String("frm2") ? static_cast<QWidget *>(m_h->frm2.get())
                                                   : static_cast<QWidget *>(m_h->frm3.get());
    if (screen == QLatin1String("frm2")) {
        m_h->record().FenNumber[1] = 1;
        QVERIFY(m_h->refill().ok());
    }
    auto *l = control<QComboBox>(s, list);
    QVERIFY(shown(l));
    const ProjectRecord before = m_h->record();
    typeInto(l, typed);
    QCOMPARE(matches(l), found);
    QTRY_VERIFY(l->completer()->popup()->isVisible());
    // Typing alone chooses nothing.
    QCOMPARE(m_h->record(), before);
    QTest::keyClick(l->completer()->popup(), Qt::Key_Escape);
}

void TestListSearch::choosingAMatchChoosesTheEntryOnce()
{
    auto *city = control<QComboBox>(m_h->frm3.get(), QStringLiteral("cboCityName"));
    QSignalSpy edits(m_h->frm3.get(), &Screen::recordEdited);
    typeInto(city, QStringLiteral("sydn"));
    QTRY_VERIFY(city->completer()->popup()->isVisible());
    QAbstractItemView *popup = city->completer()->popup();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(city->currentText(), QStringLiteral("Sydney, Australia"));
    QCOMPARE(QString::fromStdString(m_h->record().CityName.trimmedUtf8()), QStringLiteral("Sydney, Australia"));
    QCOMPARE(edits.count(), 1);
    QVERIFY(m_h->session.docChanged);

    // Leaving afterwards chooses nothing more.
    leave(city);
    QCOMPARE(edits.count(), 1);
}

void TestListSearch::typedTextThatIsNoEntryIsNotKept()
{
    auto *city = control<QComboBox>(m_h->frm3.get(), QStringLiteral("cboCityName"));
    choose(city, QStringLiteral("Oslo, Norway"));
    const ProjectRecord before = m_h->record();
    const int entries = city->count();
    QSignalSpy edits(m_h->frm3.get(), &Screen::recordEdited);
    typeInto(city, QStringLiteral("Atlantis"));
    leave(city);
    QCOMPARE(city->lineEdit()->text(), QStringLiteral("Oslo, Norway"));
    QCOMPARE(city->count(), entries);
    QCOMPARE(m_h->record(), before);
    QCOMPARE(edits.count(), 0);
}

QTEST_MAIN(TestListSearch)
#include "tst_listsearch.moc"
