// Another program reading a database: opens the file with no locking
// arrangement of its own and counts the records of a table. Prints the
// count and exits 0, or prints SQLite's error and exits 1.
//
//   refdb_lockprobe <file> <table>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    int rc = 1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(args[1]);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QTextStream out(stdout);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(args[2])) && q.next()) {
            out << q.value(0).toInt() << '\n';
            rc = 0;
        } else {
            out << (q.lastError().isValid() ? q.lastError().text() : db.lastError().text()) << '\n';
        }
    }
    return rc;
}
