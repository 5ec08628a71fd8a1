// The main window as the user left it at the last orderly exit comes back
// at the next start: size, position, maximised state, the screen in front
// and each screen's arrangement. The desktop is one large display, so the
// window can be smaller than it and stand anywhere on it.

#include "common/scriptedprompts.h"
#include "common/testbase.h"
#include "fakescreens.h"
#include "tempsettings.h"

#include "app/mainwindow.h"
#include "shared/appcontext.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

using namespace kelvane;
using kelvane::test::FakeShell;
using kelvane::test::ScriptedPrompts;
using kelvane::test::TempSettings;

class TestWindowMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void restoredAtNextStart_data();
    void restoredAtNextStart();
    void firstStartIsCentred();

private:
    TempSettings m_settings;
};

namespace {

struct Program {
    Program() : context{session, prompts, QStringLiteral("/opt/kelvane/"), QStringLiteral("/opt/kelvane/kelvane.mdb")}
    {
        shell = std::make_unique<FakeShell>(context);
    }
    MainWindow &window() { return shell->window; }
    QString front() { return window().mdiArea()->activeSubWindow()->accessibleName(); }

    Session session;
    ScriptedPrompts prompts;
    AppContext context;
    std::unique_ptr<FakeShell> shell;
};

} // namespace

void TestWindowMemory::restoredAtNextStart_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestWindowMemory::restoredAtNextStart()
{
    QFETCH(bool, maximised);
    const QRect placed(QPoint(130, 90), QSize(1000, 720));
    {
        Program first;
        first.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.window()));
        first.window().setGeometry(placed);
        QTRY_COMPARE(first.window().geometry(), placed);
        if (maximised) {
            first.window().showMaximized();
            QTRY_VERIFY(first.window().isMaximized());
        }
        first.window().ButtonClick(QStringLiteral("Regime"));
        first.shell->frm4->restoreArrangement(QStringLiteral("folded 240"));
        QVERIFY(first.window().close());
    }

    Program next;
    next.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&next.window()));
    QCOMPARE(next.window().isMaximized(), maximised);
    if (maximised)
        next.window().showNormal();
    QTRY_COMPARE(next.window().geometry(), placed);
    QCOMPARE(next.front(), QStringLiteral("Regime"));
    QCOMPARE(next.shell->frm4->arrangement(), QStringLiteral("folded 240"));
}

void TestWindowMemory::firstStartIsCentred()
{
    TempSettings fresh;
    Program program;
    program.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.window()));
    const QRect desktop = program.window().screen()->availableGeometry();
    QVERIFY(std::abs(program.window().frameGeometry().center().x() - desktop.center().x()) <= 2);
    QCOMPARE(program.front(), QStringLiteral("Report"));
}

int main(int argc, char **argv)
{
    // One display of 1600 x 1000 pixels.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1600, "height": 1000,
                      "logicalDpiX": 96, "logicalDpiY": 96}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmemory.moc"
