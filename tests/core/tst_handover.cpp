// The hand-over channel between two starts of the program: where it lives
// (a folder of this user's alone), the framing of its message (any bytes,
// up to a bound), and what a second start meets: a program that takes the
// message, one that does not answer, a socket left by a crash, idle or
// oversized connections, and another user at either end.

#include "common/testbase.h"
#include "model/os/handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <thread>

using namespace kelvane;
using namespace std::chrono_literals;
using os::HandOverOutcome;

Q_DECLARE_METATYPE(std::string)

namespace {

// What the child process run as another user does: hand a message over,
// or write one to the socket without the client's own checks.
constexpr const char *kHandOverRole = "--hand-over";
constexpr const char *kRawSendRole = "--raw-send";

std::string bytesOf(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

void setPermissions(const QString &path, std::filesystem::perms perms)
{
    std::filesystem::permissions(bytesOf(path), perms);
}

// The server's side of a test: serves on this thread until `done` or the
// time-out, collecting what arrives.
std::vector<std::string> serveUntil(os::HandOverServer &server, const std::function<bool()> &done,
                                    std::chrono::milliseconds timeout = 30s)
{
    std::vector<std::string> got;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < end) {
        for (std::string &m : server.serve(50ms))
            got.push_back(std::move(m));
    }
    return got;
}

// Serves until the server has closed `socket`'s connection.
bool droppedByServer(os::HandOverServer &server, QLocalSocket &socket, std::chrono::milliseconds within)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        server.serve(50ms);
        if (socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10))
            return true;
    }
    return false;
}

bool runningAsRoot()
{
    QTemporaryDir dir;
    return QFileInfo(dir.path()).ownerId() == 0;
}

// A folder of this user's with the given permissions, set as the runtime
// folder; the cache folder a fresh one.
struct Environment {
    Environment()
    {
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~Environment()
    {
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    QString fallback() const { return cache.path() + QStringLiteral("/kelvane-runtime"); }

    QTemporaryDir runtime, cache;
};

} // namespace

class TestHandOver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void endpointIsInAPrivateFolder_data();
    void endpointIsInAPrivateFolder();
    void fallbackFolderIsNeverAnotherOne();
    void messagesArriveByteForByte_data();
    void messagesArriveByteForByte();
    void messageOverTheBoundIsNotSent();
    void programThatDoesNotAnswerIsBusy();
    void socketLeftByACrashIsReplaced();
    void idleAndOversizedConnectionsAreDropped();
    void anotherUserIsNeverTalkedTo();
};

void TestHandOver::endpointIsInAPrivateFolder_data()
{
    QTest::addColumn<QString>("runtime");  // "own", "none", or a path
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("own runtime folder") << u"own"_qs << 0700 << true;
    QTest::newRow("no runtime folder") << u"none"_qs << 0 << false;
    QTest::newRow("runtime folder others may write") << u"own"_qs << 0777 << false;
    QTest::newRow("runtime folder others may enter") << u"own"_qs << 0711 << false;
    QTest::newRow("the shared temporary folder") << u"/tmp"_qs << 0 << false;
    QTest::newRow("a relative name") << u"run"_qs << 0 << false;
}

void TestHandOver::endpointIsInAPrivateFolder()
{
    QFETCH(QString, runtime);
    QFETCH(int, runtimeMode);
    QFETCH(bool, inRuntime);
    Environment env;
    if (runtime == u"own"_qs) {
        setPermissions(env.runtime.path(), std::filesystem::perms(runtimeMode));
        qputenv("XDG_RUNTIME_DIR", env.runtime.path().toUtf8());
    } else if (runtime != u"none"_qs) {
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    const Result<std::string> endpoint = os::handOverEndpoint();
    QVERIFY(endpoint.ok());
    const QString folder = inRuntime ? env.runtime.path() : env.fallback();
    QCOMPARE(QString::fromStdString(endpoint.value()), folder + u"/kelvane.socket"_qs);
    const QFileInfo info(folder);
    QVERIFY(info.isDir() && !info.isSymLink());
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                   | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestHandOver::fallbackFolderIsNeverAnotherOne()
{
    Environment env;
    // Ours but opened up: closed again.
    QVERIFY(QDir().mkpath(env.fallback()));
    setPermissions(env.fallback(), std::filesystem::perms(0777));
    QVERIFY(os::handOverEndpoint().ok());
    QCOMPARE(QFileInfo(env.fallback()).permissions() & QFile::WriteOther, QFile::Permissions());

    // A link to some other folder is not followed.
    QVERIFY(QDir(env.fallback()).removeRecursively());
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), env.fallback()));
    QVERIFY(!os::handOverEndpoint().ok());
}

