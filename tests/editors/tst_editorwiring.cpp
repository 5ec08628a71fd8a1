// The editors as the program runs them: opened from the Edit menu over
// the real screens, with the list reload and RefillControls after a
// commit, and the find dialog that remembers each editor's last text.

#include "editorfixture.h"

#include "common/testbase.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/runningprogram.h"
#include "refdb/database.h"
#include "shared/settings.h"
#include "shared/widgets/selectalledit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kelvane;
using namespace kelvane::test;
using Answer = UserPrompts::Answer;

Q_DECLARE_METATYPE(kelvane::ReferenceTable)

namespace {

// The program on a private copy of the program folder's files.
struct Running : test::RunningProgram {
    // Opens an editor from the Edit menu and runs `act` on it while it
    // is open; an editor the test left open is closed without saving.
    void edit(const char *menuItem, const std::function<void(RecordEditor &)> &act)
    {
        QTimer::singleShot(0, &window(), [act] {
            auto *editor = qobject_cast<RecordEditor *>(QApplication::activeModalWidget());
            if (!editor) {
                QTest::qFail("no editor is open", __FILE__, __LINE__);
                return;
            }
            act(*editor);
            if (editor->isVisible())
                editor->done(QDialog::Rejected);
        });
        window().findChild<QAction *>(QString::fromLatin1(menuItem))->trigger();
    }
};

// Answers the find dialog once it shows: checks its default, then types
// `typed` (null: nothing) and clicks OK, or Cancel when `ok` is false.
void answerFindDialog(QObject *context, const QString &expectedDefault, const QString &typed, bool ok)
{
    QTimer::singleShot(0, context, [=] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("frmQuery")) {
            QTest::qFail("the find dialog is not open", __FILE__, __LINE__);
            return;
        }
        auto *box = dialog->findChild<SelectAllEdit *>(QStringLiteral("txtQuery"));
        QCOMPARE(box->text(), expectedDefault);
        if (!typed.isNull()) {
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
    });
}

} // namespace

class TestEditorWiring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }
    void productInUseRenamedOrDeleted_data();
    void productInUseRenamedOrDeleted();
    void findTextKeptPerEditorAcrossOpenings();
};

void TestEditorWiring::productInUseRenamedOrDeleted_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<bool>("remove");  // delete the record instead of renaming it
    QTest::newRow("insulation renamed") << ReferenceTable::Isol << false;
    QTest::newRow("insulation deleted") << ReferenceTable::Isol << true;
    QTest::newRow("fenestration renamed") << ReferenceTable::Fen << false;
    QTest::newRow("city deleted") << ReferenceTable::City << true;
}

void TestEditorWiring::productInUseRenamedOrDeleted()
{
    QFETCH(ReferenceTable, table);
    QFETCH(bool, remove);
    Running r;
    Session &s = r.session();

    // The first record of each table, in use by the project.
    s.record.IsolName[3].assign("Glass wool batt 100");
    s.record.FenName[2].assign("Sgl clear, Al");
    s.record.CityName.assign("Aarhus, Denmark");
    r.window().RefillControls();
    QCOMPARE(s.caches.IsolData[3].thickness, 100);
    QCOMPARE(s.caches.FenData[2].u, 7.211);
    QCOMPARE(s.caches.CityData.temperature, 24);
    QVERIFY(!s.docChanged);

    const char *item = table == ReferenceTable::Isol  ? "mnuEditIsol"
                       : table == ReferenceTable::Fen ? "mnuEditFen"
                                                      : "mnuEditCity";
    r.edit(item, [&](RecordEditor &editor) {
        QCOMPARE(editor.position(), 0);
        if (remove) {
            r.prompts.answer(Answer::Yes);
            click(editor, QStringLiteral("cmdDelete"));
        } else {
            type(box(editor, QStringLiteral("txtName")), QStringLiteral("Renamed product"));
        }
        r.prompts.answer(Answer::Yes);
        click(editor, QStringLiteral("cmdClose"));
        QVERIFY(editor.isHidden());
    });
    QVERIFY(r.prompts.allAnswersUsed());

    QString combo;
    QString special = QStringLiteral("(none)");
    switch (table) {
    case ReferenceTable::Isol:
        combo = QStringLiteral("cboIsolName(3)");
        QCOMPARE(s.caches.IsolData[3].entry, std::string("(none)"));
        QCOMPARE(s.caches.IsolData[3].thickness, 0);
        QCOMPARE(s.caches.IsolData[3].htk, 0.0);
        QCOMPARE(s.record.IsolName[3].trimmedUtf8(), std::string("Glass wool batt 100"));
        break;
    case ReferenceTable::Fen:
        combo = QStringLiteral("cboFenName(2)");
        QCOMPARE(s.caches.FenData[2].entry, std::string("(none)"));
        QCOMPARE(s.caches.FenData[2].u, 0.0);
        QCOMPARE(s.caches.FenData[2].shgc, 0.0);
        QCOMPARE(s.record.FenName[2].trimmedUtf8(), std::string("Sgl clear, Al"));
        break;
    case ReferenceTable::City:
        combo = QStringLiteral("cboCityName");
        special = QStringLiteral("(default parameters)");
        QCOMPARE(s.caches.CityData.latitude, 45);  // the northern default climate
        QCOMPARE(s.caches.CityData.temperature, 35);
        QCOMPARE(s.caches.CityData.humidity, 50);
        QCOMPARE(s.record.CityName.trimmedUtf8(), std::string("Aarhus, Denmark"));
        break;
    }
    auto *list = r.window().findChild<QComboBox *>(combo);
    QVERIFY(list);
    QCOMPARE(list->currentText(), special);
    QCOMPARE(list->findText(QStringLiteral("Renamed product")) > 0, !remove);
    QVERIFY(!s.docChanged);
}

void TestEditorWiring::findTextKeptPerEditorAcrossOpenings()
{
    Running r;
    // A blank answer searches for "Untitled", which this table lacks.
    r.edit("mnuEditIsol", [&](RecordEditor &editor) {
        answerFindDialog(&editor, QString(), QStringLiteral("  "), true);
        click(editor, QStringLiteral("cmdFind"));
        QCOMPARE(r.prompts.kinds(), QStringList{QStringLiteral("information")});
        QCOMPARE(editor.position(), 0);

        answerFindDialog(&editor, QStringLiteral("Untitled"), QStringLiteral("BATT 150"), true);
        click(editor, QStringLiteral("cmdFind"));
        QCOMPARE(boxText(editor, QStringLiteral("txtName")), QStringLiteral("Glass wool batt 150"));
        click(editor, QStringLiteral("cmdClose"));
    });
    r.edit("mnuEditIsol", [&](RecordEditor &editor) {
        answerFindDialog(&editor, QStringLiteral("BATT 150"), QString(), false);
        click(editor, QStringLiteral("cmdFind"));
        QCOMPARE(editor.position(), 0);
        click(editor, QStringLiteral("cmdClose"));
    });
    r.edit("mnuEditCity", [&](RecordEditor &editor) {
        answerFindDialog(&editor, QString(), QString(), false);  // each editor has its own
        click(editor, QStringLiteral("cmdFind"));
        click(editor, QStringLiteral("cmdClose"));
    });
    QCOMPARE(r.prompts.kinds(), QStringList{QStringLiteral("information")});
}

QTEST_MAIN(TestEditorWiring)
#include "tst_editorwiring.moc"
