// The shipped help topics: every context number of the program has its
// topic, every link between topics leads somewhere, nothing reaches out
// of the help folder, and the build copies what the sources hold.

#include "common/testbase.h"
#include "app/help/helptopics.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using kelvane::HelpTopics;

namespace {

QString programHelpFolder()
{
    return QDir(qEnvironmentVariable("KELVANE_PROGRAM_DIR")).filePath(QStringLiteral("help"));
}

QString sourceHelpFolder()
{
    return QDir(qEnvironmentVariable("KELVANE_SOURCE_DIR")).filePath(QStringLiteral("data/help"));
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList topicFiles()
{
    return QDir(programHelpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QStringList attributeValues(const QString &html, const QString &attributes)
{
    const QRegularExpression re(QStringLiteral("\\b(?:%1)\\s*=\\s*\"([^\"]*)\"").arg(attributes),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto it = re.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

// The help file a link leads to ("report.html#shares" → "report.html"),
// empty for a link within the same page.
QString linkedFile(const QString &link)
{
    return link.section(QLatin1Char('#'), 0, 0);
}

} // namespace

class TestHelpTopics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void everyContextHasItsTopic_data();
    void everyContextHasItsTopic();
    void mapNamesNoOtherContexts();
    void mapErrors_data();
    void mapErrors();
    void mapAcceptsCommentsAndBlankLines();
    void linksResolve_data();
    void linksResolve();
    void everyTopicIsReachableFromTheContents();
    void titlesAreUnique();
    void buildCopiesEveryTopic();
};

namespace {
const int contexts[] = {100, 110, 111, 112, 120, 121, 122, 123, 124, 130, 140, 141, 142, 143, 144, 150, 151};
}

void TestHelpTopics::everyContextHasItsTopic_data()
{
    QTest::addColumn<int>("context");
    for (int c : contexts)
        QTest::addRow("context %d", c) << c;
}

void TestHelpTopics::everyContextHasItsTopic()
{
    QFETCH(int, context);
    const auto topics = HelpTopics::load(programHelpFolder());
    QVERIFY2(topics.ok(), topics.ok() ? "" : topics.error().text.c_str());
    QVERIFY(topics.value().contains(context));
    const QString file = topics.value().fileFor(context);
    QVERIFY2(QFile::exists(QDir(programHelpFolder()).filePath(file)), qPrintable(file));
    // Each number has a topic of its own; only 100 is the contents.
    if (context != HelpTopics::contentsContext)
        QVERIFY(file != topics.value().contentsFile());
}

void TestHelpTopics::mapNamesNoOtherContexts()
{
    const auto topics = HelpTopics::load(programHelpFolder());
    QVERIFY(topics.ok());
    QList<int> expected(std::begin(contexts), std::end(contexts));
    QCOMPARE(topics.value().contexts(), expected);
}

void TestHelpTopics::mapErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no contents") << "141 enclosures.html\n" << "names no contents topic (100)";
    QTest::newRow("number twice") << "100 contents.html\n141 a.html\n141 b.html\n" << "line 3: context 141 is given twice";
    QTest::newRow("file in subfolder") << "100 sub/contents.html\n" << "line 1: a topic file must lie in the help folder";
    QTest::newRow("file outside folder") << "100 ../contents.html\n" << "line 1: a topic file must lie in the help folder";
    QTest::newRow("no number") << "100 contents.html\nabout.html\n" << "line 2: expected a context number and a file name";
    QTest::newRow("two files") << "100 contents.html a.html\n" << "line 1: expected a context number and a file name";
    QTest::newRow("number too large") << "100 contents.html\n99999999999 a.html\n" << "line 2: expected a context number";
}

void TestHelpTopics::mapErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto topics = HelpTopics::parse(text);
    QVERIFY(!topics.ok());
    QVERIFY2(QString::fromStdString(topics.error().text).contains(message), topics.error().text.c_str());
}

void TestHelpTopics::mapAcceptsCommentsAndBlankLines()
{
    const auto topics = HelpTopics::parse(QStringLiteral("# topics\r\n\r\n100\tcontents.html\r\n  141   enclosures.html  \r\n"));
    QVERIFY(topics.ok());
    QCOMPARE(topics.value().fileFor(141), QStringLiteral("enclosures.html"));
    QCOMPARE(topics.value().fileFor(142), QStringLiteral("contents.html"));
    QCOMPARE(topics.value().fileFor(-1), QStringLiteral("contents.html"));
}

void TestHelpTopics::linksResolve_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = topicFiles();
    QVERIFY(files.size() >= 14);
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << f;
}

void TestHelpTopics::linksResolve()
{
    QFETCH(QString, file);
    const QDir folder(programHelpFolder());
    const QString html = readText(folder.filePath(file));
    QVERIFY(!html.isEmpty());
    QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive), "topics carry no scripts");
    QVERIFY2(html.contains(QStringLiteral("href=\"kelvane.css\"")), "every topic uses the shared style sheet");

    const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    for (const QString &link : attributeValues(html, QStringLiteral("href|src"))) {
        QVERIFY2(!scheme.match(link).hasMatch(), qPrintable(QStringLiteral("external link: ") + link));
        QVERIFY2(!link.contains(QLatin1Char('/')) && !link.contains(QLatin1Char('\\')),
                 qPrintable(QStringLiteral("link outside the help folder: ") + link));
        const QString target = linkedFile(link).isEmpty() ? file : linkedFile(link);
        QVERIFY2(QFile::exists(folder.filePath(target)), qPrintable(QStringLiteral("missing: ") + link));
        const QString anchor = link.section(QLatin1Char('#'), 1);
        if (!anchor.isEmpty()) {
            const QStringList anchors = attributeValues(readText(folder.filePath(target)), QStringLiteral("id|name"));
            QVERIFY2(anchors.contains(anchor), qPrintable(QStringLiteral("no anchor: ") + link));
        }
    }
}

