#include "tools/kelvane-mkdb/csvreader.h"

#include <QStringDecoder>

namespace kelvane::mkdb {
namespace {

Error csvError(int line, const QString &text)
{
    return Error{line, text.toStdString()};
}

} // namespace

Result<std::vector<CsvRecord>> readCsv(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(data);
    if (decoder.hasError())
        return csvError(1, QStringLiteral("the file is not UTF-8 text"));
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);

    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    int line = 1;
    bool quoted = false;       // inside a quoted field
    bool afterQuote = false;   // a quoted field has just closed
    bool recordStarted = false;

    auto endField = [&] {
        record.fields << field;
        field.clear();
        afterQuote = false;
    };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record = CsvRecord{line, {}};
        recordStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            endField();
            recordStarted = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endRecord();
        } else if (afterQuote) {
            return csvError(line, QStringLiteral("text after a closing quote"));
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            recordStarted = true;
        } else {
            field += c;
            recordStarted = true;
        }
    }
    if (quoted)
        return csvError(record.line, QStringLiteral("a quoted field is never closed"));
    if (recordStarted || !field.isEmpty() || afterQuote)
        endRecord();
    return records;
}

} // namespace kelvane::mkdb
