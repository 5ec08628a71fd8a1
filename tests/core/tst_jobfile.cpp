// The job file: what is saved reads back, rooms move with the job's
// folder, and a file that is no job of this version is refused in the
// user's words without anything being written.

#include "common/testbase.h"
#include "model/os/os.h"
#include "shared/jobfile/jobfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvane;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

class TestJobFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void roundTrip();
    void roomsMoveWithTheFolder();
    void refused_data();
    void refused();
    void laterMinorVersionIsRead();
    void failedSaveKeepsTheOldFile();
};

void TestJobFile::roundTrip()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    Job job;
    job.title = QStringLiteral("Hôtel Ëtoile – 3rd floor");
    job.customer = QStringLiteral("Müller & Söhne\n\"Zürich\"");
    job.notes = QStringLiteral("東京 😀");
    job.diversityPercent = 85;
    job.rooms = {
        {native(dir.path() + QStringLiteral("/lobby.rcf")), QStringLiteral("Lobby"), 1, RoomType::PublicOffice, std::nullopt},
        {native(dir.path() + QStringLiteral("/rooms/double.rcf")), QStringLiteral("Double room"), 6, RoomType::Residential, 13.0},
        {native(elsewhere.path() + QStringLiteral("/office.rcf")), QStringLiteral("Office"), 2, RoomType::Unspecified, 12.5},
    };
    const QString file = dir.path() + QStringLiteral("/hotel.rcj");
    QVERIFY(saveJobFile(file, job).ok());
    const Result<Job> back = loadJobFile(file);
    QVERIFY2(back.ok(), back.ok() ? "" : back.error().text.c_str());
    QVERIFY(back.value() == job);

    // Inside the job's folder relative with "/", outside the full path.
    const QJsonObject o = QJsonDocument::fromJson(readAll(file)).object();
    QCOMPARE(o.value(u"format").toString(), QStringLiteral("kelvane-job"));
    QCOMPARE(o.value(u"version").toString(), QStringLiteral("1.0"));
    const QJsonArray rooms = o.value(u"rooms").toArray();
    QCOMPARE(rooms.at(0).toObject().value(u"file").toString(), QStringLiteral("lobby.rcf"));
    QCOMPARE(rooms.at(1).toObject().value(u"file").toString(), QStringLiteral("rooms/double.rcf"));
    QCOMPARE(rooms.at(2).toObject().value(u"file").toString(),
             QDir::fromNativeSeparators(QDir::cleanPath(elsewhere.path() + QStringLiteral("/office.rcf"))));
    QVERIFY(!rooms.at(2).toObject().contains(u"room type"));
}

void TestJobFile::roomsMoveWithTheFolder()
{
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkpath(QStringLiteral("before/rooms")));
    Job job;
    job.rooms = {{native(base.path() + QStringLiteral("/before/rooms/a.rcf")), QStringLiteral("A"), 3, {}, {}}};
    QVERIFY(saveJobFile(base.path() + QStringLiteral("/before/job.rcj"), job).ok());
    QVERIFY(QDir(base.path()).rename(QStringLiteral("before"), QStringLiteral("after")));

    const Result<Job> moved = loadJobFile(base.path() + QStringLiteral("/after/job.rcj"));
    QVERIFY(moved.ok());
    QCOMPARE(moved.value().rooms.at(0).file, native(base.path() + QStringLiteral("/after/rooms/a.rcf")));
    QCOMPARE(moved.value().rooms.at(0).count, 3);
}

void TestJobFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("words");

    const QByteArray head = R"({"format": "kelvane-job", "version": "1.0", )";
    QTest::newRow("empty") << QByteArray() << QStringLiteral("it is empty");
    QTest::newRow("cut short") << QByteArray(head + R"("rooms": [ {"file": "a.r)")
                               << QStringLiteral("breaks off or is garbled");
    QTest::newRow("not utf-8") << QByteArray(head + "\"title\": \"\xff\xfe\", \"rooms\": []}")
                               << QStringLiteral("garbled");
    QTest::newRow("a project file") << QByteArray(1236, '\0') << QStringLiteral("garbled");
    QTest::newRow("other json") << QByteArray(R"({"name": "package", "version": "1.0"})")
                                << QStringLiteral("a different kind of file");
    QTest::newRow("a list") << QByteArray("[1, 2]") << QStringLiteral("a different kind of file");
    QTest::newRow("newer major version") << QByteArray(R"({"format": "kelvane-job", "version": "2.0", "rooms": []})")
                                         << QStringLiteral("newer Kelvane (job file version 2.0)");
    QTest::newRow("no version") << QByteArray(R"({"format": "kelvane-job", "rooms": []})")
                                << QStringLiteral("no version number");
    QTest::newRow("no rooms") << QByteArray(head + "\"title\": \"x\"}") << QStringLiteral("no list of rooms");
    QTest::newRow("room without file") << QByteArray(head + R"("rooms": [{"name": "x"}]})")
                                       << QStringLiteral("room 1 names no project file");
    QTest::newRow("count zero") << QByteArray(head + R"("rooms": [{"file": "a.rcf"}, {"file": "b.rcf", "count": 0}]})")
                                << QStringLiteral("room 2 has a count");
    QTest::newRow("count a fraction") << QByteArray(head + R"("rooms": [{"file": "a.rcf", "count": 2.5}]})")
                                      << QStringLiteral("room 1 has a count");
    QTest::newRow("unknown room type") << QByteArray(head + R"("rooms": [{"file": "a.rcf", "room type": "igloo"}]})")
                                       << QStringLiteral("room type");
    QTest::newRow("diversity above 100") << QByteArray(head + R"("diversity": 150, "rooms": []})")
                                         << QStringLiteral("diversity factor");
    QTest::newRow("title a number") << QByteArray(head + R"("title": 5, "rooms": []})")
                                    << QStringLiteral("title is not text");
}

void TestJobFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/job.rcj");
    write(file, bytes);

    const Result<Job> job = loadJobFile(file);
    QVERIFY(!job.ok());
    const QString text = QString::fromStdString(job.error().text);
    QVERIFY2(text.startsWith(native(file) + u'\n'), qPrintable(text));
    QVERIFY2(text.contains(words), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("QJson")), qPrintable(text));
    // Nothing written: the file as it was, nothing beside it.
    QCOMPARE(readAll(file), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("job.rcj")});
}

void TestJobFile::laterMinorVersionIsRead()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/job.rcj");
    write(file, R"({"format": "kelvane-job", "version": "1.7", "title": "T", "colour": "blue",
                    "rooms": [{"file": "a.rcf", "count": 2, "orientation": 90}]})");
    const Result<Job> job = loadJobFile(file);
    QVERIFY(job.ok());
    QCOMPARE(job.value().title, QStringLiteral("T"));
    QCOMPARE(job.value().rooms.size(), 1);
    QCOMPARE(job.value().rooms.at(0).name, QStringLiteral("a"));
    QCOMPARE(job.value().rooms.at(0).count, 2);
}

void TestJobFile::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/job.rcj");
    Job job;
    job.title = QStringLiteral("first");
    QVERIFY(saveJobFile(file, job).ok());
    const QByteArray before = readAll(file);
    job.title = QStringLiteral("second");
    os::testing::failNextSaveAt(os::testing::SaveStep::Replace, 28);
    const Status saved = saveJobFile(file, job);
    QVERIFY(!saved.ok());
    QVERIFY(QString::fromStdString(saved.error().text).startsWith(native(file) + u'\n'));
    QCOMPARE(readAll(file), before);
}

QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_jobfile.moc"
