// The keyboard's ways through the program's windows. The tab chain of
// every dialog and secondary window the program opens, walked as a user
// walks it: Tab after Tab from where the focus lands, every stop a control
// the user can see and use, until the focus comes back to where it
// started; then the same backwards with Shift+Tab. And the access keys
// (Alt and a letter) of each screen: no two alike.

#include "app/databasechoicedialog.h"
#include "app/help/helpwindow.h"
#include "app/jobwindow.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/qtprompts.h"
#include "common/scriptedprompts.h"
#include "runningprogram.h"
#include "common/testbase.h"
#include "model/projectfile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// What a user can stop on and use with the keyboard (a page view scrolls
// with the arrow keys).
bool isControlKind(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QGraphicsView *>(w);
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("no widget");
    QString text = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text += QStringLiteral(" \"%1\"").arg(b->text());
    return text;
}

// The part of `w` inside every widget that holds it, in window coordinates.
QRect shownPart(const QWidget *w)
{
    QRect part = w->rect();
    for (; !w->isWindow(); w = w->parentWidget())
        part = part.translated(w->pos()) & w->parentWidget()->rect();
    return part;
}

// Why the focus at `w` is no stop a user can see and use; empty when it is one.
QString badStop(const QWidget *window, const QWidget *w)
{
    if (!w)
        return QStringLiteral("the focus left every widget");
    if (w->window() != window)
        return QStringLiteral("the focus left the window for ") + describe(w);
    if (!w->isVisible() || shownPart(w).isEmpty())
        return QStringLiteral("an invisible stop: ") + describe(w);
    if (!w->isEnabled())
        return QStringLiteral("a disabled stop: ") + describe(w);
    if (!(w->focusPolicy() & Qt::TabFocus))
        return QStringLiteral("a stop that takes no Tab focus: ") + describe(w);
    if (!isControlKind(w))
        return QStringLiteral("a stop that is no control: ") + describe(w);
    const QAccessibleInterface *told = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
    if (!told || told->text(QAccessible::Name).trimmed().isEmpty())
        return QStringLiteral("a stop without a name a screen reader can say: ") + describe(w);
    return {};
}

// Presses Tab (or Shift+Tab) in `window` until the focus has left the
// control where it began and comes back to it. The stops in the order
// met, each once; a fault ends the walk with its description.
struct Walk {
    QList<QWidget *> stops;
    QString fault;
};

Walk walkTabChain(QWidget *window, Qt::KeyboardModifiers direction)
{
    Walk walk;
    QWidget *start = QApplication::focusWidget();
    if (const QString why = badStop(window, start); !why.isEmpty()) {
        walk.fault = QStringLiteral("where the focus lands: ") + why;
        return walk;
    }
    walk.stops << start;
    // A window with one stop: Tab stays on it (a text browser moves
    // through its links), which is the whole chain.
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    if (std::none_of(all.cbegin(), all.cend(), [window, start](const QWidget *w) {
            return w != start && w->window() == window && w->isVisible() && w->isEnabled()
                   && (w->focusPolicy() & Qt::TabFocus);
        })) {
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab, direction);
            if (QApplication::focusWidget() != start)
                walk.fault = QStringLiteral("the only stop loses the focus to ") + describe(QApplication::focusWidget());
        }
        return walk;
    }
    bool left = false;
    for (int press = 0; press < 150; ++press) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab, direction);
        QWidget *next = QApplication::focusWidget();
        if (const QString why = badStop(window, next); !why.isEmpty()) {
            walk.fault = QStringLiteral("after %1: %2").arg(describe(walk.stops.constLast()), why);
            return walk;
        }
        if (next == start && left)
            return walk;
        left = left || next != start;
        if (walk.stops.constLast() != next) {
            if (walk.stops.contains(next)) {
                walk.fault = QStringLiteral("the chain turns back to %1 before reaching %2 again")
                                 .arg(describe(next), describe(start));
                return walk;
            }
            walk.stops << next;
        }
    }
    walk.fault = QStringLiteral("the focus never comes back to %1; Tab keeps it in %2")
                     .arg(describe(start), describe(QApplication::focusWidget()));
    return walk;
}