void TestHandOver::messagesArriveByteForByte_data()
{
    QTest::addColumn<std::string>("message");
    QTest::newRow("nothing: come to the front") << std::string();
    QTest::newRow("a plain path") << std::string("/home/ann/office.rcf");
    QTest::newRow("a newline in the name") << std::string("/home/ann/a\nb.rcf");
    QTest::newRow("bytes that are not utf-8") << std::string("/home/ann/bad\xff\xfe.rcf");
    QTest::newRow("a zero byte and the answer's byte") << std::string("a\0K", 3);
    QTest::newRow("the longest message") << std::string(os::kMaxHandOverMessage, 'x');
}

void TestHandOver::messagesArriveByteForByte()
{
    QFETCH(std::string, message);
    QTemporaryDir dir;
    const std::string endpoint = bytesOf(dir.filePath(QStringLiteral("s")));
    auto server = os::HandOverServer::listen(endpoint);
    QVERIFY(server.ok());
    std::atomic<int> outcome = -1;
    std::jthread second([&] { outcome = int(os::handOver(endpoint, message, 20s)); });
    const auto got = serveUntil(*server.value(), [&] { return outcome >= 0; });
    QCOMPARE(outcome.load(), int(HandOverOutcome::Taken));
    QCOMPARE(got.size(), std::size_t(1));
    QVERIFY(got.front() == message);
}

void TestHandOver::messageOverTheBoundIsNotSent()
{
    QTemporaryDir dir;
    const std::string endpoint = bytesOf(dir.filePath(QStringLiteral("s")));
    auto server = os::HandOverServer::listen(endpoint);
    QVERIFY(server.ok());
    QVERIFY(os::handOver(endpoint, std::string(os::kMaxHandOverMessage + 1, 'x'), 2s) != HandOverOutcome::Taken);
    QVERIFY(server.value()->serve(200ms).empty());
}

void TestHandOver::programThatDoesNotAnswerIsBusy()
{
    // A program that stopped (kill -STOP) or hangs: it listens, but never
    // serves. Its socket is live and must stay.
    QTemporaryDir dir;
    const std::string endpoint = bytesOf(dir.filePath(QStringLiteral("s")));
    auto stopped = os::HandOverServer::listen(endpoint);
    QVERIFY(stopped.ok());
    for (int i = 0; i < 24; ++i)  // more than its queue holds
        QCOMPARE(os::handOver(endpoint, "x", 100ms), HandOverOutcome::Busy);
    QVERIFY(!os::HandOverServer::listen(endpoint).ok());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("s"))));

    // Once it runs again, it serves the next start.
    std::atomic<int> outcome = -1;
    std::jthread second([&] { outcome = int(os::handOver(endpoint, "later", 20s)); });
    const auto got = serveUntil(*stopped.value(), [&] { return outcome >= 0; });
    QCOMPARE(outcome.load(), int(HandOverOutcome::Taken));
    QVERIFY(std::find(got.begin(), got.end(), "later") != got.end());
}

void TestHandOver::socketLeftByACrashIsReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s"));
    const std::string endpoint = bytesOf(path);
    {
        // A program that ends without removing its socket.
        auto crashed = os::HandOverServer::listen(endpoint);
        QVERIFY(crashed.ok());
        QVERIFY(QFile::rename(path, path + u".kept"_qs));
    }
    QVERIFY(QFile::rename(path + u".kept"_qs, path));
    QCOMPARE(os::handOver(endpoint, "x", 2s), HandOverOutcome::NoProgram);
    auto next = os::HandOverServer::listen(endpoint);
    QVERIFY(next.ok());

    // A plain file of that name is not a socket: left alone.
    QTemporaryDir other;
    const QString plain = other.filePath(QStringLiteral("s"));
    QFile f(plain);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("notes");
    f.close();
    QCOMPARE(os::handOver(bytesOf(plain), "x", 2s), HandOverOutcome::NoProgram);
    QVERIFY(!os::HandOverServer::listen(bytesOf(plain)).ok());
    QCOMPARE(QFileInfo(plain).size(), 5);
}