void TestHelpTopics::everyTopicIsReachableFromTheContents()
{
    const QDir folder(programHelpFolder());
    QSet<QString> seen{QStringLiteral("contents.html")};
    QStringList queue{QStringLiteral("contents.html")};
    while (!queue.isEmpty()) {
        const QString html = readText(folder.filePath(queue.takeFirst()));
        for (const QString &link : attributeValues(html, QStringLiteral("href"))) {
            const QString target = linkedFile(link);
            if (target.endsWith(QLatin1String(".html")) && !seen.contains(target)) {
                seen.insert(target);
                queue << target;
            }
        }
    }
    for (const QString &f : topicFiles())
        QVERIFY2(seen.contains(f), qPrintable(f + QStringLiteral(" cannot be reached from the contents")));
}

void TestHelpTopics::titlesAreUnique()
{
    const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    QHash<QString, QString> owner;
    for (const QString &f : topicFiles()) {
        const QString t = title.match(readText(QDir(programHelpFolder()).filePath(f))).captured(1).trimmed();
        QVERIFY2(!t.isEmpty(), qPrintable(f + QStringLiteral(" has no title")));
        QVERIFY2(!owner.contains(t), qPrintable(f + QStringLiteral(" and ") + owner.value(t) + QStringLiteral(" share a title")));
        owner.insert(t, f);
    }
}

void TestHelpTopics::buildCopiesEveryTopic()
{
    const QDir source(sourceHelpFolder());
    const QStringList files = source.entryList({QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("topics.txt")}, QDir::Files);
    QVERIFY(files.contains(QStringLiteral("topics.txt")));
    for (const QString &f : files) {
        QFile copy(QDir(programHelpFolder()).filePath(f));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(f + QStringLiteral(" is not in the program's help folder")));
        QFile original(source.filePath(f));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY2(copy.readAll() == original.readAll(), qPrintable(f + QStringLiteral(" differs from its source")));
    }
}

QTEST_GUILESS_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