// Both directions: a closed loop each way, the one the other reversed.
QString checkTabChain(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window))
        return QStringLiteral("the window never became active");
    // The focus follows the activation (the walk below says it if not).
    (void)QTest::qWaitFor([window] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == window; },
                    5000);
    const Walk forward = walkTabChain(window, Qt::NoModifier);
    if (!forward.fault.isEmpty())
        return QStringLiteral("Tab: ") + forward.fault;
    const Walk backward = walkTabChain(window, Qt::ShiftModifier);
    if (!backward.fault.isEmpty())
        return QStringLiteral("Shift+Tab: ") + backward.fault;
    QList<QWidget *> reversed(backward.stops.crbegin(), backward.stops.crend());
    reversed.prepend(reversed.takeLast());
    if (reversed != forward.stops)
        return QStringLiteral("Shift+Tab does not visit the stops of Tab in reverse");
    return {};
}

// The program on a private copy of the program folder's files, on screen.
struct Running : test::RunningProgram {
    Running() { window().show(); }
};

QWidget *waitForModal(const QWidget *over = nullptr)
{
    QWidget *dialog = nullptr;
    for (int waited = 0; waited < 10000; waited += 20) {
        dialog = QApplication::activeModalWidget();
        if (dialog && dialog != over)
            return dialog;
        QTest::qWait(20);
    }
    return nullptr;
}

// Checks the tab chain of the modal dialog `open` shows, then closes that
// dialog as Esc would.
QString checkModal(const std::function<void()> &open)
{
    QString fault = QStringLiteral("no dialog opened");
    QWidget *over = QApplication::activeModalWidget();
    QTimer::singleShot(0, qApp, [&fault, over] {
        QWidget *dialog = waitForModal(over);
        if (!dialog)
            return;
        fault = checkTabChain(dialog);
        if (!fault.isEmpty())
            fault.prepend(dialog->objectName() + QStringLiteral(": "));
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        else
            dialog->close();
    });
    open();
    return fault;
}

void trigger(Running &r, const char *item)
{
    r.window().findChild<QAction *>(QString::fromLatin1(item))->trigger();
}

} // namespace

class TestDialogTabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }
    void everyStopIsAVisibleControl_data();
    void everyStopIsAVisibleControl();
    void accessKeysOfAScreenDiffer_data();
    void accessKeysOfAScreenDiffer();
    void helpKeyInTheJobWindow();
};

