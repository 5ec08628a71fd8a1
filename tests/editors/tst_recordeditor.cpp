// The reference record editors on small databases: the window, what
// browsing, typing, adding and deleting write in both unit systems, the
// refused duplicate name, the search, closing with Yes, No and Cancel,
// and the disabled editor.

#include "editorfixture.h"
#include "common/testbase.h"
#include "shared/text/text.h"

#include "refdb/database.h"
#include "refdb/editors/editorfields.h"
#include "refdb/editors/recordnavigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace kelvane;
using namespace kelvane::test;
using Answer = UserPrompts::Answer;
using Move = RecordNavigator::Move;

Q_DECLARE_METATYPE(kelvane::ReferenceTable)
Q_DECLARE_METATYPE(kelvane::UnitSystem)
Q_DECLARE_METATYPE(kelvane::UserPrompts::Answer)

namespace {

constexpr auto SI = UnitSystem::International;
constexpr auto US = UnitSystem::American;
constexpr auto Isol = ReferenceTable::Isol;
constexpr auto Fen = ReferenceTable::Fen;
constexpr auto City = ReferenceTable::City;

QString q(const char *s)
{
    return QString::fromUtf8(s);
}

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out << QString::fromUtf8(s);
    return out;
}

// Every box of the editor, name first.
QStringList boxNames(ReferenceTable table)
{
    QStringList names{QStringLiteral("txtName")};
    for (const EditorField &f : editorSpec(table).fields)
        names << qtext(f.box);
    return names;
}

QStringList shown(const RecordEditor &editor)
{
    QStringList out;
    for (const QString &name : boxNames(editor.spec().table))
        out << boxText(editor, name);
    return out;
}

QString caption(const RecordEditor &editor)
{
    return editor.findChild<RecordNavigator *>(QStringLiteral("dtaTable"))->caption();
}

bool enabled(const RecordEditor &editor, const char *button)
{
    return editor.findChild<QAbstractButton *>(QString::fromLatin1(button))->isEnabled();
}

// Names for finding: two contain "wool", and the later one in table order
// sorts first in the lists.
Rows findInsulation()
{
    return {
        {q("Mineral wool 50"), q("50"), q("0.042")},
        {q("EPS board"), q("100"), q("0.038")},
        {q("Untitled"), q("25"), q("0.040")},
        {q("Glass wool 100"), q("100"), q("0.045")},
        {q("cork"), q("30"), q("0.039")},
    };
}

} // namespace

class TestRecordEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void window_data();
    void window();
    void helpKey_data();
    void helpKey();

    void browsingWritesNothing_data();
    void browsingWritesNothing();
    void typedValueStored_data();
    void typedValueStored();
    void overflowEmptiesTheBox_data();
    void overflowEmptiesTheBox();
    void decimalCommaLocale();
    void apostropheBecomesBackQuote();
    void blankNameBecomesUntitled();

    void addRecordDefaults_data();
    void addRecordDefaults();
    void unnamedRecordRefusedAsDuplicate_data();
    void unnamedRecordRefusedAsDuplicate();
    void deleteRecord_data();
    void deleteRecord();
    void oneRecordDisablesFindAndDelete();

    void find_data();
    void find();
    void findPromptAndWidth_data();
    void findPromptAndWidth();
    void findNext_data();
    void findNext();

    void yesCommitsReloadsAndRefills_data();
    void yesCommitsReloadsAndRefills();
    void noLeavesTheTablesAsTheyWere();
    void cancelKeepsTheEditorOpen();
    void escBoundsTheBoxBeingTyped();

    void disabledWithoutTheScreensConnection();
};

void TestRecordEditor::init()
{
    failOnUnexpectedWarnings();
    QLocale::setDefault(QLocale::c());
}

// ---------------------------------------------------------------- window

