#pragma once

// Small reference databases for the tests, built in a temporary folder
// with the generator's own schema and writer, and raw SQL for files the
// generator would never write (a missing field, a record without a name).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace kelvane::test {

using Rows = std::vector<QStringList>;

class Fixture {
public:
    Fixture();

    // A path in the fixture's folder.
    QString path(const QString &fileName) const;

    // A reference database with these rows; a table whose rows are
    // nullptr is left out of the file.
    QString reference(const QString &fileName, const Rows *isol, const Rows *fen, const Rows *city) const;
    // The same with every table, however few rows.
    QString reference(const QString &fileName, const Rows &isol = {}, const Rows &fen = {}, const Rows &city = {}) const;

    // A database made by running `statements`, no schema of ours.
    QString raw(const QString &fileName, const QStringList &statements) const;

private:
    QTemporaryDir m_dir;
};

QByteArray fileBytes(const QString &path);

// A small set of each table, in no particular order.
Rows someInsulation();
Rows someFenestration();
Rows someCities();

} // namespace kelvane::test
