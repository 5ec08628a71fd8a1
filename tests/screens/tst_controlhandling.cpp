// Every way a control can change runs its handling exactly once: the
// mouse, the keyboard, an assistive technology's actions, the program's
// settings (also to the value the control holds), a plain set. What the
// control's model does by itself (entries added, removed, a reset) and a
// list left without an entry run nothing.

#include "common/testbase.h"
#include "common/scriptedprompts.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace kelvane;

namespace {

// The three kinds of control on one window, each counting its handling
// and remembering the value it saw.
struct Controls {
    Controls()
    {
        auto *layout = new QVBoxLayout(&window);
        check = new QCheckBox(QStringLiteral("Detailed"), &window);
        list = dropDown(QStringLiteral("cboActivity"), &window);
        fill(list, kActivities);
        box = new QLineEdit(&window);
        for (QWidget *w : {static_cast<QWidget *>(check), static_cast<QWidget *>(list), static_cast<QWidget *>(box)})
            layout->addWidget(w);
        onChange(check, prompts, [this] { seen(check->isChecked() ? 1 : 0); });
        onChange(list, prompts, [this] { seen(list->currentIndex()); });
        onChange(box, prompts, [this] { seen(box->text().toInt()); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void seen(int value)
    {
        ++runs;
        last = value;
    }

    // Runs an accessibility action of `control` by name.
    static void act(QWidget *control, const QString &action)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
        QVERIFY(a && a->actionInterface());
        QVERIFY2(a->actionInterface()->actionNames().contains(action) || action == QAccessibleActionInterface::pressAction(),
                 qPrintable(action));
        a->actionInterface()->doAction(action);
    }

    test::ScriptedPrompts prompts;
    QWidget window;
    QCheckBox *check = nullptr;
    QComboBox *list = nullptr;
    QLineEdit *box = nullptr;
    int runs = 0;
    int last = -1;
};

} // namespace

class TestControlHandling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void initTestCase() { QAccessible::setActive(true); }

    void everyChangeRunsTheHandlingOnce_data();
    void everyChangeRunsTheHandlingOnce();
    void listThroughItsPopupsAccessibleActions();
    void whatTheModelDoesRunsNothing();
};

void TestControlHandling::everyChangeRunsTheHandlingOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("value");  // what the handling must see

    QTest::newRow("check box clicked") << "check click" << 1;
    QTest::newRow("check box by the space key") << "check space" << 1;
    QTest::newRow("check box toggled by an assistive technology") << "check toggle" << 1;
    QTest::newRow("check box pressed by an assistive technology") << "check press" << 1;
    QTest::newRow("check box set by the program") << "check program" << 1;
    QTest::newRow("check box set by the program as it is") << "check program same" << 0;
    QTest::newRow("check box set plainly") << "check plain" << 1;
    QTest::newRow("list by the down key") << "list down" << 1;
    QTest::newRow("list entry taken from the popup") << "list popup" << 2;
    QTest::newRow("list entry shown taken again") << "list popup same" << 0;
    QTest::newRow("list set by the program") << "list program" << 2;
    QTest::newRow("list set by the program as it is") << "list program same" << 0;
    QTest::newRow("list set plainly") << "list plain" << 2;
    QTest::newRow("box typed into") << "box type" << 7;
    QTest::newRow("box set by an assistive technology") << "box accessible" << 42;
    QTest::newRow("box set by the program") << "box program" << 5;
    QTest::newRow("box set by the program as it is") << "box program same" << 0;
    QTest::newRow("box set plainly") << "box plain" << 9;
}