void TestRecordEditor::window_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("nameWidth");

    QTest::newRow("isol si") << Isol << SI << q("Insulation")
                             << texts({"Insulation Name", "Standard Layer Thickness, mm",
                                       "Thermal Transmittance Coefficient, W/(m ·°C)"})
                             << 20;
    QTest::newRow("isol us") << Isol << US << q("Insulation")
                             << texts({"Insulation Name", "Standard Layer Thickness, in",
                                       "Thermal Transmittance Coefficient, BTU/(h ·ft ·°F)"})
                             << 20;
    QTest::newRow("fen si") << Fen << SI << q("Fenestration Product")
                            << texts({"Fenestration Product Name", "Overall Heat Transfer Coefficient, W/(sq.m ·°C)",
                                      "Overall Solar Heat Gain Coefficient"})
                            << 25;
    QTest::newRow("fen us") << Fen << US << q("Fenestration Product")
                            << texts({"Fenestration Product Name", "Overall Heat Transfer Coefficient, BTU/(h ·sq.ft ·°F)",
                                      "Overall Solar Heat Gain Coefficient"})
                            << 25;
    QTest::newRow("city si") << City << SI << q("City")
                             << texts({"City Name", "Location Latitude, °", "Summer Design Air Temperature, °C",
                                       "Summer Design Air Relative Humidity, %"})
                             << 30;
    QTest::newRow("city us") << City << US << q("City")
                             << texts({"City Name", "Location Latitude, °", "Summer Design Air Temperature, °F",
                                       "Summer Design Air Relative Humidity, %"})
                             << 30;
}

void TestRecordEditor::window()
{
    QFETCH(ReferenceTable, table);
    QFETCH(UnitSystem, units);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(int, nameWidth);
    EditorFixture f(units);
    auto editor = f.open(table);

    QCOMPARE(editor->windowTitle(), title);
    QVERIFY(!(editor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(editor->findChild<QGroupBox *>(QStringLiteral("fraRecord"))->title(), q("Current Record"));

    // Each label sits above its box, in table order, the name first.
    const QStringList boxes = boxNames(table);
    QCOMPARE(boxes.size(), labels.size());
    int lastBottom = -1;
    for (int i = 0; i < boxes.size(); ++i) {
        QLineEdit *b = box(*editor, boxes[i]);
        auto *label = editor->findChild<QLabel *>(QStringLiteral("lbl") + boxes[i].mid(3));
        QVERIFY2(label, qPrintable(boxes[i]));
        QCOMPARE(label->text(), labels[i]);
        QCOMPARE(label->buddy(), b);
        QVERIFY(label->geometry().bottom() < b->geometry().top());
        QVERIFY(b->geometry().top() > lastBottom);
        lastBottom = b->geometry().bottom();
    }
    QCOMPARE(box(*editor, q("txtName"))->maxLength(), nameWidth);
    auto *note = editor->findChild<QLabel *>(QStringLiteral("lblGeoLatNote"));
    QCOMPARE(note != nullptr, table == City);
    if (note)
        QCOMPARE(note->text(), q("(With minus for S.L.)"));

    const std::pair<const char *, const char *> buttons[] = {
        {"cmdFind", "Find Record..."}, {"cmdAddNew", "Add Record"}, {"cmdDelete", "Delete Record"}, {"cmdClose", "Close"}};
    for (const auto &[name, text] : buttons)
        QCOMPARE(editor->findChild<QAbstractButton *>(QString::fromLatin1(name))->text(), q(text));
    QCOMPARE(caption(*editor), q("Total Records: 3"));
    QCOMPARE(editor->position(), 0);

    // Entering a box selects its text, so typing replaces it.
    leave(box(*editor, boxes[0]));
    QCOMPARE(QApplication::focusWidget(), box(*editor, boxes[1]));
    QCOMPARE(box(*editor, boxes[1])->selectedText(), box(*editor, boxes[1])->text());
    QLineEdit *name = box(*editor, boxes[0]);
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() / 2, name->height() / 2));
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->selectedText(), name->text());
    QVERIFY(f.prompts.shown().empty());
}

void TestRecordEditor::helpKey_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<QString>("context");
    QTest::newRow("isol") << Isol << q("121");
    QTest::newRow("fen") << Fen << q("122");
    QTest::newRow("city") << City << q("123");
}

