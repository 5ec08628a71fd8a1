// What is saved is what was shown: after any sequence of edits, Save and
// then Open of the saved file in the same unit system give back every
// text of the Report screen, and the file holds what the refilled record
// held, so nothing a refill would still change. The whole program with
// its real screens, driven through its commands, the keyboard and the
// lists' and check boxes' accessibility actions.

#include "common/testbase.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "common/scriptedprompts.h"
#include "model/projectfile.h"
#include "report/reportscreen.h"
#include "units/refill.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(kelvane::UnitSystem)

namespace {

// A rectangular room whose walls American units round (2700 mm shows as
// 106 in, 2692 mm), walls 3 and 4 as a new project holds them.
ProjectRecord rectangularRoom()
{
    ProjectRecord r = defaultProject();
    r.WallHeight = 2700;
    r.WallLength = {0, 5100, 3300, 1000, 1000};
    r.IntPos[1] = 2;
    r.IntPos[2] = 1;
    r.People = 3;
    r.Electric = 450;
    return r;
}

// An L-shaped room with walls 3 and 4 of their own.
ProjectRecord lShapedRoom()
{
    ProjectRecord r = rectangularRoom();
    r.RoomLayout = kLShaped;
    r.WallLength = {0, 6100, 5300, 2300, 1700};
    r.IntPos[3] = 3;
    r.IntPos[0] = 1;
    return r;
}

class Run {
public:
    explicit Run(UnitSystem units)
    {
        QVERIFY(QDir().mkpath(path(u"program"_s)));
        const QString app = path(u"program/"_s);
        const QString bin = qEnvironmentVariable("KELVANE_PROGRAM_DIR") + u'/';
        for (const QString &name : {u"kelvane.mdb"_s, u"kelvprint.mdb"_s, u"kelvprint.rpt"_s})
            QVERIFY(QFile::copy(bin + name, app + name));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(u"settings"_s));
        writeProject(u"rectangular.rcf"_s, rectangularRoom());
        writeProject(u"l-shaped.rcf"_s, lShapedRoom());
        m_program = std::make_unique<Program>(StartupValues{app, app + u"kelvane.mdb"_s, units}, m_prompts);
        m_report = window().findChild<ReportScreen *>();
        QVERIFY(m_report);
    }

    MainWindow &window() { return m_program->window(); }
    test::ScriptedPrompts &prompts() { return m_prompts; }
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // One step of an edit sequence: "us", "si", "new", "open FILE",
    // "choose LIST ENTRY", "type BOX TEXT", "toggle CHECKBOX", "commit".
    void step(const QString &command)
    {
        const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        const QString rest = words.mid(2).join(u' ');
        if (verb == u"us" || verb == u"si") {
            window().switchUnits(verb == u"us" ? 1 : 0);
        } else if (verb == u"new") {
            if (m_program->context().session.docChanged)
                m_prompts.answer(UserPrompts::Answer::No);
            window().ButtonClick(u"New"_s);
        } else if (verb == u"open") {
            if (m_program->context().session.docChanged)
                m_prompts.answer(UserPrompts::Answer::No);
            m_prompts.answerFile(path(words.value(1)));
            window().ButtonClick(u"Open"_s);
        } else if (verb == u"choose") {
            auto *list = control<QComboBox>(words.value(1));
            const int row = list->findText(rest);
            QVERIFY2(row >= 0, qPrintable(command));
            list->setCurrentIndex(row);
            Q_EMIT list->activated(row);
        } else if (verb == u"type") {
            auto *box = control<QLineEdit>(words.value(1));
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, rest);
            // Leaving the box writes the value back within its bounds.
            window().CommitActiveField();
        } else if (verb == u"toggle") {
            QAccessibleInterface *check = QAccessible::queryAccessibleInterface(control<QCheckBox>(words.value(1)));
            QVERIFY(check && check->actionInterface());
            check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        } else if (verb == u"commit") {
            // What a reference editor's commit ends with.
            window().RefillControls();
        } else {
            QFAIL(qPrintable(u"unknown step: "_s + command));
        }
        QVERIFY2(m_prompts.allAnswersUsed(), qPrintable(command));
    }

    ReportFields reportTexts()
    {
        m_report->recalculate();
        return m_report->boundTexts();
    }

    void saveAs(const QString &name)
    {
        m_prompts.answerFile(path(name));
        QAction *saveAs = window().findChild<QAction *>(u"mnuFileSaveAs"_s);
        QVERIFY(saveAs);
        saveAs->trigger();
        QVERIFY(m_prompts.allAnswersUsed());
    }

    void open(const QString &name) { step(u"open "_s + name); }

    ProjectRecord record() { return m_program->context().session.record; }
    // 1 when the check box shows a tick.
    int16_t shownCheck(const QString &name) { return control<QCheckBox>(name)->isChecked() ? 1 : 0; }

