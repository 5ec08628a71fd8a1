// The Job window's print commands: the job's document (summary on
// numbered pages, then each counted room's pages as the room prints
// alone), its PDF export through a save dialog, and the commands' places.

#include "common/testbase.h"
#include "app/jobprinting.h"
#include "app/jobwindow.h"
#include "common/scriptedprompts.h"
#include "engine/enginefixture.h"
#include "model/projectfile.h"
#include "report/document/jobdocument.h"
#include "shared/appcontext.h"
#include "tempsettings.h"
#include "report/pdftext.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;
using kelvane::test::ScriptedPrompts;

namespace {

// The first WallLength entry is set to 0 and the other four to length. qFatal ends the whole test
// run if the file cannot be written.
QString writeRoom(const QTemporaryDir &dir, const QString &name, int32_t length)
{
    test::Room r;
    r.record.WallLength = {0, length, length, length, length};
    const QString path = dir.filePath(name);
    if (!saveProjectFile(path.toStdString(), r.record).ok())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct Fixture {
    // The program folder comes from the KELVANE_PROGRAM_DIR environment variable with a native
    // separator added; the fourth context argument is empty.
    Fixture()
        : context{session, prompts, QDir::toNativeSeparators(qEnvironmentVariable("KELVANE_PROGRAM_DIR")) + QDir::separator(),
                  QString()},
          window(prompts, nullptr, UnitSystem::International, {}), printing(new JobPrinting(window, context))
    {
        small = writeRoom(dir, QStringLiteral("small.rcf"), 3000);
        large = writeRoom(dir, QStringLiteral("large.rcf"), 6000);
        // gone.rcf is never written, so the third row names a file that does not exist.
        window.addRooms({small, large, dir.filePath(QStringLiteral("gone.rcf"))});
        // Row 1, the large room, is counted three times; with small counted once, the block total
        // count is 1 + 3 = 4, as the summary checks.
        window.setRoomCount(1, 3);
    }

    // Declared first, so it is constructed before every other member and destroyed after all of
    // them.
    test::TempSettings settings;
    QTemporaryDir dir;
    Session session;
    ScriptedPrompts prompts;
    AppContext context;
    JobWindow window;
    JobPrinting *printing;
    QString small, large;
};

} // namespace

class TestJobPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void commandsInTheWindow();
    void documentOfTheJob_data();
    void documentOfTheJob();
    void exportCancelledWritesNothing();
};

void TestJobPrinting::commandsInTheWindow()
{
    Fixture f;
    // Each print command must exist under its object name and have a non-empty accessible name.
    for (const char *name : {"cmdPrintJob", "cmdPreviewJob", "cmdExportJobPdf"}) {
        auto *b = f.window.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b && !b->accessibleName().isEmpty(), name);
    }
    auto *sheets = f.window.findChild<QCheckBox *>(QStringLiteral("chkJobSheets"));
    QVERIFY(sheets && !sheets->isChecked());
    sheets->click();
    QVERIFY(f.printing->calculationSheets());
    // The choice stands for the next Job window, as long as the user keeps it.
    {
        JobWindow other(f.prompts, nullptr, UnitSystem::International, {});
        // A JobPrinting built on another window reads the choice made by the click above.
        QVERIFY((new JobPrinting(other, f.context))->calculationSheets());
    }
    // Tab goes through them as they stand, ahead of Save Job.
    QStringList chain;
    // The walk follows the focus chain from the checkbox and keeps only widgets that take Tab
    // focus, stopping at five names.
    for (QWidget *w = sheets; chain.size() < 5; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
    }
    QCOMPARE(chain, (QStringList{QStringLiteral("chkJobSheets"), QStringLiteral("cmdPrintJob"),
                                 QStringLiteral("cmdPreviewJob"), QStringLiteral("cmdExportJobPdf"),
                                 QStringLiteral("cmdSaveJob")}));

    // A picture of the window for looking at, when KELVANE_SHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("KELVANE_SHOTS"); !shots.isEmpty()) {
        // Each size is saved as jobwindow-<width>.png in the folder named by KELVANE_SHOTS.
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
            f.window.resize(size);
            f.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.window));
            f.window.grab().save(QStringLiteral("%1/jobwindow-%2.png").arg(shots).arg(size.width()));
        }
    }
}