void TestRecordEditor::helpKey()
{
    QFETCH(ReferenceTable, table);
    QFETCH(QString, context);
    EditorFixture f;
    auto editor = f.open(table);
    QTest::keyClick(box(*editor, q("txtName")), Qt::Key_F1);
    QCOMPARE(f.prompts.kinds(), QStringList{q("help")});
    QCOMPARE(f.prompts.lastText(), context);
}

// ---------------------------------------------------------------- values

void TestRecordEditor::browsingWritesNothing_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<UnitSystem>("units");
    for (auto [table, name] : {std::pair{Isol, "isol"}, std::pair{Fen, "fen"}, std::pair{City, "city"}}) {
        QTest::addRow("%s si", name) << table << SI;
        QTest::addRow("%s us", name) << table << US;
    }
}

void TestRecordEditor::browsingWritesNothing()
{
    QFETCH(ReferenceTable, table);
    QFETCH(UnitSystem, units);
    EditorFixture f(units);
    const QByteArray before = fileBytes(f.file);
    auto editor = f.open(table);

    // Every record, and the focus through every box of each (American
    // units convert every box on arrival; none of that may be written).
    for (Move m : {Move::Last, Move::Previous, Move::First, Move::Next}) {
        go(*editor, m);
        for (const QString &name : boxNames(table)) {
            box(*editor, name)->setFocus(Qt::TabFocusReason);
            leave(box(*editor, name));
        }
    }
    QVERIFY(!editor->dataEdited());
    click(*editor, q("cmdClose"));  // asks nothing: no answer is queued

    QVERIFY(editor->isHidden());
    QVERIFY(f.prompts.shown().empty());
    QCOMPARE(f.refills, 0);
    QCOMPARE(fileBytes(f.file), before);
}

void TestRecordEditor::typedValueStored_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byNavigator");  // leave by a press on the navigator, not Tab
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("field");         // index in the record
    QTest::addColumn<QString>("stored");

    QTest::newRow("isol us 2in is 51mm") << Isol << US << q("txtThickness") << q("2") << false << q("2") << 1 << q("51");
    QTest::newRow("isol si 10mm raised to 25") << Isol << SI << q("txtThickness") << q("10") << false << q("25") << 1 << q("25");
    QTest::newRow("isol si 5000mm lowered to 1000") << Isol << SI << q("txtThickness") << q("5000") << false << q("1000") << 1 << q("1000");
    QTest::newRow("isol si 5000mm navigator press bounds") << Isol << SI << q("txtThickness") << q("5000") << true << q("1000") << 1 << q("1000");
    QTest::newRow("isol si empty is raised to 25") << Isol << SI << q("txtThickness") << QString() << false << q("25") << 1 << q("25");
    QTest::newRow("isol si text reads leading number") << Isol << SI << q("txtThickness") << q("80 mm") << false << q("80") << 1 << q("80");
    QTest::newRow("isol si htk rounds to format") << Isol << SI << q("txtHtk") << q("0.0425") << false << q("0.043") << 2 << q("0.043");
    // 0.02 × 1.73 = 0.0346 is written back with "0.000" before it is stored.
    QTest::newRow("isol us htk converted with format") << Isol << US << q("txtHtk") << q("0.02") << true << q("0.020") << 2 << q("0.035");
    QTest::newRow("fen us u 1 is 5.68") << Fen << US << q("txtU") << q("1") << false << q("1.000") << 1 << q("5.68");
    QTest::newRow("fen si shgc raised") << Fen << SI << q("txtShgc") << q("0") << false << q("0.001") << 2 << q("0.001");
    QTest::newRow("city us 130F is 50C") << City << US << q("txtHwTemp") << q("130") << false << q("122") << 2 << q("50");
    QTest::newRow("city us 90F is 32C") << City << US << q("txtHwTemp") << q("90") << true << q("90") << 2 << q("32");
    QTest::newRow("city si latitude lowered to minus 90") << City << SI << q("txtGeoLat") << q("-100") << false << q("-90") << 1 << q("-90");
    QTest::newRow("city us humidity not converted") << City << US << q("txtHwHum") << q("101") << false << q("100") << 3 << q("100");
}