void TestControlHandling::everyChangeRunsTheHandlingOnce()
{
    QFETCH(QString, way);
    QFETCH(int, value);
    Controls c;
    setControlPosition(c.list, 0);
    setControlText(c.box, QStringLiteral("0"));
    c.runs = 0;

    if (way == u"check click") {
        QTest::mouseClick(c.check, Qt::LeftButton, {}, QPoint(4, c.check->height() / 2));
    } else if (way == u"check space") {
        c.check->setFocus();
        QTest::keyClick(c.check, Qt::Key_Space);
    } else if (way == u"check toggle") {
        Controls::act(c.check, QAccessibleActionInterface::toggleAction());
    } else if (way == u"check press") {
        Controls::act(c.check, QAccessibleActionInterface::pressAction());
    } else if (way == u"check program") {
        setControlChecked(c.check, true);
    } else if (way == u"check program same") {
        setControlChecked(c.check, false);
    } else if (way == u"check plain") {
        c.check->setChecked(true);
    } else if (way == u"list down") {
        c.list->setFocus();
        QTest::keyClick(c.list, Qt::Key_Down);
    } else if (way == u"list popup" || way == u"list popup same") {
        // What the popup does when an entry is taken from it.
        const int row = value;
        c.list->setCurrentIndex(row);
        Q_EMIT c.list->activated(row);
    } else if (way == u"list program") {
        QVERIFY(setControlPosition(c.list, 2));
    } else if (way == u"list program same") {
        QVERIFY(setControlPosition(c.list, 0));
    } else if (way == u"list plain") {
        c.list->setCurrentIndex(2);
    } else if (way == u"box type") {
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClicks(c.box, QStringLiteral("7"));
    } else if (way == u"box accessible") {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c.box);
        QVERIFY(a && a->editableTextInterface());
        a->editableTextInterface()->replaceText(0, 1, QStringLiteral("42"));
    } else if (way == u"box program") {
        setControlText(c.box, QStringLiteral("5"));
    } else if (way == u"box program same") {
        setControlText(c.box, QStringLiteral("0"));
    } else if (way == u"box plain") {
        c.box->setText(QStringLiteral("9"));
    }
    // A press is an animated click: it ends a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(c.runs > 0, 5000);
    QTest::qWait(way == u"check press" ? 400 : 0);
    QCOMPARE(c.runs, 1);
    QCOMPARE(c.last, value);
}

void TestControlHandling::listThroughItsPopupsAccessibleActions()
{
    Controls c;
    setControlPosition(c.list, 0);
    c.runs = 0;
    // Open the list, toggle its last entry, close it again, all through
    // the actions a screen reader offers.
    Controls::act(c.list, QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY_WITH_TIMEOUT(c.list->view()->isVisible(), 5000);
    QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(c.list)->child(0);
    QVERIFY(popup && popup->childCount() == c.list->count());
    QAccessibleInterface *entry = popup->child(2);
    QVERIFY(entry && entry->actionInterface());
    entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    Controls::act(c.list, QAccessibleActionInterface::pressAction());
    QTRY_VERIFY_WITH_TIMEOUT(!c.list->view()->isVisible(), 5000);
    // Whatever the list shows now, its handling saw it, once if it moved.
    QCOMPARE(c.runs, c.list->currentIndex() == 0 ? 0 : 1);
    if (c.runs)
        QCOMPARE(c.last, c.list->currentIndex());
}

void TestControlHandling::whatTheModelDoesRunsNothing()
{
    Controls c;
    QStandardItemModel shared;
    for (const char *name : {"(none)", "Mineral wool", "Cork"})
        shared.appendRow(new QStandardItem(QString::fromLatin1(name)));
    QComboBox *products = referenceDropDown(QStringLiteral("cboIsolName(1)"), &shared, 12, &c.window);
    int runs = 0;
    onChange(products, c.prompts, [&runs] { ++runs; });
    QVERIFY(setControlPosition(products, 2));
    runs = 0;

    // The shared list is loaded anew: the entries go and come back.
    shared.clear();
    for (const char *name : {"(none)", "Mineral wool"})
        shared.appendRow(new QStandardItem(QString::fromLatin1(name)));
    products->setCurrentIndex(-1);
    // A fixed list filled again.
    c.runs = 0;
    fill(c.list, kActivities);
    QCOMPARE(runs, 0);
    QCOMPARE(c.runs, 0);
}

QTEST_MAIN(TestControlHandling)
#include "tst_controlhandling.moc"
