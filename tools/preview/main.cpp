// Shows one input screen alone, loaded from a reference database and
// refilled from a project, at the size it gets inside the main window.

#include "model/projectrecord.h"
#include "model/session.h"
#include "refdb/referencelist.h"
#include "screens/enclosuresscreen.h"
#include "screens/fenestrationscreen.h"
#include "screens/regimescreen.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

using namespace kelvane;

// Messages go to the terminal; nothing waits for an answer.
class TerminalPrompts : public UserPrompts {
public:
    void warning(const QString &text) override { print(QStringLiteral("warning"), text); }
    void information(const QString &text) override { print(QStringLiteral("information"), text); }
    void error(const QString &text) override { print(QStringLiteral("error"), text); }
    Answer question(const QString &text, bool) override
    {
        print(QStringLiteral("question"), text);
        return Answer::Cancel;
    }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool printerSetup(QPrinter &, const QString & = QString()) override { return false; }
    void showHelp(int context) override { print(QStringLiteral("help"), QString::number(context)); }

private:
    static void print(const QString &kind, const QString &text)
    {
        QTextStream(stderr) << kind << ": " << text << '\n';
    }
};

// A project that shows every control the screens can show: an L-shaped
// room, products chosen, forced air, a city.
void fillExample(ProjectRecord &r, const ReferenceList &list)
{
    const QString first = list.count() > 1 ? list.entry(1) : QString();
    const QString second = list.count() > 2 ? list.entry(2) : first;
    switch (list.table()) {
    case ReferenceTable::Isol:
        r.RoomLayout = kLShaped;
        r.WallOrient = 4;
        r.WallHeight = 2800;
        r.WallLength = {0, 6000, 5000, 4000, 3000};
        for (int e = 0; e < kSurfaceCount; ++e)
            r.IsolName[e].assign((e % 2 ? first : second).toStdString());
        r.IntPos = {1, 1, 2, 0, 3, 4, 2};
        break;
    case ReferenceTable::Fen:
        for (int a = kFirstAperture; a <= 6; ++a) {
            r.FenName[a].assign((a % 2 ? first : second).toStdString());
            r.InstPlace[a] = static_cast<int16_t>(a - 1);
            r.ApertHeight[a] = 1500;
            r.ApertWidth[a] = 1200;
            r.ExtShade[a] = static_cast<int16_t>(a % 3);
            r.ShadePercent[a] = 40;
            r.IntShade[a] = static_cast<int16_t>(a % 5);
        }
        break;
    case ReferenceTable::City:
        r.CityName.assign(first.toStdString());
        r.RoomAmb = 1;
        r.SanNorm = 1;
        r.Cracks = 2;
        r.People = 4;
        break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("screen"), QStringLiteral("frm1, frm2 or frm3"));
    parser.addOption({QStringLiteral("database"), QStringLiteral("Reference database file."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("american"), QStringLiteral("American units.")});
    parser.addOption({QStringLiteral("example"), QStringLiteral("A project that shows every control.")});
    parser.addOption({QStringLiteral("simple"), QStringLiteral("Rectangular room, no details (with --example).")});
    parser.addOption({QStringLiteral("open"), QStringLiteral("Opens the list with this name."), QStringLiteral("control")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size, e.g. 1024x648."), QStringLiteral("WxH")});
    parser.process(app);
    const QString which = parser.positionalArguments().value(0, kEnclosuresForm);

    Session session;
    session.record = defaultProject();
    session.units = parser.isSet(QStringLiteral("american")) ? UnitSystem::American : UnitSystem::International;
    TerminalPrompts prompts;
    AppContext context{session, prompts, QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
                       parser.value(QStringLiteral("database"))};

    const ReferenceTable table = which == kFenestrationForm   ? ReferenceTable::Fen
                                 : which == kRegimeForm ? ReferenceTable::City
                                                                  : ReferenceTable::Isol;
    ReferenceList list(table);
    std::unique_ptr<Screen> screen;
    switch (table) {
    case ReferenceTable::Isol: screen = std::make_unique<EnclosuresScreen>(context, list); break;
    case ReferenceTable::Fen: screen = std::make_unique<FenestrationScreen>(context, list); break;
    case ReferenceTable::City: screen = std::make_unique<RegimeScreen>(context, list); break;
    }
    screen->load();
    if (parser.isSet(QStringLiteral("example"))) {
        fillExample(session.record, list);
        if (parser.isSet(QStringLiteral("simple"))) {
            session.record.RoomLayout = kRectangular;
            session.record.MiscDet = 0;
            session.record.RoomAmb = 0;
            session.record.CityName.assign(kDefaultParametersEntry);
            session.record.Utopia = 1;
        }
    }
    if (Status s = screen->refill(); !s) {
        prompts.warning(QString::fromStdString(s.error().text));
        return 1;
    }

    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    if (size.size() == 2)
        screen->resize(size[0].toInt(), size[1].toInt());
    screen->move(0, 0);
    screen->show();
    if (auto *box = screen->findChild<QComboBox *>(parser.value(QStringLiteral("open"))))
        QMetaObject::invokeMethod(box, [box] { box->showPopup(); }, Qt::QueuedConnection);
    return app.exec();
}