void TestRecordEditor::typedValueStored()
{
    QFETCH(ReferenceTable, table);
    QFETCH(UnitSystem, units);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(bool, byNavigator);
    QFETCH(QString, shownAfter);
    QFETCH(int, field);
    QFETCH(QString, stored);
    EditorFixture f(units);
    const std::vector<QStringList> before = f.rows(table);
    auto editor = f.open(table);

    QLineEdit *b = box(*editor, boxName);
    type(b, typed);
    if (byNavigator) {
        // The navigator's buttons leave the focus in the box.
        go(*editor, Move::Next);
        QCOMPARE(QApplication::focusWidget(), b);
        go(*editor, Move::First);
    } else {
        leave(b);
    }
    QCOMPARE(b->text(), shownAfter);

    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QVERIFY(editor->isHidden());
    QCOMPARE(f.prompts.kinds(), QStringList{q("question")});
    QCOMPARE(f.prompts.lastText(), q("Save changes in database?"));

    std::vector<QStringList> expected = before;
    expected[0][field] = stored;
    QCOMPARE(f.rows(table), expected);
}

void TestRecordEditor::overflowEmptiesTheBox_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Typed key by key: the last key makes the value overflow.
    QTest::newRow("isol thickness overflows") << Isol << SI << q("txtThickness") << q("2147483648") << QString();
    QTest::newRow("isol us thickness overflows after conversion") << Isol << US << q("txtThickness") << q("100000000") << QString();
    QTest::newRow("isol us thickness just fits") << Isol << US << q("txtThickness") << q("80000000") << q("80000000");
    QTest::newRow("city latitude largest whole number") << City << SI << q("txtGeoLat") << q("2147483647") << q("2147483647");
    QTest::newRow("city latitude one more overflows") << City << SI << q("txtGeoLat") << q("2147483648") << QString();
    QTest::newRow("city us temperature overflows as celsius") << City << US << q("txtHwTemp") << q("3900000000") << QString();
    QTest::newRow("fen u has no whole number check") << Fen << SI << q("txtU") << q("99999999999") << q("99999999999");
}

void TestRecordEditor::overflowEmptiesTheBox()
{
    QFETCH(ReferenceTable, table);
    QFETCH(UnitSystem, units);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditorFixture f(units);
    auto editor = f.open(table);
    QLineEdit *b = box(*editor, boxName);
    type(b, typed);
    QCOMPARE(b->text(), shown);
    QVERIFY(editor->dataEdited());
    QVERIFY(f.prompts.shown().empty());
}

void TestRecordEditor::decimalCommaLocale()
{
    // Where "," is the decimal separator, "." groups thousands: a box that
    // showed 0.024 would read as 24.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EditorFixture f(US);
    auto editor = f.open(Isol);
    QCOMPARE(shown(*editor), texts({"Mineral wool 50", "2", "0,024"}));
    go(*editor, Move::Next);
    go(*editor, Move::First);
    QVERIFY(!editor->dataEdited());

    QLineEdit *htk = box(*editor, q("txtHtk"));
    type(htk, q("0,02"));
    leave(htk);
    QCOMPARE(htk->text(), q("0,020"));
    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QCOMPARE(f.rows(Isol)[0], texts({"Mineral wool 50", "50", "0.035"}));
}

void TestRecordEditor::apostropheBecomesBackQuote()
{
    EditorFixture f;
    auto editor = f.open(City);
    QLineEdit *name = box(*editor, q("txtName"));
    type(name, q("O'Hare"));
    QCOMPARE(name->text(), q("O`Hare"));
    QCOMPARE(name->cursorPosition(), 6);

    QApplication::clipboard()->setText(q("Lake's End"));
    type(name, QString());
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), q("Lake`s End"));
    QVERIFY(name->isModified());
    QVERIFY(editor->dataEdited());
}

