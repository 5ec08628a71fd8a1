#pragma once

// What the application benchmarks share: a settings store of their own,
// waiting until a window is on screen, and prompts that never block.

#include "app/settings.h"
#include "refdb/userprompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace kelvane::bench {

// Settings of a later start: the world database, International units.
class BenchSettings {
public:
    BenchSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        WriteStartupSetting(QStringLiteral("Databasefile"), QStringLiteral("kelvane.mdb"));
        WriteStartupSetting(QStringLiteral("Units"), QStringLiteral("0"));
    }

private:
    QTemporaryDir m_dir;
};

// Shows the window and returns once it is exposed and painted.
inline void showAndWait(QWidget &window)
{
    window.show();
    QElapsedTimer t;
    t.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

// Any message would mean the benchmark does not measure what it claims.
class SilentPrompts : public UserPrompts {
public:
    void warning(const QString &text) override { complain(text); }
    void information(const QString &text) override { complain(text); }
    void error(const QString &text) override { complain(text); }
    Answer question(const QString &text, bool) override
    {
        complain(text);
        return Answer::Cancel;
    }
    std::optional<QString> openFileName(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool printerSetup(QPrinter &) override { return false; }
    void showHelp(int) override {}

private:
    static void complain(const QString &text) { std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text)); }
};

} // namespace kelvane::bench