private:
    template <typename T>
    T *control(const QString &name)
    {
        T *w = window().findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    void writeProject(const QString &name, const ProjectRecord &record)
    {
        const std::string bytes = encodeProject(record);
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    QTemporaryDir m_dir;
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<Program> m_program;
    ReportScreen *m_report = nullptr;
};

} // namespace

class TestSaveReload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void reopenedFileShowsTheSameReport_data();
    void reopenedFileShowsTheSameReport();
};

void TestSaveReload::reopenedFileShowsTheSameReport_data()
{
    QTest::addColumn<UnitSystem>("units");  // the program starts in these
    QTest::addColumn<QString>("edits");     // steps, separated by ';'

    const QString walls12 = u"type txtWallLength(1) 5000; type txtWallLength(2) 4000"_s;
    const QString detail = u"toggle chkMiscDet; toggle chkSanNorm; type txtSanNorm 40"_s;
    for (const UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        const char *const system = units == UnitSystem::American ? "american" : "international";
        auto row = [&](const char *what, const QString &edits) {
            QTest::addRow("%s, %s", system, what) << units << edits;
        };
        row("new project untouched", QString());
        row("new project made l-shaped, walls 1 and 2 typed",
            u"choose cboRoomLayout L-Shaped; "_s + walls12);
        row("new project, walls 1 and 2 typed, made l-shaped",
            walls12 + u"; choose cboRoomLayout L-Shaped"_s);
        row("rectangular file opened", u"open rectangular.rcf"_s);
        row("rectangular file opened, made l-shaped", u"open rectangular.rcf; choose cboRoomLayout L-Shaped"_s);
        row("l-shaped file opened, made rectangular", u"open l-shaped.rcf; choose cboRoomLayout Rectangular"_s);
        row("l-shaped file opened, wall 3 typed", u"open l-shaped.rcf; type txtLWallLength(3) 2000"_s);
        row("units switched there and back, then l-shaped",
            u"us; si; choose cboRoomLayout L-Shaped; "_s + walls12);
        row("other units switched on, l-shaped, switched back",
            u"us; choose cboRoomLayout L-Shaped; si"_s);
        row("new project in the other units", u"si; us; new; choose cboRoomLayout L-Shaped; "_s + walls12);
        row("l-shaped then an editor commit", u"choose cboRoomLayout L-Shaped; commit; "_s + walls12);
        row("rectangular file, an editor commit, l-shaped",
            u"open rectangular.rcf; commit; choose cboRoomLayout L-Shaped"_s);
        row("check boxes toggled by an assistive technology", detail);
        row("check boxes toggled back", detail + u"; toggle chkMiscDet"_s);
    }
}

void TestSaveReload::reopenedFileShowsTheSameReport()
{
    QFETCH(UnitSystem, units);
    QFETCH(QString, edits);
    Run run(units);
    for (const QString &step : edits.split(u';', Qt::SkipEmptyParts)) {
        run.step(step.trimmed());
        if (QTest::currentTestFailed())
            return;
    }
    const ReportFields shown = run.reportTexts();
    const ProjectRecord held = run.record();

    run.saveAs(u"saved.rcf"_s);
    auto saved = loadProjectFile(run.path(u"saved.rcf"_s).toStdString());
    QVERIFY(saved);
    // The file holds nothing a refill would still change: what a refill in
    // exact units leaves of it is the file itself.
    Session exact;
    exact.record = saved.value();
    QVERIFY(refillRecord(exact, EmptyCatalog()));
    for (int w = 1; w <= 4; ++w)
        QCOMPARE(saved.value().WallLength[static_cast<std::size_t>(w)], exact.record.WallLength[static_cast<std::size_t>(w)]);
    QVERIFY(encodeProject(saved.value()) == encodeProject(exact.record));
    // The check boxes as the screen showed them.
    QCOMPARE(saved.value().MiscDet, run.shownCheck(u"chkMiscDet"_s));
    QCOMPARE(saved.value().SanNorm, run.shownCheck(u"chkSanNorm"_s));

    run.open(u"saved.rcf"_s);
    const ReportFields reopened = run.reportTexts();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(reopened.value(it.key()) == it.value(),
                 qPrintable(u"%1: \"%2\" before saving, \"%3\" reopened"_s.arg(it.key(), it.value(),
                                                                              reopened.value(it.key()))));
    QVERIFY(encodeProject(run.record()) == encodeProject(held));
}

QTEST_MAIN(TestSaveReload)
#include "tst_savereload.moc"
