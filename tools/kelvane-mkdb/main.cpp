// kelvane-mkdb: builds the program's database files at build time.
//
//   kelvane-mkdb reference <folder> <file>   isol.csv, fen.csv and city.csv of <folder>
//   kelvane-mkdb print <file>                the print table with its one record
//
// A data row that does not hold what its column needs fails the build
// with the file and line of the row.

#include "refdb/dberror.h"
#include "tools/kelvane-mkdb/mkdb.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace kelvane;

namespace {

int fail(const QString &text)
{
    QTextStream(stderr) << "kelvane-mkdb: error: " << text << '\n';
    return 1;
}

int usage()
{
    QTextStream(stderr) << "usage: kelvane-mkdb reference <folder> <file>\n"
                           "       kelvane-mkdb print <file>\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args.size() == 3 && args[0] == QLatin1String("reference")) {
        std::vector<mkdb::TableData> tables;
        for (const schema::Table *table : schema::kReferenceTables) {
            auto data = mkdb::readTable(args[1], *table);
            if (!data)
                return fail(errorText(data.error()));
            tables.push_back(std::move(data.value()));
        }
        if (Status s = mkdb::writeReferenceDatabase(args[2], tables); !s)
            return fail(errorText(s.error()));
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("print")) {
        if (Status s = mkdb::writePrintDatabase(args[1]); !s)
            return fail(errorText(s.error()));
        return 0;
    }
    return usage();
}