void TestJobPrinting::documentOfTheJob_data()
{
    QTest::addColumn<bool>("sheets");
    QTest::newRow("report pages") << false;
    QTest::newRow("with calculation sheets") << true;
}

void TestJobPrinting::documentOfTheJob()
{
    QFETCH(bool, sheets);
    Fixture f;
    f.printing->setCalculationSheets(sheets);
    const auto content = f.printing->content();
    QVERIFY(content.ok());
    // The room whose file is gone is in the table, not among the pages.
    QCOMPARE(content.value().rooms.size(), 2);

    const QString pdf = f.dir.filePath(QStringLiteral("job.pdf"));
    // The save dialog is answered with a path in the fixture's folder.
    f.prompts.answerFile(pdf);
    f.printing->exportPdf();
    QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
    // A job never saved: Untitled.pdf in the documents folder.
    QVERIFY(f.prompts.lastInitialName().endsWith(QDir::separator() + QStringLiteral("Untitled.pdf")));

    const int pages = test::pdfPageCount(pdf);
    // pdfText separates pages with form feeds, and the list is cut to the page count so any text
    // after the last page is dropped.
    const QStringList texts = test::pdfText(pdf).split(u'\f').mid(0, pages);
    const QString first = test::squeezed(texts.first());
    for (const QString &expected : {QStringLiteral("Job Summary"), QStringLiteral("Block total 4 "),
                                    QStringLiteral("sum of room peaks; the plant peak may be lower"),
                                    QStringLiteral("gone 1 not counted missing"), QStringLiteral("large 3 ")})
        QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + first));
    // The summary is page 1, and its footer counts all pages of the job.
    QVERIFY(texts.first().trimmed().endsWith(QStringLiteral("Page 1 of %1").arg(pages)));

    // The rooms' pages as each prints alone, after the summary.
    QTemporaryDir alone;
    // Index 0 holds the summary, so the first room's pages start at index 1.
    int page = 1;
    for (int row : {0, 1}) {
        const QString path = alone.filePath(QString::number(row) + QStringLiteral(".pdf"));
        // Each counted room is exported alone so its pages can be compared with the job's.
        QVERIFY(exportReportPdf(QList<ReportContent>{content.value().rooms.at(row)}, path).ok());
        const int count = test::pdfPageCount(path);
        const QStringList own = test::pdfText(path).split(u'\f');
        QCOMPARE(test::squeezed(texts.at(page)), test::squeezed(own.first()));
        // A room's first page in the job carries no page footer; only its later pages are
        // numbered.
        QVERIFY(!texts.at(page).contains(QStringLiteral("Page ")));
        for (int i = 1; i < count; ++i)
            QVERIFY(texts.at(page + i).trimmed().endsWith(QStringLiteral("Page %1 of %2").arg(page + i + 1).arg(pages)));
        page += count;
    }
    // Ending exactly at the total shows that the job holds the summary and the rooms' pages, with
    // no page left over.
    QCOMPARE(page, pages);
    // Without sheets the job takes three pages, the summary and one per room; with sheets it takes
    // more.
    QCOMPARE(pages > 3, sheets);
}

void TestJobPrinting::exportCancelledWritesNothing()
{
    Fixture f;
    f.prompts.answerFile(std::nullopt);
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Ctrl+E reaches the PDF export: the save dialog is the only prompt, and the cancelled answer
    // leaves the folder without a PDF.
    QTest::keyClick(&f.window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
    QVERIFY(QDir(f.dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

QTEST_MAIN(TestJobPrinting)
#include "tst_jobprinting.moc"
