#pragma once

// What the kelvane-calc tests share: a temporary folder with a private copy
// of the supplied reference database (it is locked while in use), project
// files written there, and runs of the built tool with a clean
// environment: no display, no platform chosen, settings in the folder.

#include "model/projectfile.h"
#include "model/projectrecord.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace kelvane::test {

// A small office: rectangular, insulated walls and ceiling, two windows
// and a skylight, Athens, people, appliances and a safety margin.
inline ProjectRecord officeProject()
{
    ProjectRecord r = defaultProject();
    r.RoomConstr = 1;
    r.WallOrient = 2;  // wall 1 faces south
    r.WallHeight = 2800;
    r.WallLength = {0, 6000, 4500, 6000, 4500};
    for (int e = 0; e < kSurfaceCount; ++e) {
        r.IsolName[e].assign("Rock wool batt 100");
        r.IntPos[e] = 2;  // external (medium)
    }
    r.IsolName[kCeiling].assign("XPS board 100");
    r.IntPos[kCeiling] = 4;  // attic
    r.IntPos[kFloor] = 0;
    r.IsolCount[2] = 2;
    for (int a = 1; a <= 3; ++a) {
        r.FenName[a].assign("Dbl low-e, Wd/Vnl");
        r.ApertHeight[a] = 1500;
        r.ApertWidth[a] = 1200;
    }
    r.InstPlace[2] = 1;
    r.InstPlace[3] = 6;  // skylight
    r.ExtShade[1] = 2;
    r.ShadePercent[1] = 40;
    r.IntShade[2] = 3;
    r.RoomTemp = 24;
    r.CityName.assign("Athens, Greece");
    r.VentRate = 2;
    r.SanNorm = 1;
    r.SanNormRate = 30;
    r.People = 4;
    r.Activity = 1;
    r.Cracks = 2;
    r.Electric = 800;
    r.Nonelectric = 1500;
    r.Safety = 10;
    r.CustomerInfo.assign("Acme Ltd.\r\n12 Harbour Road");
    r.ProjectInfo.assign("Office 3.14, first floor");
    return r;
}

// An L-shaped room in the southern hemisphere with walls 5 and 6, an
// internal wall, the maintenance gains as one supplementary lump.
inline ProjectRecord lShapedProject()
{
    ProjectRecord r = defaultProject();
    r.RoomConstr = 2;
    r.RoomLayout = 1;
    r.WallOrient = 5;  // south-east
    r.WallHeight = 3200;
    r.WallLength = {0, 9000, 7000, 5000, 3000};
    for (int e = 0; e < kSurfaceCount; ++e) {
        r.IsolName[e].assign("EPS type I 100");
        r.IntPos[e] = 1;
    }
    r.IntPos[3] = 0;
    r.IntTemp[3] = 28;
    r.IntPos[kFloor] = 2;  // ground
    r.GroundTemp = 22;
    r.SolarPercent[0] = 70;
    r.FenName[1].assign("Tpl low-e Ar, Wd/Vnl");
    r.InstPlace[1] = 4;  // wall 5
    r.ApertHeight[1] = 2000;
    r.ApertWidth[1] = 2400;
    r.FenNumber[1] = 2;
    r.FenName[2].assign("Sgl clear, Al");
    r.InstPlace[2] = 5;  // wall 6
    r.ApertHeight[2] = 1200;
    r.ApertWidth[2] = 900;
    r.Utopia = 1;
    r.CityName.assign("Sydney, Australia");
    r.RoomTemp = 25;
    r.VentRate = 1;
    r.MiscDet = 0;
    r.MiscGains = 12;
    r.Safety = 5;
    return r;
}

// The office with names the database lacks: an unknown insulation, one
// that differs only in case, an unknown glazing and an unknown city.
inline ProjectRecord missingNamesProject()
{
    ProjectRecord r = officeProject();
    r.IsolName[1].assign("Rock wool batt 999");
    r.IsolName[2].assign("rock wool batt 100");
    r.FenName[2].assign("Quadruple glazing");
    r.CityName.assign("Atlantis");
    return r;
}

// The office with the names above replaced by what the screens then show.
inline ProjectRecord missingNamesAsShown()
{
    ProjectRecord r = missingNamesProject();
    r.IsolName[1].assign("(none)");
    r.IsolName[2].assign("(none)");
    r.FenName[2].assign("(none)");
    r.CityName.assign("(default parameters)");
    return r;
}

