#pragma once

// A UserPrompts for tests: every prompt the code shows is recorded, and
// the answers come from a queue the test fills beforehand. A prompt with
// no queued answer fails the test, so an unexpected message box is caught
// instead of blocking the run.

#include "shared/userprompts.h"

#include <QPrinter>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>
#include <variant>

namespace kelvane::test {

class ScriptedPrompts : public UserPrompts {
public:
    struct Shown {
        QString kind;  // "warning", "information", "error", "question", "open", "save", "printer", "help"
        QString text;
    };

    // What the next prompts answer, in order.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerFile(std::optional<QString> path) { m_files.push_back(std::move(path)); }
    void answerPrinter(bool ok) { m_printers.push_back(ok); }
    // What the user changes in the printer setup dialogs that follow.
    void choosePrinterSettings(std::function<void(QPrinter &)> choice) { m_printerChoice = std::move(choice); }
    // Message boxes (warning, information, error) need no answer unless
    // strict; by default they are only recorded.
    void setStrictMessages(bool strict) { m_strictMessages = strict; }

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList kinds() const
    {
        QStringList k;
        for (const auto &s : m_shown)
            k << s.kind;
        return k;
    }
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty() && m_printers.empty(); }

    void warning(const QString &text) override { message(QStringLiteral("warning"), text); }
    void information(const QString &text) override { message(QStringLiteral("information"), text); }
    void error(const QString &text) override { message(QStringLiteral("error"), text); }

    Answer question(const QString &text, bool withCancel = true) override
    {
        m_shown.push_back({QStringLiteral("question"), text});
        if (m_answers.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
            return withCancel ? Answer::Cancel : Answer::No;
        }
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    std::optional<QString> openFileName(const QString &title, const QString &, const QString &suffix) override
    {
        m_lastDefaultSuffix = suffix;
        return file(QStringLiteral("open"), title);
    }

    // Several files: the next queued answer, split at each newline.
    QStringList openFileNames(const QString &title, const QString &) override
    {
        const std::optional<QString> chosen = file(QStringLiteral("open"), title);
        return chosen ? chosen->split(u'\n') : QStringList{};
    }
    std::optional<QString> saveFileName(const QString &title, const QString &initial, const QString &,
                                        const QString &suffix) override
    {
        m_lastInitialName = initial;
        m_lastDefaultSuffix = suffix;
        return file(QStringLiteral("save"), title);
    }

    bool printerSetup(QPrinter &printer, const QString &printFile = QString()) override
    {
        m_lastPrintFile = printFile;
        if (m_printerChoice)
            m_printerChoice(printer);
        m_shown.push_back({QStringLiteral("printer"), QString()});
        if (m_printers.empty()) {
            QTest::qFail("unexpected printer setup dialog", __FILE__, __LINE__);
            return false;
        }
        const bool ok = m_printers.front();
        m_printers.pop_front();
        return ok;
    }

    void showHelp(int context) override { m_shown.push_back({QStringLiteral("help"), QString::number(context)}); }

    QString lastInitialName() const { return m_lastInitialName; }
    // The file the last printer setup dialog proposed for printing to a file.
    QString lastPrintFile() const { return m_lastPrintFile; }
    QString lastDefaultSuffix() const { return m_lastDefaultSuffix; }

private:
    void message(const QString &kind, const QString &text)
    {
        m_shown.push_back({kind, text});
        if (m_strictMessages)
            QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(kind, text)), __FILE__, __LINE__);
    }

    std::optional<QString> file(const QString &kind, const QString &title)
    {
        m_shown.push_back({kind, title});
        if (m_files.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + title), __FILE__, __LINE__);
            return std::nullopt;
        }
        // Unwrapped before the copy: GCC took a copied optional<QString>
        // for one that may be uninitialized.
        const bool cancelled = !m_files.front().has_value();
        const QString f = cancelled ? QString() : *m_files.front();
        m_files.pop_front();
        if (cancelled)
            return std::nullopt;
        return f;
    }

    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
    std::deque<bool> m_printers;
    std::vector<Shown> m_shown;
    QString m_lastInitialName;
    QString m_lastPrintFile;
    std::function<void(QPrinter &)> m_printerChoice;
    QString m_lastDefaultSuffix;
    bool m_strictMessages = false;
};

} // namespace kelvane::test
