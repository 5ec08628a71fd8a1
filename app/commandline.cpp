#include "app/commandline.h"

#include "model/os/handover.h"
#include "shared/filenames.h"

#include <cstdio>
#include <cstring>

namespace kelvane {

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    const auto usage = [&line](const QString &problem) {
        line.action = CommandLine::Action::Usage;
        line.problem = problem;
        return line;
    };
    bool optionsEnded = false;
    QStringList files;
    for (const QString &arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (!optionsEnded && arg.startsWith(u'-') && arg != QLatin1String("-")) {
            return usage(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            files << arg;
        }
    }
    if (files.size() > 1)
        return usage(QStringLiteral("one project file at a time, not %1").arg(files.size()));
    if (!files.isEmpty() && files.front().isEmpty())
        return usage(QStringLiteral("an empty file name"));
    // Longer than any path the system opens, and than a hand-over carries.
    if (!files.isEmpty() && fileNameToBytes(files.front()).size() > os::kMaxHandOverMessage)
        return usage(QStringLiteral("a file name longer than %1 bytes").arg(os::kMaxHandOverMessage));
    if (!files.isEmpty())
        line.file = files.front();
    return line;
}

int qtArgumentCount(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return i;
    }
    return argc;
}

QString argumentText(const char *argument)
{
#ifdef Q_OS_WIN
    // The system's code page; Qt's wide command line would be the better
    // source for a whole Windows build.
    return QString::fromLocal8Bit(argument);
#else
    return fileNameFromBytes(argument);
#endif
}

QString usageText()
{
    return QStringLiteral(
        "Usage: kelvane [PROJECT.rcf | JOB.rcj]\n"
        "Starts Kelvane. With a project file, opens it as File > Open does; with\n"
        "a job file, opens it in the Job window as File > Open Job does. When\n"
        "Kelvane is already running, that program comes to the front and opens\n"
        "the file instead.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n");
}

namespace {

void writeTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int answerCommandLine(const CommandLine &line)
{
    switch (line.action) {
    case CommandLine::Action::Help:
        writeTo(stdout, usageText());
        return 0;
    case CommandLine::Action::Version:
        writeTo(stdout, QStringLiteral("Kelvane 2.0e\n"));
        return 0;
    case CommandLine::Action::Usage:
        writeTo(stderr, QStringLiteral("kelvane: %1\n").arg(line.problem) + usageText());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return -1;
}

} // namespace kelvane