void TestRecordEditor::blankNameBecomesUntitled()
{
    EditorFixture f;
    auto editor = f.open(Isol);
    QLineEdit *name = box(*editor, q("txtName"));
    type(name, q("   "));
    leave(name);
    QCOMPARE(name->text(), q("Untitled"));

    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QCOMPARE(f.rows(Isol)[0][0], q("Untitled"));
}

// ---------------------------------------------------------------- add, delete

void TestRecordEditor::addRecordDefaults_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QStringList>("shownAfterAdd");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("isol si") << Isol << SI << texts({" ", "25", "0.001"}) << texts({"Untitled", "25", "0.001"});
    // The shown 0.001 goes back through "0.000": 0.00173 is stored as 0.002.
    QTest::newRow("isol us") << Isol << US << texts({" ", "1", "0.001"}) << texts({"Untitled", "25", "0.002"});
    QTest::newRow("fen si") << Fen << SI << texts({" ", "0.010", "0.001"}) << texts({"Untitled", "0.01", "0.001"});
    QTest::newRow("fen us") << Fen << US << texts({" ", "0.002", "0.001"}) << texts({"Untitled", "0.011", "0.001"});
    QTest::newRow("city si") << City << SI << texts({" ", "45", "35", "50"}) << texts({"Untitled", "45", "35", "50"});
    QTest::newRow("city us") << City << US << texts({" ", "45", "95", "50"}) << texts({"Untitled", "45", "35", "50"});
}

void TestRecordEditor::addRecordDefaults()
{
    QFETCH(ReferenceTable, table);
    QFETCH(UnitSystem, units);
    QFETCH(QStringList, shownAfterAdd);
    QFETCH(QStringList, stored);
    EditorFixture f(units);
    auto editor = f.open(table);

    click(*editor, q("cmdAddNew"));
    QCOMPARE(shown(*editor), shownAfterAdd);
    QCOMPARE(caption(*editor), q("Total Records: 4"));
    QCOMPARE(editor->position(), 3);  // saved, and the last record
    QLineEdit *name = box(*editor, q("txtName"));
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->selectedText(), q(" "));

    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));  // the name box is left unchanged: "Untitled"
    QVERIFY(editor->isHidden());
    QCOMPARE(f.rows(table).size(), std::size_t{4});
    QCOMPARE(f.rows(table).back(), stored);
}

void TestRecordEditor::unnamedRecordRefusedAsDuplicate_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::newRow("si") << SI;
    QTest::newRow("us") << US;
}

void TestRecordEditor::unnamedRecordRefusedAsDuplicate()
{
    QFETCH(UnitSystem, units);
    EditorFixture f(units);
    auto editor = f.open(Isol);
    QLineEdit *name = box(*editor, q("txtName"));

    click(*editor, q("cmdAddNew"));
    click(*editor, q("cmdAddNew"));  // leaving the first one names it "Untitled"
    QCOMPARE(caption(*editor), q("Total Records: 5"));
    const QStringList typed = shown(*editor);

    // The second one, left unnamed, cannot be saved: not by a move...
    go(*editor, Move::First);
    const QString message = q("Such insulation name already exists in database.");
    QCOMPARE(f.prompts.kinds(), QStringList{q("error")});
    QCOMPARE(f.prompts.lastText(), message);
    QVERIFY(editor->saveFailed());
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(editor->position(), 4);
    QCOMPARE(shown(*editor), QStringList(typed).replaceInStrings(q(" "), q("Untitled")));

    // ...nor by a search, which stops before its dialog...
    f.prompts.clear();
    click(*editor, q("cmdFind"));
    QCOMPARE(f.prompts.kinds(), QStringList{q("error")});
    QVERIFY(f.asked.empty());

    // ...nor by closing with Yes, which keeps the editor open.
    f.prompts.clear();
    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QCOMPARE(f.prompts.kinds(), (QStringList{q("question"), q("error")}));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->position(), 4);

    // A name of its own lets it go; the values typed are kept.
    type(name, q("Second"));
    go(*editor, Move::First);
    QVERIFY(!editor->saveFailed());
    QCOMPARE(editor->position(), 0);
    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QVERIFY(editor->isHidden());
    const auto rows = f.rows(Isol);
    QCOMPARE(rows.size(), std::size_t{5});
    QCOMPARE(rows[3], texts({"Untitled", "25", units == US ? "0.002" : "0.001"}));
    QCOMPARE(rows[4], texts({"Second", "25", units == US ? "0.002" : "0.001"}));
}

