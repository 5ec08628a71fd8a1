#include "app/commandline.h"
#include "app/program.h"
#include "shared/programfolders.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <vector>

int main(int argc, char *argv[])
{
    // Help and version need no display: answered before Qt starts.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << kelvane::argumentText(argv[i]);
    if (const kelvane::CommandLine early = kelvane::parseCommandLine(raw);
        early.action == kelvane::CommandLine::Action::Help || early.action == kelvane::CommandLine::Action::Version)
        return kelvane::answerCommandLine(early);

    // QApplication takes its own options (-platform, -style, -reverse ...)
    // out of what it is given: never what follows "--", which are names
    // of files. It keeps the array for its lifetime.
    const int forQt = kelvane::qtArgumentCount(argc, argv);
    std::vector<char *> qtArgv(argv, argv + forQt);
    qtArgv.push_back(nullptr);
    int qtArgc = forQt;
    QApplication app(qtArgc, qtArgv.data());
    // The user's data folder (~/.local/share/kelvane) is named after the
    // application; the desktop entry lets the desktop match the windows.
    QCoreApplication::setApplicationName(QString::fromLatin1(kelvane::kApplicationName));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvane.Kelvane"));
    try {
        QStringList arguments;
        for (int i = 1; i < qtArgc; ++i)
            arguments << kelvane::argumentText(qtArgv[static_cast<std::size_t>(i)]);
        for (int i = forQt; i < argc; ++i)
            arguments << kelvane::argumentText(argv[i]);
        return kelvane::runKelvane(arguments);
    } catch (const std::exception &e) {
        // Nothing below throws on purpose; this is the last stop for what
        // the standard library may throw (out of memory).
        QMessageBox::warning(nullptr, QStringLiteral("Kelvane"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
