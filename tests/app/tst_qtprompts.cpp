// The desktop prompts: message boxes titled "Kelvane" with the right icon
// and buttons, and the project file dialogs. Each modal dialog is handled
// by the next step of a script as soon as it is up.

#include "common/testbase.h"
#include "app/filecommands.h"
#include "app/qtprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

using namespace kelvane;
using Answer = UserPrompts::Answer;

// Lets QMessageBox::Icon be used as a data column type with QTest::addColumn and QFETCH in
// messages_data.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// Runs one step per modal dialog, in order, each as soon as a new modal
// dialog is up.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    // The steps are copied into the deque and the timer starts polling every 5 ms at once. The
    // script must therefore exist before the call that opens the first dialog; that dialog's own
    // modal event loop is what keeps the timer firing.
    explicit ModalScript(std::initializer_list<Step> steps) : m_steps(steps)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(5);
    }
    // True once every step has run. Tests check this after the prompt returns, so a dialog that
    // never appeared, or appeared fewer times than scripted, fails the test.
    bool finished() const { return m_steps.empty(); }

private:
    // Runs at most one step per tick, and only for a modal widget other than the last one handled.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Does nothing when no modal widget is up, when the one already handled is still active,
        // or when the script is used up. Any dialogs beyond the script are left alone.
        if (!modal || modal == m_last || m_steps.empty())
            return;
        // Recorded before the step runs, so a step that leaves its dialog open, as the F1 test
        // does, is not run again on the next tick. QPointer turns null once that dialog is
        // destroyed, so a later dialog is not taken for it even if it reuses the address.
        m_last = modal;
        // The step is removed before it runs. A step that clicks a button can end one modal loop
        // and let another dialog open; that dialog then gets the next step rather than this one.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// Built once from the program's project filter and passed to every file dialog here. saveDialog
// expects it to yield exactly a data-file filter and an all-files filter.
const QString kFilter = QString::fromLatin1(kProjectFilter);

} // namespace

class TestQtPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void messages_data();
    void messages();
    void questions_data();
    void questions();
    void saveDialog();
    void saveRefusesMissingFolder();
    void openCancelled();
    void openAddsTheSuffix();
    void printerSetupHelp();
    void printerSetupProposesTheProjectsPdf();
};

void TestQtPrompts::messages_data()
{
    // kind picks the QtPrompts call in messages: 0 is warning, 1 is information, and any other
    // value is error.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("warning exclamation") << 0 << QMessageBox::Warning;
    QTest::newRow("information") << 1 << QMessageBox::Information;
    QTest::newRow("error") << 2 << QMessageBox::Critical;
}

void TestQtPrompts::messages()
{
    QFETCH(int, kind);
    QFETCH(QMessageBox::Icon, icon);
    QtPrompts prompts;
    QString title, text;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Records what the box shows, then clicks Ok so the prompt call returns. A failing QVERIFY
    // only returns from the lambda, leaving the box open. The checks after the call then fail on
    // the unset values.
    ModalScript script({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        buttons = box->standardButtons();
        // A fixed box: no minimise or maximise button.
        QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        box->button(QMessageBox::Ok)->click();
    }});
    // A path followed by a second line, so the check shows the text reaches the box unchanged,
    // newline included.
    const QString message = QStringLiteral("/tmp/office.rcf\nPermission denied");
    if (kind == 0)
        prompts.warning(message);
    else if (kind == 1)
        prompts.information(message);
    else
        prompts.error(message);
    QVERIFY(script.finished());
    QCOMPARE(title, QStringLiteral("Kelvane"));
    QCOMPARE(text, message);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestQtPrompts::questions_data()
{
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("press");  // a standard button, or 0 for Esc
    QTest::addColumn<int>("expected");
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << int(Answer::Yes);
    QTest::newRow("no") << true << int(QMessageBox::No) << int(Answer::No);
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << int(Answer::Cancel);
    // Esc maps to Cancel when the box has a Cancel button. The last row, with only Yes and No,
    // expects Esc to give No.
    QTest::newRow("escape is cancel") << true << 0 << int(Answer::Cancel);
    QTest::newRow("yes no escape is no") << false << 0 << int(Answer::No);
}

void TestQtPrompts::questions()
{
    QFETCH(bool, withCancel);
    QFETCH(int, press);
    QFETCH(int, expected);
    QtPrompts prompts;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalScript script({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        buttons = box->standardButtons();
        icon = box->icon();
        // A press of 0 sends Esc instead of clicking, so the box's own escape handling decides the
        // answer.
        if (press)
            box->button(static_cast<QMessageBox::StandardButton>(press))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }});
    // withCancel selects three buttons or two; the final compare checks which set was shown.
    const Answer answer = prompts.question(QStringLiteral("Save changes in current file?"), withCancel);
    QVERIFY(script.finished());
    QCOMPARE(int(answer), expected);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                 : QMessageBox::Yes | QMessageBox::No);
}