void TestRecordEditor::deleteRecord_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("namesAfter");

    QTest::newRow("first moves to next") << 0 << Answer::Yes << q("EPS board") << texts({"EPS board", "cork"});
    QTest::newRow("last moves to new last") << 2 << Answer::Yes << q("EPS board") << texts({"Mineral wool 50", "EPS board"});
    QTest::newRow("no keeps it") << 1 << Answer::No << q("EPS board") << texts({"Mineral wool 50", "EPS board", "cork"});
}

void TestRecordEditor::deleteRecord()
{
    QFETCH(int, start);
    QFETCH(Answer, answer);
    QFETCH(QString, current);
    QFETCH(QStringList, namesAfter);
    EditorFixture f;
    auto editor = f.open(Isol);
    for (int i = 0; i < start; ++i)
        go(*editor, Move::Next);

    f.prompts.answer(answer);
    click(*editor, q("cmdDelete"));
    QCOMPARE(f.prompts.shown().front().text, q("Delete current record?"));
    QCOMPARE(boxText(*editor, q("txtName")), current);
    QCOMPARE(caption(*editor), QStringLiteral("Total Records: %1").arg(namesAfter.size()));
    QCOMPARE(editor->dataEdited(), answer == Answer::Yes);

    if (answer == Answer::Yes)
        f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdClose"));
    QVERIFY(editor->isHidden());
    QStringList names;
    for (const QStringList &row : f.rows(Isol))
        names << row[0];
    QCOMPARE(names, namesAfter);
}

void TestRecordEditor::oneRecordDisablesFindAndDelete()
{
    EditorFixture f(SI, {{q("Only one"), q("50"), q("0.040")}, {q("Two"), q("50"), q("0.040")}});
    auto editor = f.open(Isol);
    QVERIFY(enabled(*editor, "cmdFind"));
    QVERIFY(enabled(*editor, "cmdDelete"));

    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdDelete"));
    QCOMPARE(caption(*editor), q("Total Records: 1"));
    QVERIFY(!enabled(*editor, "cmdFind"));
    QVERIFY(!enabled(*editor, "cmdDelete"));
    QVERIFY(enabled(*editor, "cmdAddNew"));

    click(*editor, q("cmdAddNew"));
    QCOMPARE(caption(*editor), q("Total Records: 2"));
    QVERIFY(enabled(*editor, "cmdFind"));
    QVERIFY(enabled(*editor, "cmdDelete"));
}

// ---------------------------------------------------------------- find

void TestRecordEditor::find_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("lastBefore");
    QTest::addColumn<QString>("answer");  // empty: Cancel
    QTest::addColumn<QString>("found");   // the record current afterwards
    QTest::addColumn<QString>("lastAfter");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("part of name any case earlier in table order")
        << 4 << QString() << q("WOOL") << q("Mineral wool 50") << q("WOOL") << QStringList();
    QTest::newRow("whole name") << 0 << q("wool") << q("cork") << q("cork") << q("cork") << QStringList();
    QTest::newRow("untitled") << 0 << QString() << q("Untitled") << q("Untitled") << q("Untitled") << QStringList();
    QTest::newRow("cancel returns keeps last text") << 3 << q("cork") << QString() << q("Glass wool 100") << q("cork")
                                                    << QStringList();
    QTest::newRow("not found returns") << 1 << q("cork") << q("slate") << q("EPS board") << q("slate")
                                       << QStringList{q("information")};
    QTest::newRow("longer than every name") << 2 << QString() << q("Mineral wool 50 x") << q("Untitled")
                                            << q("Mineral wool 50 x") << QStringList{q("information")};
}

