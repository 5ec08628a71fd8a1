#pragma once

// The real program — the four screens, the menus, the Report and its
// panel — on a private copy of the program folder's databases and report
// template, with a settings store of its own and prompts the test answers.

#include "app/mainwindow.h"
#include "app/program.h"
#include "common/scriptedprompts.h"
#include "tempsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kelvane::test {

struct RunningProgram {
    RunningProgram()
    {
        settings.write("Databasefile", QStringLiteral("kelvane.mdb"));
        settings.write("Units", QStringLiteral("0"));
        const QDir source(qEnvironmentVariable("KELVANE_PROGRAM_DIR"));
        for (const char *name : {"kelvane.mdb", "kelvanena.mdb", "kelvprint.mdb", "kelvprint.rpt"}) {
            const QString file = QString::fromLatin1(name);
            if (!QFile::copy(source.filePath(file), dir.filePath(file)))
                qFatal("cannot copy %s", name);
        }
        program = std::make_unique<Program>(
            StartupValues{dir.path() + u'/', dir.filePath(QStringLiteral("kelvane.mdb")), UnitSystem::International},
            prompts);
    }

    MainWindow &window() { return program->window(); }
    Session &session() { return program->session(); }

    TempSettings settings;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<Program> program;
};

} // namespace kelvane::test