void TestQtPrompts::saveDialog()
{
    // A real, existing folder, so the save dialog accepts a name inside it.
    QTemporaryDir dir;
    QtPrompts prompts;
    QString title, suffix;
    QStringList filters;
    bool confirmsOverwrite = false;
    ModalScript script({[&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        suffix = dialog->defaultSuffix();
        filters = dialog->nameFilters();
        // Overwrite is confirmed when the DontConfirmOverwrite option is off.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // A bare name with no suffix in an existing folder. accept is invoked through the
        // meta-object system because QFileDialog declares it protected.
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("office"));
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    const auto chosen = prompts.saveFileName(QStringLiteral("Save Data File As"), QStringLiteral("Untitled"), kFilter,
                                             QStringLiteral("rcf"));
    QVERIFY(script.finished());
    QCOMPARE(title, QStringLiteral("Save Data File As"));
    QCOMPARE(suffix, QStringLiteral("rcf"));
    QCOMPARE(filters, QStringList({QStringLiteral("Data Files (*.rcf)"), QStringLiteral("All Files (*)")}));
    QVERIFY(confirmsOverwrite);
    // The suffix is added to a name typed without one.
    QCOMPARE(chosen, std::optional<QString>(QDir::toNativeSeparators(dir.path() + QStringLiteral("/office.rcf"))));
}

void TestQtPrompts::saveRefusesMissingFolder()
{
    QTemporaryDir dir;
    QtPrompts prompts;
    QString warning;
    ModalScript script({
        [&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            // A name inside a folder that does not exist. The prompt is expected to warn and then
            // show the dialog again, hence three steps.
            dialog->selectFile(dir.path() + QStringLiteral("/nosuch/office.rcf"));
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            warning = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        [&](QWidget *w) {
            // The dialog is offered again; the user gives up.
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            // Rejecting the reopened dialog makes saveFileName return an empty optional.
            dialog->reject();
        },
    });
    const auto chosen = prompts.saveFileName(QStringLiteral("Save Data File As"), QString(), kFilter,
                                             QStringLiteral("rcf"));
    QVERIFY(script.finished());
    QVERIFY(!chosen);
    // On failure the message shows the warning text that was actually shown.
    QVERIFY2(warning.contains(QStringLiteral("nosuch")), qPrintable(warning));
}

void TestQtPrompts::openCancelled()
{
    QtPrompts prompts;
    QString title;
    // Starts as AnyFile, so the final check fails unless the dialog itself was set to
    // ExistingFile.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    ModalScript script({[&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        dialog->reject();
    }});
    QVERIFY(!prompts.openFileName(QStringLiteral("Open Data File"), kFilter, QStringLiteral("rcf")));
    QVERIFY(script.finished());
    QCOMPARE(title, QStringLiteral("Open Data File"));
    QCOMPARE(mode, QFileDialog::ExistingFile);
}

// Open, like Save As, adds ".rcf" to a name typed without an extension.
void TestQtPrompts::openAddsTheSuffix()
{
    QTemporaryDir dir;
    // The file must exist because the open dialog only accepts existing files. An empty file is
    // enough, since only the returned name is checked.
    QFile project(dir.filePath(QStringLiteral("office.rcf")));
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.close();
    QtPrompts prompts;
    ModalScript script({[&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("rcf"));
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("office"));
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    const auto chosen = prompts.openFileName(QStringLiteral("Open Data File"), kFilter, QStringLiteral("rcf"));
    QVERIFY(script.finished());
    QCOMPARE(chosen, std::optional<QString>(QDir::toNativeSeparators(dir.filePath(QStringLiteral("office.rcf")))));
}

// F1 in the printer setup opens the printing topic; the dialog stays.
void TestQtPrompts::printerSetupHelp()
{
    QtPrompts prompts;
    QList<int> topics;
    // The help viewer is replaced by a lambda that records each context number it is asked to
    // show.
    prompts.setHelpViewer([&topics](int context) { topics << context; });
    QPrinter printer;
    ModalScript script({[&](QWidget *w) {
        // Waits for the printer dialog to become active so the F1 key press reaches it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F1);
        // Exactly one topic request must have been made, for the printing context, while the
        // dialog is still up.
        QCOMPARE(topics, QList<int>{kPrintingHelpContext});
        QVERIFY(w->isVisible());
        // Cancels the printer dialog, so printerSetup returns false.
        QMetaObject::invokeMethod(w, "reject");
    }});
    QVERIFY(!prompts.printerSetup(printer));
    QVERIFY(script.finished());
}

// Printing to a file proposes the project's name beside it, not Qt's
// own name in the working folder.
void TestQtPrompts::printerSetupProposesTheProjectsPdf()
{
    QtPrompts prompts;
    QPrinter printer;
    QString proposed;
    ModalScript script({[&](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Looks up the dialog's file name box by object name. If it is missing, proposed stays
        // empty and the final compare fails.
        if (auto *file = w->findChild<QLineEdit *>(QStringLiteral("filename")))
            proposed = file->text();
        QMetaObject::invokeMethod(w, "reject");
    }});
    // The second argument is the PDF path the dialog should propose for printing to a file.
    QVERIFY(!prompts.printerSetup(printer, QStringLiteral("/home/ann/office.pdf")));
    QVERIFY(script.finished());
    QCOMPARE(proposed, QStringLiteral("/home/ann/office.pdf"));
}

// Creates the QApplication that the widgets and modal dialogs need, then runs every slot above in
// order, each data row separately.
QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