void TestDialogTabs::everyStopIsAVisibleControl_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {"insulation editor", "fenestration product editor", "city editor", "find record",
                             "about", "database choice at the first start", "database choice again", "help",
                             "job, empty", "job with rooms", "print setup", "print preview",
                             "main window, Report with its panel"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDialogTabs::everyStopIsAVisibleControl()
{
    QFETCH(QString, window);
    Running r;
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    QString fault;
    if (window == QLatin1String("insulation editor")) {
        fault = checkModal([&] { trigger(r, "mnuEditIsol"); });
    } else if (window == QLatin1String("fenestration product editor")) {
        fault = checkModal([&] { trigger(r, "mnuEditFen"); });
    } else if (window == QLatin1String("city editor")) {
        fault = checkModal([&] { trigger(r, "mnuEditCity"); });
    } else if (window == QLatin1String("find record")) {
        // Opened from an editor's Find Record button, over the editor.
        fault = QStringLiteral("no editor opened");
        QTimer::singleShot(0, qApp, [&fault] {
            QWidget *editor = waitForModal();
            if (!editor)
                return;
            fault = checkModal([editor] {
                editor->findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
            });
            qobject_cast<QDialog *>(editor)->reject();
        });
        trigger(r, "mnuEditIsol");
    } else if (window == QLatin1String("about")) {
        fault = checkModal([&] { trigger(r, "mnuHelpAbout"); });
    } else if (window == QLatin1String("database choice at the first start")) {
        fault = checkModal([&] { (void)DatabaseChoiceDialog::choose(r.prompts); });
    } else if (window == QLatin1String("database choice again")) {
        fault = checkModal([&] { trigger(r, "mnuEditDatabase"); });
    } else if (window == QLatin1String("help")) {
        const QString folder = HelpWindow::folderIn(qEnvironmentVariable("KELVANE_PROGRAM_DIR"));
        HelpWindow *help = HelpWindow::showTopic(folder, kPrintingHelpContext, &r.window());
        fault = checkTabChain(help);
        HelpWindow::closeAll();
    } else if (window.startsWith(QLatin1String("job"))) {
        trigger(r, "mnuFileNewJob");
        JobWindow *job = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            job = job ? job : qobject_cast<JobWindow *>(w);
        QVERIFY(job);
        if (window == QLatin1String("job with rooms")) {
            QStringList files;
            for (const QString &name : {QStringLiteral("office.rcf"), QStringLiteral("lobby.rcf")}) {
                const std::string bytes = encodeProject(defaultProject());
                QFile f(r.dir.filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes.data(), static_cast<qint64>(bytes.size()));
                files << f.fileName();
            }
            job->addRooms(files);
            QCOMPARE(job->job().rooms.size(), std::size_t{2});
        }
        fault = checkTabChain(job);
        job->hide();
    } else if (window == QLatin1String("main window, Report with its panel")) {
        r.window().ButtonClick(QStringLiteral("Report"));
        auto *panel = r.window().findChild<QToolButton *>(QStringLiteral("cmdDetails"));
        QVERIFY(panel);
        if (!panel->isChecked())
            panel->click();
        fault = checkTabChain(&r.window());
    } else if (window == QLatin1String("print preview")) {
        r.prompts.answerPrinter(true);
        fault = checkModal([&] { trigger(r, "mnuFilePrintSetup"); });
    } else {
        QVERIFY(window == QLatin1String("print setup"));
        QtPrompts prompts;
        QPrinter printer;
        fault = checkModal([&] { (void)prompts.printerSetup(printer); });
    }
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestDialogTabs::accessKeysOfAScreenDiffer_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *name : {"Enclosures", "Fenestration", "Regime", "Report"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Alt and a letter goes to one control: two alike only move the focus
// between them, and neither acts.
void TestDialogTabs::accessKeysOfAScreenDiffer()
{
    QFETCH(QString, screen);
    Running r;
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    r.window().ButtonClick(screen);
    if (screen == QLatin1String("Report")) {
        auto *panel = r.window().findChild<QToolButton *>(QStringLiteral("cmdDetails"));
        QVERIFY(panel);
        if (!panel->isChecked())
            panel->click();
    }
    const auto key = [](const QString &text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) == u'&') {
                if (text.at(i + 1) != u'&')
                    return text.at(i + 1).toUpper();
                ++i;
            }
        }
        return QChar();
    };
    QMap<QChar, QString> taken;
    for (QAction *menu : r.window().menuBar()->actions())
        taken.insert(key(menu->text()), QStringLiteral("menu ") + menu->text());
    for (QWidget *w : r.window().findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            text = label->text();
        const QChar letter = key(text);
        if (letter.isNull())
            continue;
        QVERIFY2(!taken.contains(letter), qPrintable(QStringLiteral("Alt+%1: %2 and %3")
                                                         .arg(letter, taken.value(letter), text)));
        taken.insert(letter, text);
    }
}

// F1 in the Job window opens the topic on jobs, as it does in the other
// windows for theirs.
void TestDialogTabs::helpKeyInTheJobWindow()
{
    Running r;
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    trigger(r, "mnuFileNewJob");
    JobWindow *job = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        job = job ? job : qobject_cast<JobWindow *>(w);
    QVERIFY(job);
    QVERIFY(QTest::qWaitForWindowActive(job));
    r.prompts.clear();
    QTest::keyClick(job->windowHandle(), Qt::Key_F1);
    QCOMPARE(r.prompts.kinds(), QStringList{QStringLiteral("help")});
    QCOMPARE(r.prompts.lastText(), QString::number(kJobHelpContext));
    job->hide();
}

QTEST_MAIN(TestDialogTabs)
#include "tst_dialogtabs.moc"
