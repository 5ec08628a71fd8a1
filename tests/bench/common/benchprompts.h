#pragma once

// Prompts for benchmarks: nothing ever blocks. A warning or an error is
// reported, since a benchmark that shows one does not measure what it
// claims (`fatal` stops the run at the first one instead); questions get
// the given answer.

#include "shared/userprompts.h"

#include <QtGlobal>

#include <cstdio>

namespace kelvane::bench {

class SilentPrompts : public UserPrompts {
public:
    explicit SilentPrompts(Answer answer = Answer::Cancel, bool fatal = false)
        : m_answer(answer), m_fatal(fatal)
    {
    }

    void warning(const QString &text) override { complain(text); }
    void information(const QString &) override {}
    void error(const QString &text) override { complain(text); }
    Answer question(const QString &, bool) override { return m_answer; }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool printerSetup(QPrinter &, const QString & = QString()) override { return false; }
    void showHelp(int) override {}

private:
    void complain(const QString &text) const
    {
        if (m_fatal)
            qFatal("unexpected message: %s", qPrintable(text));
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }

    Answer m_answer;
    bool m_fatal;
};

} // namespace kelvane::bench
