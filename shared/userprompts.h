#pragma once

// Every message box, question, file or printer dialog and help window the
// program shows goes through this interface. The desktop program uses the
// Qt implementation; tests pass a scripted one that answers from a queue
// and fails on any prompt it did not expect, so nothing blocks a headless
// run.

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace kelvane {

// The help topic of the printer setup dialog and the print preview (F1).
inline constexpr int kPrintingHelpContext = 111;

class UserPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~UserPrompts() = default;

    // Message boxes titled "Kelvane" with an OK button.
    virtual void warning(const QString &text) = 0;      // exclamation icon
    virtual void information(const QString &text) = 0;  // information icon
    virtual void error(const QString &text) = 0;        // error icon

    // A question with a question icon: Yes/No/Cancel, or Yes/No when
    // `withCancel` is false. Closing the box without a choice is Cancel.
    virtual Answer question(const QString &text, bool withCancel = true) = 0;

    // File dialogs. Empty when the user cancelled. The filter is Qt's
    // form ("Data Files (*.rcf);;All Files (*)"); the default suffix is
    // added to a typed name without one.
    virtual std::optional<QString> openFileName(const QString &title, const QString &filter,
                                                const QString &defaultSuffix) = 0;
    // Several files at once (adding rooms to a job); empty when cancelled.
    // Without its own dialog for this, an implementation offers one file.
    virtual QStringList openFileNames(const QString &title, const QString &filter)
    {
        const std::optional<QString> one = openFileName(title, filter, QString());
        return one ? QStringList{*one} : QStringList{};
    }
    virtual std::optional<QString> saveFileName(const QString &title, const QString &initialName,
                                                const QString &filter, const QString &defaultSuffix) = 0;

    // The printer setup dialog; false when cancelled. F1 in it opens the
    // topic kPrintingHelpContext. Should the user choose to print to a
    // file, `printFile` is the name proposed (the project's beside it).
    virtual bool printerSetup(QPrinter &printer, const QString &printFile = QString()) = 0;

    // Opens the help window at a topic.
    virtual void showHelp(int context) = 0;
};

} // namespace kelvane