void TestRecordEditor::find()
{
    QFETCH(int, start);
    QFETCH(QString, lastBefore);
    QFETCH(QString, answer);
    QFETCH(QString, found);
    QFETCH(QString, lastAfter);
    QFETCH(QStringList, messages);
    EditorFixture f(SI, findInsulation());
    f.lastFindText(Isol) = lastBefore;
    auto editor = f.open(Isol);
    for (int i = 0; i < start; ++i)
        go(*editor, Move::Next);

    f.findAnswers << answer;
    click(*editor, q("cmdFind"));
    QCOMPARE(f.asked.size(), std::size_t{1});
    QCOMPARE(f.asked[0].defaultText, lastBefore);
    QCOMPARE(boxText(*editor, q("txtName")), found);
    QCOMPARE(f.lastFindText(Isol), lastAfter);
    QCOMPARE(f.prompts.kinds(), messages);
    if (!messages.isEmpty())
        QCOMPARE(f.prompts.lastText(), q("Record not found."));
    QVERIFY(!editor->dataEdited());
}

void TestRecordEditor::findPromptAndWidth_data()
{
    QTest::addColumn<ReferenceTable>("table");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("width");
    QTest::newRow("isol") << Isol << q("Enter insulation name:") << 20;
    QTest::newRow("fen") << Fen << q("Enter fenestration product name:") << 25;
    QTest::newRow("city") << City << q("Enter city name:") << 30;
}

void TestRecordEditor::findPromptAndWidth()
{
    QFETCH(ReferenceTable, table);
    QFETCH(QString, prompt);
    QFETCH(int, width);
    EditorFixture f;
    auto editor = f.open(table);
    f.findAnswers << QString();
    click(*editor, q("cmdFind"));
    QCOMPARE(f.asked.size(), std::size_t{1});
    QCOMPARE(f.asked[0].prompt, prompt);
    QCOMPARE(f.asked[0].maxLength, width);
}

void TestRecordEditor::findNext_data()
{
    QTest::addColumn<QString>("lastBefore");  // empty: no search yet in this program run
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("found");   // the record current after each F3
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("goes-on-from-the-current-record")
        << q("wool") << 0 << QStringList{q("Glass wool 100")} << QStringList();
    QTest::newRow("after-the-last-match-not-found-and-back")
        << q("wool") << 0 << QStringList{q("Glass wool 100"), q("Glass wool 100")} << QStringList{q("information")};
    QTest::newRow("from-a-record-before-any-match") << q("cork") << 1 << QStringList{q("cork")} << QStringList();
}

// F3 after a Find: the next record, in table order, after the current one
// whose name contains the last text searched for.
void TestRecordEditor::findNext()
{
    QFETCH(QString, lastBefore);
    QFETCH(int, start);
    QFETCH(QStringList, found);
    QFETCH(QStringList, messages);
    EditorFixture f(SI, findInsulation());
    f.lastFindText(Isol) = lastBefore;
    auto editor = f.open(Isol);
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    for (int i = 0; i < start; ++i)
        go(*editor, Move::Next);

    for (const QString &expected : std::as_const(found)) {
        QTest::keyClick(editor.get(), Qt::Key_F3);
        QCOMPARE(boxText(*editor, q("txtName")), expected);
    }
    QVERIFY(f.asked.empty());  // no dialog: the text is the last one
    QCOMPARE(f.lastFindText(Isol), lastBefore);
    QCOMPARE(f.prompts.kinds(), messages);
    QVERIFY(!editor->dataEdited());
}

// ---------------------------------------------------------------- closing

void TestRecordEditor::yesCommitsReloadsAndRefills_data()
{
    QTest::addColumn<bool>("docChanged");
    QTest::newRow("project unchanged stays unchanged") << false;
    QTest::newRow("project changed stays changed") << true;
}