// Values that American units show rounded and store back changed: 2000 mm
// (79 in, stored 2007), an L-wall of 1000 mm (39 in, 991), 21 m³/h
// (12 cu.ft/min, 20), 10 kJ/h (9 BTU/h, 9), 25 °C (77 °F, 25).
inline ProjectRecord americanRoundingProject()
{
    ProjectRecord r = lShapedProject();
    r.WallHeight = 2000;
    r.WallLength[3] = 1000;
    r.SanNorm = 1;
    r.SanNormRate = 21;
    r.MiscDet = 1;
    r.People = 3;
    r.Nonelectric = 10;
    r.RoomTemp = 25;
    return r;
}

// The same project with the values above as American units store them:
// in American units the two show alike, in International ones they differ.
inline ProjectRecord americanRoundingAsStored()
{
    ProjectRecord r = americanRoundingProject();
    r.WallHeight = 2007;
    r.WallLength[3] = 991;
    r.SanNormRate = 20;
    r.Nonelectric = 9;
    return r;
}

// A layout position outside the layout list: the screens cannot show it.
inline ProjectRecord outOfRangeProject()
{
    ProjectRecord r = officeProject();
    r.RoomLayout = 2;
    return r;
}

// Free texts a writer must escape or a terminal must not run: quotes, a
// backslash, a tab, an escape character, a no-break space, non-ASCII and
// the C1 control that one byte the code page leaves undefined stands for.
inline ProjectRecord oddTextsProject()
{
    ProjectRecord r = officeProject();
    r.CustomerInfo.assign("\"Caf\xc3\xa9\" \\ M\xc3\xbcller\tGmbH\r\n\x1b[31mred\xc2\xa0\xe2\x82\xac 5\xc2\x81");
    r.ProjectInfo.assign("line 1\rline 2");
    return r;
}

class CalcFixture {
public:
    CalcFixture()
    {
        const QString bin = qEnvironmentVariable("KELVANE_PROGRAM_DIR");
        for (const char *name : {"kelvane.mdb", "kelvanena.mdb"}) {
            if (!QFile::copy(bin + u'/' + QLatin1String(name), path(QLatin1String(name))))
                qFatal("cannot copy %s from %s", name, qPrintable(bin));
        }
    }

    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // From now on runs a copy of the tool in this folder, which so becomes
    // its program folder (with its own copies of both databases).
    void runFromHere()
    {
        m_program = path(QStringLiteral("kelvane-calc"));
        if (!QFile::copy(QStringLiteral(KELVANE_CALC), m_program))
            qFatal("cannot copy the tool");
    }
    QString database() const { return path(QStringLiteral("kelvane.mdb")); }

    // Writes the record as a project file, optionally cut to `size` bytes.
    QString project(const QString &name, const ProjectRecord &record, qsizetype size = -1) const
    {
        std::string bytes = encodeProject(record);
        if (size >= 0)
            bytes.resize(static_cast<std::size_t>(size));
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }

    // The per-user settings the tool reads, in this folder.
    void setting(const QString &key, const QString &value) const
    {
        QDir().mkpath(path(QStringLiteral("config/Kelvane")));
        QFile f(path(QStringLiteral("config/Kelvane/Kelvane 2.0e.ini")));
        QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("[Startup]\n");
        f.close();
        text += (key + u'=' + value + u'\n').toUtf8();
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the settings");
        f.write(text);
    }

    struct Run {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };

    // Runs the tool in this folder with `args`; `locale` is LC_ALL.
    Run run(const QStringList &args, const QString &locale = QStringLiteral("C.UTF-8")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANG", "LC_NUMERIC", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(m_program, args);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("<the tool did not finish>");
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The tool's JSON output, or an empty object after a parse error
    // (which fails the test).
    static QJsonObject json(const Run &r)
    {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            QTest::qFail(qPrintable(QStringLiteral("not a JSON object: %1\n%2").arg(error.errorString(), r.err)),
                         __FILE__, __LINE__);
            return {};
        }
        return doc.object();
    }

private:
    QTemporaryDir m_dir;
    QString m_program = QStringLiteral(KELVANE_CALC);
};

} // namespace kelvane::test