void TestHandOver::idleAndOversizedConnectionsAreDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s"));
    const std::string endpoint = bytesOf(path);
    auto server = os::HandOverServer::listen(endpoint);
    QVERIFY(server.ok());
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(path);
        server.value()->serve(5ms);
    }
    // One announces more than the bound and sends it.
    QLocalSocket oversized;
    oversized.connectToServer(path);
    QVERIFY(oversized.waitForConnected(5000));
    oversized.write(QByteArray::fromStdString(os::handOverHeader(os::kMaxHandOverMessage + 1)));
    oversized.write(QByteArray(1024, 'x'));
    QVERIFY(oversized.waitForBytesWritten(5000));
    QVERIFY(droppedByServer(*server.value(), oversized, 10s));

    std::atomic<int> outcome = -1;
    std::jthread second([&] { outcome = int(os::handOver(endpoint, "after them", 20s)); });
    const auto got = serveUntil(*server.value(), [&] { return outcome >= 0; });
    QCOMPARE(outcome.load(), int(HandOverOutcome::Taken));
    QCOMPARE(got, std::vector<std::string>{"after them"});
    // The idle ones were closed by the server.
    QVERIFY(droppedByServer(*server.value(), *idle.front(), 2 * os::kHandOverIdle + 10s));
}

void TestHandOver::anotherUserIsNeverTalkedTo()
{
    if (!runningAsRoot())
        QSKIP("needs root to start a process as another user");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is not installed");
    QTemporaryDir dir;
    setPermissions(dir.path(), std::filesystem::perms(0755));
    const QString path = dir.filePath(QStringLiteral("s"));
    const std::string endpoint = bytesOf(path);
    auto server = os::HandOverServer::listen(endpoint);
    QVERIFY(server.ok());
    // Open to anyone, so that only the peer check stands in the way.
    setPermissions(path, std::filesystem::perms(0777));

    const auto asNobody = [&](const char *role) {
        QProcess child;
        child.start(setpriv, {u"--reuid=nobody"_qs, u"--regid=nogroup"_qs, u"--clear-groups"_qs,
                              QCoreApplication::applicationFilePath(), QString::fromLatin1(role), path});
        bool finished = false;
        serveUntil(*server.value(), [&] { return finished = child.waitForFinished(1); }, 60s);
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    // The other user's start finds the server is not its own and says
    // nothing to it; its words sent all the same are not taken.
    QCOMPARE(asNobody(kHandOverRole), int(HandOverOutcome::NotOurs));
    QCOMPARE(asNobody(kRawSendRole), 0);
    QVERIFY(server.value()->serve(200ms).empty());
}

namespace {

// The other user's part: the exit code tells the test what happened.
int childRole(int argc, char **argv)
{
    const char *role = argv[1];
    const char *path = argv[2];
    if (std::strcmp(role, kHandOverRole) == 0)
        return int(os::handOver(path, "/home/ann/office.rcf", 20s));
    QCoreApplication app(argc, argv);
    QLocalSocket socket;
    socket.connectToServer(QString::fromLocal8Bit(path));
    if (!socket.waitForConnected(20000))
        return 10;
    socket.write(QByteArray::fromStdString(os::handOverHeader(4) + "evil"));
    socket.waitForBytesWritten(20000);
    // An acknowledgement would mean the message was taken.
    const bool answered = socket.waitForReadyRead(5000) && socket.bytesAvailable() > 0;
    return answered ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], kHandOverRole) == 0 || std::strcmp(argv[1], kRawSendRole) == 0))
        return childRole(argc, argv);
    QCoreApplication app(argc, argv);
    TestHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handover.moc"
