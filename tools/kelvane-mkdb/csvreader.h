#pragma once

// A reader for the comma-separated data files: fields separated by
// commas, a field in double quotes may hold commas, line breaks and
// doubled quotes (""), lines end in LF or CR LF. The text is UTF-8; a
// byte order mark at the start is skipped.

#include "model/result.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace kelvane::mkdb {

struct CsvRecord {
    int line = 0;  // the line the record starts on, from 1
    QStringList fields;
};

// The records of `data`, an empty last line left out. Fails, with the
// line number as the error's code, on a quote that is never closed, a character
// after a closing quote other than a comma or the line's end, or bytes
// that are not UTF-8.
Result<std::vector<CsvRecord>> readCsv(const QByteArray &data);

} // namespace kelvane::mkdb