void TestRecordEditor::yesCommitsReloadsAndRefills()
{
    QFETCH(bool, docChanged);
    EditorFixture f;
    f.session.docChanged = docChanged;
    auto editor = f.open(Fen);
    type(box(*editor, q("txtName")), q("Triple low-e"));
    // The refill clears DocChanged; the editor puts it back.
    f.prompts.answer(Answer::Yes);
    QObject::connect(&f.list(Fen), &ReferenceList::reloaded, &f.list(Fen), [&f] { f.session.docChanged = false; });
    click(*editor, q("cmdClose"));

    QVERIFY(editor->isHidden());
    QCOMPARE(f.refills, 1);
    QCOMPARE(f.session.docChanged, docChanged);
    QVERIFY(f.list(Fen).rowForStoredName(q("Triple low-e")) > 0);
    QCOMPARE(f.list(Fen).rowForStoredName(q("Dbl clear, Wd")), 0);
    QVERIFY(!Database::open(f.file, Database::Mode::Exclusive).value()->inTransaction());
}

void TestRecordEditor::noLeavesTheTablesAsTheyWere()
{
    EditorFixture f(US);
    const QByteArray before = fileBytes(f.file);
    auto editor = f.open(City);

    type(box(*editor, q("txtHwTemp")), q("100"));
    go(*editor, Move::Next);
    f.prompts.answer(Answer::Yes);
    click(*editor, q("cmdDelete"));
    click(*editor, q("cmdAddNew"));
    type(box(*editor, q("txtName")), q("Reykjavik, Iceland"));
    go(*editor, Move::First);

    f.prompts.answer(Answer::No);
    click(*editor, q("cmdClose"));
    QVERIFY(editor->isHidden());
    QCOMPARE(f.refills, 0);
    QCOMPARE(fileBytes(f.file), before);
    QCOMPARE(f.rows(City).size(), std::size_t{3});
}

void TestRecordEditor::cancelKeepsTheEditorOpen()
{
    EditorFixture f;
    const QByteArray before = fileBytes(f.file);
    auto editor = f.open(Isol);
    type(box(*editor, q("txtName")), q("Rock wool"));
    go(*editor, Move::Next);

    f.prompts.answer(Answer::Cancel);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isBound());
    QVERIFY(Database::open(f.file, Database::Mode::Exclusive).value()->inTransaction());

    // The transaction still holds the change; No drops it.
    QCOMPARE(f.rows(Isol)[0][0], q("Rock wool"));
    f.prompts.answer(Answer::No);
    click(*editor, q("cmdClose"));
    QVERIFY(editor->isHidden());
    QCOMPARE(fileBytes(f.file), before);
}

void TestRecordEditor::escBoundsTheBoxBeingTyped()
{
    EditorFixture f(US);
    auto editor = f.open(Isol);
    type(box(*editor, q("txtThickness")), q("100"));  // 2540 mm: above the bound
    f.prompts.answer(Answer::Yes);
    QTest::keyClick(box(*editor, q("txtThickness")), Qt::Key_Escape);
    QVERIFY(editor->isHidden());
    QCOMPARE(f.prompts.kinds(), QStringList{q("question")});
    // 1000 mm shows as 39 in, which is what is stored back.
    QCOMPARE(f.rows(Isol)[0][1], q("991"));
}

void TestRecordEditor::disabledWithoutTheScreensConnection()
{
    EditorFixture f;
    QVERIFY(!f.list(Isol).load(f.files.path(q("missing.mdb"))));  // the screen's list failed to load
    const QByteArray before = fileBytes(f.file);
    auto editor = f.open(Isol);

    QVERIFY(!editor->isBound());
    for (const char *button : {"cmdFind", "cmdAddNew", "cmdDelete"})
        QVERIFY2(!enabled(*editor, button), button);
    for (Move m : {Move::First, Move::Previous, Move::Next, Move::Last})
        QVERIFY(!editor->findChild<RecordNavigator *>(q("dtaTable"))->button(m)->isEnabled());
    for (const QString &name : boxNames(Isol))
        QVERIFY(boxText(*editor, name).isEmpty());
    QVERIFY(!Database::open(f.file, Database::Mode::Exclusive).value()->inTransaction());

    QTest::keyClick(editor.get(), Qt::Key_Escape);
    QVERIFY(editor->isHidden());
    QVERIFY(f.prompts.shown().empty());
    QCOMPARE(fileBytes(f.file), before);
}

QTEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
