// The Report screen: its controls, the figures it shows, the information
// boxes, the way from a caption to its input field, the highlight.

#include "common/testbase.h"
#include "report/captionlabel.h"
#include "report/document/reportrows.h"
#include "report/infobox.h"
#include "report/navigation.h"
#include "reportfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QAbstractSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QtTest>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Builds a QStringList from C string literals, each read as Latin-1, so the data rows can give
// expected names and hidden controls inline; an empty brace list gives an empty list.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QLatin1String(item);
    return list;
}

// Looks a QLabel up by object name anywhere below the screen, since findChild searches recursively
// by default. When none matches it returns null and logs the asked-for name, so a caller that uses
// the result without checking still leaves a trace of which label was missing.
QLabel *label(ReportScreen &screen, const QString &name)
{
    auto *l = screen.findChild<QLabel *>(name);
    if (!l)
        qWarning("no label %s", qPrintable(name));
    return l;
}

// Finds one of the two information boxes by object name. Unlike label it logs nothing when the box
// is absent, so callers check the pointer with QVERIFY where that matters.
QPlainTextEdit *box(ReportScreen &screen, const char *name)
{
    return screen.findChild<QPlainTextEdit *>(QLatin1String(name));
}

} // namespace

// Each private slot is a Qt Test function, and each slot ending in _data feeds rows to the slot of
// the same name without that suffix. Every test function builds its own ReportFixture, so screen
// and session state never carry from one test to the next. The default locale and the application
// palette are global, so the tests that change them restore them with scope guards.
class TestReportScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function and before every data row, so the warning
    // setting covers each case anew.
    void init() { failOnUnexpectedWarnings(); }
    void controls()
    {
        ReportFixture f;
        ReportScreen &s = *f.screen;
        // The screen's identity as the main window and the help system look it up: object name,
        // title and help context.
        QCOMPARE(s.objectName(), QStringLiteral("frm4"));
        QCOMPARE(s.windowTitle(), QStringLiteral("Report"));
        QCOMPARE(s.helpContext(), 144);

        // Eight labels that belong to no row: the two table headers, their columns and the two
        // information captions.
        QStringList names = L({"lblTableHead", "lblGain", "lblRatio", "lblRLHead", "lblRL", "lblRLRatio",
                               "lblInfo(0)", "lblInfo(1)"});
        // Each row of both tables adds three label names: its caption, its figure and its share.
        for (const auto rows : {gainsRows(), loadRows()}) {
            for (const ReportRow &r : rows)
                names << r.caption << r.figure << r.share;
        }
        // 8 + 66 + 24 = 98 names. Only this total is checked, so it fixes the two row tables
        // together at 30 rows, and a row added to either table must change this sum.
        QCOMPARE(names.size(), 8 + 3 * 22 + 3 * 8);
        // The message names the missing label, so a failure shows which one is absent.
        for (const QString &name : names)
            QVERIFY2(label(s, name), qPrintable(name));
        QVERIFY(box(s, "txtCustomerInfo"));
        QVERIFY(box(s, "txtProjectInfo"));

        // Spot checks of caption texts, one from each kind of row plus an information caption; the
        // ampersand must appear as written.
        QCOMPARE(label(s, QStringLiteral("lblWall(0)"))->text(), QStringLiteral("Through Walls 5 & 6"));
        QCOMPARE(label(s, QStringLiteral("lblSupplementary(3)"))->text(), QStringLiteral("From El. Appliances"));
        QCOMPARE(label(s, QStringLiteral("lblFenestration(1)"))->text(), QStringLiteral("Fenestration (solar rad.)"));
        QCOMPARE(label(s, QStringLiteral("lblInfo(0)"))->text(), QStringLiteral("Customer Info:"));
    }

    // The print table's 64 fields, the screen's bound cells and the
    // template's placeholders are one and the same set of names.
    void everyPrintFieldIsBoundAndPrinted()
    {
        ReportFixture f;
        QSet<QString> fields;
        // Only the field names matter here, so an empty summary and default arguments are enough.
        // Each name is taken as UTF-8 from its data pointer and size.
        for (const TotalsField &field : totalsFields(LoadSummary{}, UnitSystem::International, {}, {}))
            fields.insert(QString::fromUtf8(field.name.data(), field.name.size()));
        // A duplicate name would shrink the set below 64, so this also proves the names are
        // distinct.
        QCOMPARE(fields.size(), 64);

        const auto bound = f.screen->boundTexts().keys();
        QCOMPARE(QSet<QString>(bound.begin(), bound.end()), fields);

        // Reads the print database that the fixture placed in its own directory; the keys of the
        // stored record must be the same 64 names.
        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb"))).keys();
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()), fields);

        // The template load returns a result that must be checked with ok() before value() is
        // used.
        auto html = loadReportTemplate(f.path(QStringLiteral("kelvprint.rpt")));
        QVERIFY(html.ok());
        const QStringList names = reportPlaceholders(html.value());
        QSet<QString> printed(names.begin(), names.end());
        // The two placeholders named by these constants are filled from outside the record, so
        // they are taken out before the placeholders are compared with the fields.
        printed.remove(QString::fromLatin1(kReportDatePlaceholder));
        printed.remove(QString::fromLatin1(kProjectFilePlaceholder));
        QCOMPARE(printed, fields);
    }

    // Figures and row captions regular; totals, headers and info labels bold.
    void weightsAndPointers_data()
    {
        // bold is the expected weight; pointer says whether the label must show a pointing-hand
        // cursor, which marks a caption that leads somewhere.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("pointer");
        QTest::newRow("gains caption") << "lblWall(3)" << false << true;
        QTest::newRow("gains figure") << "lblQ2(5)" << false << false;
        QTest::newRow("gains share") << "lblQ4p(2)" << false << false;
        QTest::newRow("gains total caption") << "lblTotal" << true << false;
        QTest::newRow("gains total figure") << "lblQtotal" << true << false;
        QTest::newRow("load group caption") << "lblFenestration(0)" << false << true;
        QTest::newRow("safety caption") << "lblSafe" << false << true;
        QTest::newRow("load total caption") << "lblRefTotal" << true << false;
        QTest::newRow("load total figure") << "lblRefLoad" << true << false;
        QTest::newRow("header") << "lblGain" << true << false;
        QTest::newRow("info label") << "lblInfo(1)" << true << false;
    }

    void weightsAndPointers()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        QFETCH(bool, pointer);
        ReportFixture f;
        // As the main window shows it: inside a maximised MDI child, where
        // fonts a widget only inherits may change.
        QMdiArea area;
        // addSubWindow reparents the screen into the MDI child, so from here on the area would
        // delete it together with its own children.
        area.addSubWindow(f.screen.get())->showMaximized();
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The area is declared after the fixture and so is destroyed before it. This guard,
        // declared after the area, runs first and detaches the screen, so the area does not delete
        // a widget the fixture still owns and will delete again.
        const auto keepScreen = qScopeGuard([&] { f.screen->setParent(nullptr); });
        QLabel *l = label(*f.screen, name);
        QVERIFY(l);
        // font().bold() is the weight asked for; QFontInfo checks the weight of the font actually
        // resolved, which catches a bold request the system font cannot honour.
        QCOMPARE(l->font().bold(), bold);
        QCOMPARE(QFontInfo(l->font()).bold(), bold);
        // WA_SetCursor is set only when a cursor was set on the label itself, so a hand cursor
        // merely inherited from a parent does not count.
        QCOMPARE(l->testAttribute(Qt::WA_SetCursor) && l->cursor().shape() == Qt::PointingHandCursor, pointer);
    }

    // The cells show the calculation of the record as it is now, headers
    // in the session's units.
    void recalculateShowsTheProject_data()
    {
        // Each units system gives the text the gains header must show.
        QTest::addColumn<UnitSystem>("units");
        QTest::addColumn<QString>("gainHeader");
        QTest::newRow("International") << UnitSystem::International << "Heat Gain (Watts)";
        QTest::newRow("American") << UnitSystem::American << "Heat Gain (BTU/h)";
    }

    void recalculateShowsTheProject()
    {
        QFETCH(UnitSystem, units);
        QFETCH(QString, gainHeader);
        // The Complete fixture fills every input; units picks the session's system.
        ReportFixture f(ReportFixture::Complete, units);
        // The record is changed behind the screen's back, so only the recalculation done by
        // activated() can bring the figures up to date.
        f.session.record.WallHeight = 3500;  // an edit elsewhere, then the screen is activated
        f.screen->activated();
        // The expected record holds the two information texts the Complete fixture starts with: a
        // line break in one, and angle brackets and an ampersand in the other, which must pass
        // through unchanged.
        const auto expected = expectedRecord(f.session, QStringLiteral("ACME Cold Storage Ltd.\nJohn Smith"),
                                             QStringLiteral("Office 2.14 <second floor> & annex"));
        QCOMPARE(f.screen->boundTexts(), expected);
        QCOMPARE(label(*f.screen, QStringLiteral("lblGain"))->text(), gainHeader);
        QVERIFY(!label(*f.screen, QStringLiteral("lblQ1(0)"))->text().isEmpty());
        // Recalculating on activation only shows figures; it must not mark the document as
        // changed.
        QVERIFY(!f.session.docChanged);
    }

    // Figures use the decimal separator of the user's locale.
    void decimalSeparatorOfTheUserLocale()
    {
        ReportFixture f;
        // The default locale is reset to C, not to what it was before, so every other test
        // function runs under the C locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        // The labels were formatted when the fixture was built, so they only take the new locale
        // after a fresh recalculation.
        f.screen->recalculate();
        const QString total = label(*f.screen, QStringLiteral("lblQtotal"))->text();
        // Digits, a comma and one digit, for example "1234,5": one decimal place and no group
        // separator, though German would otherwise group with dots.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d$")).match(total).hasMatch(), qPrintable(total));
        QVERIFY(label(*f.screen, QStringLiteral("lblQ1p(1)"))->text().contains(QLatin1Char(',')));
        // The share of the total has no decimals at all.
        QCOMPARE(label(*f.screen, QStringLiteral("lblQtotalp"))->text(), QStringLiteral("100"));
    }

    // Figures counted as 0 because an input could not be used are marked.
    void incompleteFigures()
    {
        ReportFixture f;
        QLabel *note = label(*f.screen, QStringLiteral("lblIncomplete"));
        // With complete inputs the note stays hidden. The note only changes on recalculation, so
        // each change to the inputs is followed by one.
        f.screen->recalculate();
        QVERIFY(note->isHidden());
        f.session.caches.IsolData[1].htk = 0.0;  // a product without conductivity
        f.screen->recalculate();
        QVERIFY(!note->isHidden());
    }

    // Unloading leaves the shown texts in the print table.
    void unloadWritesThePrintTable()
    {
        ReportFixture f;
        f.screen->recalculate();
        const ReportFields shown = f.screen->boundTexts();
        // Destroying the screen is what writes the print table; the file is read back afterwards
        // and must hold exactly the texts shown before.
        f.screen.reset();
        QCOMPARE(storedRecord(f.path(QStringLiteral("kelvprint.mdb"))), shown);
    }

    void refillSetsInfoAndHeaders()
    {
        ReportFixture f;
        // Units and record are changed directly, so only refill can bring them into the boxes and
        // headers.
        f.session.units = UnitSystem::American;
        // Spaces end the first line and the whole text, with a CR LF between the lines. The box
        // must show LF, keep the spaces inside and drop those at the very end; an empty field
        // gives an empty box.
        f.session.record.CustomerInfo.assign("Cold Store  \r\nDock 4   ");
        f.session.record.ProjectInfo.assign("");
        QVERIFY(f.screen->refill().ok());
        QCOMPARE(box(*f.screen, "txtCustomerInfo")->toPlainText(), QStringLiteral("Cold Store  \nDock 4"));
        QCOMPARE(box(*f.screen, "txtProjectInfo")->toPlainText(), QString());
        QCOMPARE(label(*f.screen, QStringLiteral("lblGain"))->text(), QStringLiteral("Heat Gain (BTU/h)"));
        QCOMPARE(label(*f.screen, QStringLiteral("lblRL"))->text(), QStringLiteral("Heat Load (BTU/h)"));
        // The box's own handling ran: the record holds the box's text.
        QCOMPARE(f.session.record.CustomerInfo.trimmedUtf8(), std::string("Cold Store  \r\nDock 4"));
    }

    void typingStoresAndMarksChanged()
    {
        ReportFixture f;
        QPlainTextEdit *customer = box(*f.screen, "txtCustomerInfo");
        f.screen->show();
        // The window must be active, or focus and key clicks are not delivered to the box.
        QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
        // Entering with Tab selects the whole text. QTextCursor::selectedText gives the line break
        // as U+2029, the paragraph separator.
        customer->setFocus(Qt::TabFocusReason);
        QCOMPARE(customer->textCursor().selectedText(), QStringLiteral("ACME Cold Storage Ltd.\u2029John Smith"));
        QTest::keyClicks(customer, QStringLiteral("Globex"));  // replaces the selected text
        QTest::keyClick(customer, Qt::Key_Return);
        QTest::keyClicks(customer, QStringLiteral("Plant 2"));
        // Typing marks the document changed.
        QVERIFY(f.session.docChanged);
        QCOMPARE(customer->toPlainText(), QStringLiteral("Globex\nPlant 2"));
        // The record stores line breaks as CR LF.
        QCOMPARE(f.session.record.CustomerInfo.trimmedUtf8(), std::string("Globex\r\nPlant 2"));
        // The field keeps its 255 bytes whatever the length of the text, here 15 characters.
        QCOMPARE(f.session.record.CustomerInfo.bytes().size(), std::size_t(255));
    }

    // 255 characters of the record, a line break counting as its CR LF.
    void infoLimit_data()
    {
        // before is put into the box directly; typed is sent key by key; pasted goes through the
        // clipboard; expectedLength is the stored length afterwards, each line break counting two.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("expectedLength");
        QTest::newRow("typing stops at 255") << QString() << QString(300, QLatin1Char('x')) << QString() << 255;
        // 254 plus the two a line break needs would make 256, so Return is refused and the length
        // stays 254.
        QTest::newRow("line break needs two") << QString(254, QLatin1Char('x')) << QStringLiteral("\n") << QString()
                                              << 254;
        // 250 plus 10 pasted characters would be 260, so only "01234" is kept, giving 255.
        QTest::newRow("paste is cut to fit") << QString(250, QLatin1Char('x')) << QString()
                                             << QStringLiteral("0123456789") << 255;
        // a, CR LF, b gives 250 + 1 + 2 + 1 = 254. The next line break would make 256, so the
        // paste is cut after b.
        QTest::newRow("pasted lines count double") << QString(250, QLatin1Char('x')) << QString()
                                                   << QStringLiteral("a\nb\nc") << 254;
        QTest::newRow("full box takes no paste") << QString(255, QLatin1Char('x')) << QString()
                                                 << QStringLiteral("y") << 255;
    }

    void infoLimit()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(int, expectedLength);
        ReportFixture f;
        QPlainTextEdit *project = box(*f.screen, "txtProjectInfo");
        // setPlainText places the starting text without key handling. Moving the cursor to the end
        // makes typed and pasted text append rather than land at the start.
        project->setPlainText(before);
        project->moveCursor(QTextCursor::End);
        for (const QChar c : typed) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(project, Qt::Key_Return);
            else
                QTest::keyClick(project, c.toLatin1());
        }
        if (!pasted.isEmpty()) {
            // This replaces the text on the real system clipboard.
            QApplication::clipboard()->setText(pasted);
            project->paste();
        }
        // storedLength measures the text as the record would hold it, a line break counting as CR
        // LF.
        QCOMPARE(InfoBox::storedLength(project->toPlainText()), expectedLength);
        // The record must equal the stored form of whatever the box now shows, so every accepted
        // change, even a shortened paste, is written through.
        QCOMPARE(QString::fromStdString(f.session.record.ProjectInfo.trimmedUtf8()),
                 InfoBox::storedForm(project->toPlainText()));
    }

    // Each gains caption leads to the control that governs its row, chosen
    // by what the input screens show.
    void navigation_data()
    {
        QTest::addColumn<QString>("caption");
        // Each entry is "screen/control", split at the slash, which the fake navigator then
        // reports as invisible. The expected target falls back from the hidden control to the next
        // one that is shown.
        QTest::addColumn<QStringList>("hidden");  // "frm1/picL", ...
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");

        const QStringList none;
        // An insulated wall leads to its count field; when that field is hidden, to its product
        // name combo.
        QTest::newRow("wall with insulation") << "lblWall(1)" << none << "frm1" << "txtIsolCount(1)";
        QTest::newRow("wall without insulation") << "lblWall(1)" << L({"frm1/txtIsolCount(1)"}) << "frm1"
                                                 << "cboIsolName(1)";
        QTest::newRow("ceiling with insulation") << "lblWall(5)" << none << "frm1" << "txtIsolCount(5)";
        QTest::newRow("floor without insulation") << "lblWall(6)" << L({"frm1/txtIsolCount(6)"}) << "frm1"
                                                  << "cboIsolName(6)";
        // Hiding picL on frm1 stands for a rectangular room, where the caption for walls 5 and 6
        // leads to the room layout combo.
        QTest::newRow("walls 5 and 6, rectangular room")
            << "lblWall(0)" << L({"frm1/picL"}) << "frm1" << "cboRoomLayout";
        QTest::newRow("walls 5 and 6, L-shaped, insulated") << "lblWall(0)" << none << "frm1" << "txtIsolCount(0)";
        QTest::newRow("walls 5 and 6, L-shaped, no insulation")
            << "lblWall(0)" << L({"frm1/txtIsolCount(0)"}) << "frm1" << "cboIsolName(0)";
        QTest::newRow("aperture with product") << "lblAperture(1)" << none << "frm2" << "txtFenNumber(1)";
        // Hiding picF(8) stands for an aperture without a product, which leads to the product
        // combo.
        QTest::newRow("aperture without product")
            << "lblAperture(8)" << L({"frm2/picF(8)"}) << "frm2" << "cboFenName(8)";
        QTest::newRow("ventilation") << "lblVentilation" << none << "frm3" << "txtVentRate";
        QTest::newRow("safety") << "lblSafe" << none << "frm3" << "txtSafety";
        // Hiding the frame stands for the lump sum mode and hiding the lump field for the detailed
        // mode; each supplementary caption picks its control by which of the two is shown.
        const QStringList lump = L({"frm3/fraMiscGains"});
        const QStringList detailed = L({"frm3/txtMiscGains"});
        QTest::newRow("maintenance, not detailed") << "lblSupplementary(0)" << lump << "frm3" << "txtMiscGains";
        QTest::newRow("people, not detailed") << "lblSupplementary(2)" << lump << "frm3" << "txtMiscGains";
        QTest::newRow("maintenance, detailed") << "lblSupplementary(0)" << detailed << "frm3" << "chkMiscDet";
        QTest::newRow("infiltration, detailed") << "lblSupplementary(1)" << detailed << "frm3" << "cboCracks";
        QTest::newRow("people, detailed") << "lblSupplementary(2)" << detailed << "frm3" << "txtPeople";
        QTest::newRow("appliances, detailed") << "lblSupplementary(3)" << detailed << "frm3" << "txtElectric";
        QTest::newRow("misc. sources, detailed") << "lblSupplementary(4)" << detailed << "frm3" << "txtNonelectric";
        // When neither is shown the request carries the screen and an empty control.
        QTest::newRow("neither shown: only the screen")
            << "lblSupplementary(4)" << L({"frm3/txtMiscGains", "frm3/fraMiscGains"}) << "frm3" << "";
    }

    void navigation()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, hidden);
        QFETCH(QString, screen);
        QFETCH(QString, control);
        ReportFixture f;
        for (const QString &h : hidden)
            f.navigator.setVisible(h.section(QLatin1Char('/'), 0, 0), h.section(QLatin1Char('/'), 1), false);
        QLabel *l = label(*f.screen, caption);
        QVERIFY(l);
        QTest::mouseClick(l, Qt::LeftButton);
        // One click must give exactly one navigation request.
        QCOMPARE(f.navigator.shown.size(), std::size_t(1));
        QCOMPARE(f.navigator.shown[0].screen, screen);
        QCOMPARE(f.navigator.shown[0].control, control);
    }

    void captionsThatLeadNowhere()
    {
        ReportFixture f;
        // Totals, figures and the load caption lblAmbient give no navigation request when clicked.
        for (const char *name : {"lblTotal", "lblRefTotal", "lblQ1(1)", "lblAmbient"})
            QTest::mouseClick(label(*f.screen, QLatin1String(name)), Qt::LeftButton);
        QVERIFY(f.navigator.shown.empty());
        // A predicate that calls every control visible still yields no target for these two
        // captions, so these rows have no input field at all.
        QVERIFY(!gainsCaptionTarget(QStringLiteral("lblWall(7)"), [](auto, auto) { return true; }));
        QVERIFY(!gainsCaptionTarget(QStringLiteral("lblAperture(0)"), [](auto, auto) { return true; }));
    }

    // Bold while the button is held on a load caption, for that caption
    // and the gains rows it sums; nothing else changes.
    void highlight_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("bold");
        QTest::newRow("enclosures") << "lblStructure(1)"
                                    << L({"lblStructure(0)", "lblStructure(1)", "lblWall(0)", "lblWall(1)",
                                                   "lblWall(4)", "lblWall(5)", "lblWall(6)"});
        QTest::newRow("fenestration") << "lblFenestration(0)"
                                      << L({"lblFenestration(0)", "lblFenestration(1)", "lblAperture(1)",
                                                     "lblAperture(8)"});
        QTest::newRow("ventilation/infiltration")
            << "lblAmbient" << L({"lblAmbient", "lblVentilation", "lblSupplementary(1)"});
        QTest::newRow("maintenance/internal")
            << "lblInternal" << L({"lblInternal", "lblSupplementary(0)", "lblSupplementary(2)",
                                            "lblSupplementary(3)", "lblSupplementary(4)"});
    }

    void highlight()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, bold);
        ReportFixture f;
        QStringList captions;
        // Only captions with a role can turn bold; rows without one are not collected.
        for (const auto rows : {gainsRows(), loadRows()}) {
            for (const ReportRow &r : rows) {
                if (r.role != CaptionRole::None)
                    captions << r.caption;
            }
        }
        // Collects the captions that are bold at the moment of the call.
        auto boldNow = [&] {
            QStringList b;
            for (const QString &c : captions) {
                if (label(*f.screen, c)->font().bold())
                    b << c;
            }
            return b;
        };
        QLabel *l = label(*f.screen, caption);
        // Press without release; the highlight lasts only while the button is held.
        QTest::mousePress(l, Qt::LeftButton);
        for (const QString &b : bold)
            QVERIFY2(boldNow().contains(b), qPrintable(b));
        // Each expected caption is bold, and the count equals the caption's highlight group, so no
        // other caption went bold.
        QCOMPARE(boldNow().size(), highlightGroup(caption).size());
        QTest::mouseRelease(l, Qt::LeftButton);
        // Release restores every caption to regular weight.
        QVERIFY(boldNow().isEmpty());
        // Press followed by release is a click, yet a load caption makes no navigation request.
        QVERIFY(f.navigator.shown.empty());
    }

    // Without a print database the screen still works; only printing is
    // affected.
    void missingPrintDatabase()
    {
        ReportFixture f(ReportFixture::NoDatabase);
        // Building the screen without the database gives exactly one prompt, a warning, and its
        // text names the missing file.
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("warning")});
        QVERIFY2(f.prompts.lastText().contains(QLatin1String("kelvprint.mdb")), qPrintable(f.prompts.lastText()));
        f.screen->recalculate();
        QVERIFY(!label(*f.screen, QStringLiteral("lblQtotal"))->text().isEmpty());
        // Writing the print table fails without the database, while the figures are still shown.
        QVERIFY(!f.screen->updatePrintTable().ok());
    }

    // Choosing a row shows its working as the engine writes it, in the
    // session's units, ending in the figure the table shows: a click on a
    // figure or a share chooses, the arrow keys walk on from there, and a
    // new calculation rewrites the working of the row still chosen.
    void rowChoiceShowsItsWorking_data()
    {
        QTest::addColumn<UnitSystem>("units");
        QTest::addColumn<QString>("unit");
        QTest::newRow("International") << UnitSystem::International << " W";
        QTest::newRow("American") << UnitSystem::American << " BTU/h";
    }

    void rowChoiceShowsItsWorking()
    {
        QFETCH(UnitSystem, units);
        QFETCH(QString, unit);
        ReportFixture f(ReportFixture::Complete, units);
        f.screen->recalculate();
        ReportDetails &details = f.screen->details();
        // Recomputes the expected working straight from the engine for a table and row, joining
        // its lines with LF; it is run after each step so it matches the record as it is then.
        const auto working = [&](WorkedTable table, int row) {
            LoadDetails d;
            const LoadSummary s = Recalculate(f.session.record, f.session.caches, units, ".", &d);
            QStringList lines;
            for (const std::string &line : workedRow(d, s, table, row, units, ".").lines)
                lines << QString::fromStdString(line);
            return lines.join(u'\n');
        };
        // The working ends with the figure the cell shows followed by the unit text of the data
        // row.
        const auto endsWithFigureOf = [&](const char *cell) {
            const QString text = details.workingText();
            QVERIFY2(text.endsWith(label(*f.screen, QLatin1String(cell))->text() + unit), qPrintable(text));
        };
        // Nothing is chosen until a figure or share is clicked.
        QVERIFY(!details.chosenRow());

        // A click on a figure opens the panel and chooses its row. Aperture 3 is row 9 of the
        // gains table, and Aperture 4 below it is row 10.
        QTest::mouseClick(label(*f.screen, QStringLiteral("lblQ2(3)")), Qt::LeftButton);
        QVERIFY(details.isOpen());
        QCOMPARE(details.chosenRow(), (ReportDetails::Row{WorkedTable::Gains, 9}));
        QCOMPARE(details.workingTitle(), QStringLiteral("Through Aperture 3"));
        QCOMPARE(details.workingText(), working(WorkedTable::Gains, 9));
        endsWithFigureOf("lblQ2(3)");
        // The chosen mark is a property on the row's labels; here it is read on the share of the
        // clicked row.
        QVERIFY(label(*f.screen, QStringLiteral("lblQ2p(3)"))->property("chosenRow").toBool());

        auto *chooser = f.screen->findChild<QComboBox *>(QStringLiteral("cboWorkingRow"));
        QVERIFY(chooser);
        // Down in the row chooser moves the choice to the next row, and the mark moves from the
        // old row's cells to the new one's.
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(details.workingTitle(), QStringLiteral("Through Aperture 4"));
        QCOMPARE(details.workingText(), working(WorkedTable::Gains, 10));
        QVERIFY(!label(*f.screen, QStringLiteral("lblQ2(3)"))->property("chosenRow").toBool());
        QVERIFY(label(*f.screen, QStringLiteral("lblQ2(4)"))->property("chosenRow").toBool());

        // A share of the load table, then the keys past the end of the
        // gains table into the load table.
        QTest::mouseClick(label(*f.screen, QStringLiteral("lblSafeRatio")), Qt::LeftButton);
        // A share in the load table chooses its row too: Safety is row 6 of the load table, and
        // its working ends with the figure in lblSafeLoad.
        QCOMPARE(details.workingTitle(), QStringLiteral("Safety"));
        QCOMPARE(details.workingText(), working(WorkedTable::Load, 6));
        endsWithFigureOf("lblSafeLoad");
        QTest::mouseClick(label(*f.screen, QStringLiteral("lblQtotal")), Qt::LeftButton);
        // lblQtotal chooses the gains total; Down from there crosses into the load table at row 0,
        // whose figure is lblStrTempLoad.
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(details.chosenRow(), (ReportDetails::Row{WorkedTable::Load, 0}));
        endsWithFigureOf("lblStrTempLoad");

        // A new calculation rewrites the working of the row still chosen, and again leaves the
        // document unchanged.
        f.session.record.WallHeight = 3600;
        f.screen->activated();
        QCOMPARE(details.workingText(), working(WorkedTable::Load, 0));
        endsWithFigureOf("lblStrTempLoad");
        QVERIFY(!f.session.docChanged);
    }

    // The panel's chart draws the calculation on show; the gains rows on
    // request.
    void chartFollowsTheCalculation()
    {
        ReportFixture f(ReportFixture::Complete, UnitSystem::American);
        f.screen->recalculate();
        // Called without the separator and details arguments; only the summary figures are
        // compared.
        const LoadSummary s = Recalculate(f.session.record, f.session.caches, UnitSystem::American);
        const LoadChart &chart = f.screen->details().chart();
        QCOMPARE(chart.title, QStringLiteral("Heat Load (BTU/h)"));
        // Seven bars, the fourth carrying the figure the summary gives for resp.
        QCOMPARE(chart.bars.size(), std::size_t(7));
        QCOMPARE(chart.bars[3].figure, QString::fromStdString(s.resp.figure));
        QCOMPARE(chart.totalFigure, label(*f.screen, QStringLiteral("lblRefLoad"))->text());

        // The check box switches the chart to the gains rows and their header; the front bar shows
        // the same text as the label lblQ1(1).
        f.screen->findChild<QCheckBox *>(QStringLiteral("chkChartGains"))->click();
        QCOMPARE(f.screen->details().chart().title, QStringLiteral("Heat Gain (BTU/h)"));
        QCOMPARE(f.screen->details().chart().bars.front().figure, label(*f.screen, QStringLiteral("lblQ1(1)"))->text());
    }

    // The panel as the user left it comes back at the next start: folded,
    // or open at the height he gave it; a text it cannot read changes nothing.
    void panelArrangementOutlastsTheProgram()
    {
        QString folded;
        {
            ReportFixture f;
            f.screen->resize(900, 1200);
            f.screen->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));
            QVERIFY(f.screen->details().isOpen());
            // The panel starts open here; closing it must change the arrangement text, which
            // begins with "folded ".
            f.screen->details().setOpen(false);
            folded = f.screen->arrangement();
            QVERIFY2(folded.startsWith(QLatin1String("folded ")), qPrintable(folded));
        }
        ReportFixture next;
        next.screen->resize(900, 1200);
        // Restored before show, as at a start; the same text must come back unchanged.
        next.screen->restoreArrangement(folded);
        next.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(next.screen.get()));
        QVERIFY(!next.screen->details().isOpen());
        QCOMPARE(next.screen->arrangement(), folded);

        // A text that cannot be read leaves the panel folded.
        next.screen->restoreArrangement(QStringLiteral("sideways 12"));
        QVERIFY(!next.screen->details().isOpen());
        // "open 300" opens the panel. Its pane in the splitter gets at least 300 pixels, and more
        // when the tables leave room.
        next.screen->restoreArrangement(QStringLiteral("open 300"));
        QVERIFY(next.screen->details().isOpen());
        // At least that high; the room the tables leave goes to it too.
        QVERIFY(next.screen->findChild<QSplitter *>(QStringLiteral("splReport"))->sizes().value(1) >= 300);
    }

    // The size panel shows the engine's sizing lines and the notes for the
    // kind of room chosen, which outlasts a new calculation.
    void sizingAndNotes_data()
    {
        QTest::addColumn<UnitSystem>("units");
        QTest::newRow("International") << UnitSystem::International;
        QTest::newRow("American") << UnitSystem::American;
    }

    void sizingAndNotes()
    {
        QFETCH(UnitSystem, units);
        ReportFixture f(ReportFixture::Complete, units);
        f.screen->recalculate();
        ReportDetails &panel = f.screen->details();
        const auto joined = [](const std::vector<std::string> &lines) {
            QStringList list;
            for (const std::string &line : lines)
                list << QString::fromStdString(line);
            return list;
        };
        LoadDetails d;
        (void)Recalculate(f.session.record, f.session.caches, units, ".", &d);
        // The sizing text is the engine's sizing lines for the equipment size, joined with LF.
        QCOMPARE(panel.sizingText(), joined(sizingLines(equipmentSize(d), units)).join(u'\n'));

        // The room type is set, then a new calculation runs; the type must survive it.
        panel.setRoomType(RoomType::Residential);
        f.screen->activated();
        QCOMPARE(panel.roomType(), RoomType::Residential);
        QStringList notes;
        // Each note gets a bullet, U+2022, and a space in front; the lines are joined with LF.
        for (const PlausibilityNote &note : plausibilityNotes(d, RoomType::Residential, units))
            notes << QStringLiteral("\u2022 ") + QString::fromStdString(note.text);
        // Residential notes exist for the fixture's record, so the comparison that follows is not
        // of two empty texts.
        QVERIFY(!notes.isEmpty());
        QCOMPARE(panel.notesText(), notes.join(u'\n'));
    }

    // The panel's texts show every line, wrapped within their box: the
    // Report screen as the program's first start shows it (a window of
    // 1056 x 682 on a 1280 x 1024 desktop) and in the smallest window.
    void panelTextsShowEveryLine_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<UnitSystem>("units");
        // The first start window measured inside its frame, and the smallest window the program
        // allows.
        QTest::newRow("first start, International") << QSize(1040, 560) << UnitSystem::International;
        QTest::newRow("first start, American") << QSize(1040, 560) << UnitSystem::American;
        QTest::newRow("smallest window") << QSize(790, 480) << UnitSystem::International;
    }

    void panelTextsShowEveryLine()
    {
        QFETCH(QSize, size);
        QFETCH(UnitSystem, units);
        ReportFixture f(ReportFixture::Complete, units);
        f.screen->resize(size);
        f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));
        // The panel is opened after the window shows, and the recalculation fills its texts.
        f.screen->details().setOpen(true);
        f.screen->recalculate();
        // The sections stand whole in the panel's height: it scrolls only sideways.
        auto *area = f.screen->findChild<QScrollArea *>(QStringLiteral("picDetailsArea"));
        QVERIFY(area);
        // QTRY waits until the layout has settled; a vertical maximum of 0 means nothing is hidden
        // below.
        QTRY_COMPARE(area->verticalScrollBar()->maximum(), 0);
        // No section squeezed below the width its controls need.
        for (QGroupBox *section : f.screen->findChildren<QGroupBox *>()) {
            // Each group box at least as wide as its minimum size hint, so no section is squeezed.
            QTRY_VERIFY2(section->width() >= section->minimumSizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 px wide, needs %3")
                                        .arg(section->objectName()).arg(section->width())
                                        .arg(section->minimumSizeHint().width())));
        }
        for (const char *name : {"lblSizing", "lblNotes", "lblSplit", "lblSplitNotes"}) {
            QLabel *text = label(*f.screen, QLatin1String(name));
            QVERIFY(text);
            QTRY_VERIFY2(text->isVisible(), name);
            QVERIFY2(!text->text().isEmpty(), name);
            // Every line laid out, none squeezed off the bottom.
            QTRY_VERIFY2(text->height() >= text->heightForWidth(text->width()),
                         qPrintable(QStringLiteral("%1: %2 px high, its lines need %3")
                                        .arg(QLatin1String(name)).arg(text->height())
                                        .arg(text->heightForWidth(text->width()))));
            // Within its box's sides.
            auto *box = qobject_cast<QGroupBox *>(text->parentWidget());
            for (QWidget *w = text->parentWidget(); !box && w; w = w->parentWidget())
                box = qobject_cast<QGroupBox *>(w);
            QVERIFY2(box, name);
            // The label's rectangle in the box's coordinates, set against the box's contents
            // rectangle.
            const QRect inBox(text->mapTo(box, QPoint(0, 0)), text->size());
            QVERIFY2(inBox.left() >= box->contentsRect().left() && inBox.right() <= box->contentsRect().right(),
                     qPrintable(QStringLiteral("%1 at %2 to %3 in a box of %4 to %5")
                                    .arg(QLatin1String(name)).arg(inBox.left()).arg(inBox.right())
                                    .arg(box->contentsRect().left()).arg(box->contentsRect().right())));
            // And the longest word fits the width it wraps to.
            const QFontMetrics metrics(text->font());
            // Word wrap breaks only between words, so every word split at white space must fit the
            // label's contents width.
            for (const QString &word : text->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                QVERIFY2(metrics.horizontalAdvance(word) <= text->contentsRect().width(),
                         qPrintable(QLatin1String(name) + u' ' + word));
        }
    }

    // The wheel turned over the panel's texts scrolls them, also where it
    // passes over the kind of room or the supply air temperature: those
    // take the wheel only once they have the focus, and leave it to the
    // page around them until then.
    void wheelScrollsThePanelTexts()
    {
        ReportFixture f;
        f.screen->resize(1040, 560);
        f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));
        f.screen->details().setOpen(true);
        f.screen->recalculate();
        auto *kind = f.screen->findChild<QComboBox *>(QStringLiteral("cboRoomType"));
        auto *supply = f.screen->findChild<QAbstractSpinBox *>(QStringLiteral("txtSupplyAirTemperature"));
        QVERIFY(kind && supply);
        // Whether the control took it.
        const auto wheel = [](QWidget *w, int steps) {
            // One notch is an angle delta of 120. A positive step count gives a negative delta,
            // the wheel turned toward the user; the event lands at the widget's centre.
            const QPointF at(w->width() / 2.0, w->height() / 2.0);
            QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
            return e.isAccepted();
        };
        // The combo's index and the spin box's text are taken before the wheel so any change can
        // be seen.
        const int chosen = kind->currentIndex();
        const QString temperature = supply->text();
        // Without focus neither control accepts the wheel or changes its value, and neither takes
        // the focus from it.
        QVERIFY(!wheel(kind, 1));
        QVERIFY(!wheel(supply, -1));
        QCOMPARE(kind->currentIndex(), chosen);
        QCOMPARE(supply->text(), temperature);
        QVERIFY(!kind->hasFocus() && !supply->hasFocus());

        // With focus the combo takes the wheel: one step down chooses the next kind of room.
        kind->setFocus(Qt::TabFocusReason);
        QVERIFY(wheel(kind, 1));
        QCOMPARE(kind->currentIndex(), chosen + 1);
    }

    // A screen reader reads each figure with its row and column, the two
    // tables' "Total" and "Ratio (%)" apart, in the active units.
    void cellsDescribeRowAndColumn()
    {
        ReportFixture f(ReportFixture::Complete, UnitSystem::American);
        ReportScreen &s = *f.screen;
        s.recalculate();
        QLabel *wall = label(s, QStringLiteral("lblQ1(1)"));
        // The description is the row caption and the column header in the active units; shares
        // name the table, gain or load, since both tables have the same header text.
        QCOMPARE(wall->accessibleDescription(), QStringLiteral("Through Wall 1, Heat Gain (BTU/h)"));
        QCOMPARE(label(s, QStringLiteral("lblQ1p(1)"))->accessibleDescription(),
                 QStringLiteral("Through Wall 1, Ratio (%) of heat gain"));
        QCOMPARE(label(s, QStringLiteral("lblQtotalp"))->accessibleDescription(),
                 QStringLiteral("Total, Ratio (%) of heat gain"));
        QCOMPARE(label(s, QStringLiteral("lblRefLoad"))->accessibleDescription(),
                 QStringLiteral("Total, Heat Load (BTU/h)"));
        QCOMPARE(label(s, QStringLiteral("lblRefRatio"))->accessibleDescription(),
                 QStringLiteral("Total, Ratio (%) of heat load"));
        // The name is the figure itself.
        QVERIFY(wall->accessibleName().isEmpty());
        QVERIFY(!wall->text().isEmpty());

        // After switching units and refilling, the description follows the new header.
        f.session.units = UnitSystem::International;
        QVERIFY(s.refill().ok());
        QCOMPARE(wall->accessibleDescription(), QStringLiteral("Through Wall 1, Heat Gain (Watts)"));
    }

    // Figures stand on the colour of a text field; captions and headings
    // on the window's.
    void figuresOnTheBaseColour()
    {
        const QPalette original = QApplication::palette();
        // The palette is global, so it is restored when the function ends; the guard is declared
        // before the fixture, so the screen is gone by then.
        const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
        QPalette palette = original;
        // Window and Base get two colours that differ, so a pixel shows which of the two a label
        // is drawn on.
        palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xD0));
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xF0));
        QApplication::setPalette(palette);
        // The fixture is built after the palette change, so its widgets start with the new
        // colours.
        ReportFixture f;
        ReportScreen &s = *f.screen;
        s.resize(1200, 800);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        const auto colourAt = [&s](const char *name) {
            QLabel *cell = label(s, QLatin1String(name));
            const QImage image = cell->grab().toImage();
            return image.pixelColor(image.width() / 2, 3);  // inside the border, above the text
        };
        // Figure and share cells stand on Base; caption and header on Window.
        QCOMPARE(colourAt("lblQ1(2)"), QColor(0xFF, 0xFF, 0xF0));
        QCOMPARE(colourAt("lblStrTempRatio"), QColor(0xFF, 0xFF, 0xF0));
        QCOMPARE(colourAt("lblWall(2)"), QColor(0xE0, 0xE0, 0xD0));
        QCOMPARE(colourAt("lblGain"), QColor(0xE0, 0xE0, 0xD0));
    }

    // Without a mouse: Tab leaves a note for the next control, and a
    // caption reached with Tab leads on with Space as with a click.
    void keyboardOnly()
    {
        ReportFixture f;
        ReportScreen &s = *f.screen;
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QPlainTextEdit *customer = box(s, "txtCustomerInfo");
        const QString note = customer->toPlainText();
        customer->setFocus(Qt::TabFocusReason);
        // A plain text edit would normally insert a tab character; here Tab leaves the text
        // unchanged and moves on to the project box.
        QTest::keyClick(customer, Qt::Key_Tab);
        QCOMPARE(customer->toPlainText(), note);
        QCOMPARE(QApplication::focusWidget(), box(s, "txtProjectInfo"));

        auto *safety = s.findChild<CaptionLabel *>(QStringLiteral("lblSafe"));
        // A caption that leads somewhere takes Tab focus; a total, which leads nowhere, does not.
        QVERIFY(safety->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(s.findChild<CaptionLabel *>(QStringLiteral("lblTotal"))->focusPolicy() & Qt::TabFocus));
        safety->setFocus(Qt::TabFocusReason);
        // Earlier requests are cleared so only the one made by Space is counted.
        f.navigator.shown.clear();
        QTest::keyClick(safety, Qt::Key_Space);
        QCOMPARE(f.navigator.shown.size(), std::size_t(1));
        QCOMPARE(f.navigator.shown[0].screen, QStringLiteral("frm3"));
        QCOMPARE(f.navigator.shown[0].control, QStringLiteral("txtSafety"));
    }
};

// QTEST_MAIN supplies main, creates the QApplication and runs every test slot. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestReportScreen)
#include "tst_reportscreen.moc"
