#include "tools/kelvane-calc/reportwriter.h"

#include "tools/kelvane-calc/formatwriters.h"

namespace kelvane::calc {

bool usesLocaleNumbers(OutputFormat format) { return format == OutputFormat::Text; }

std::unique_ptr<ReportWriter> makeReportWriter(OutputFormat format, std::ostream &out, UnitSystem units,
                                               std::string_view decimalSeparator, const WriterOptions &options)
{
    switch (format) {
    case OutputFormat::Csv:
        return makeCsvWriter(out, units, options);
    case OutputFormat::Json:
        return makeJsonWriter(out, options);
    case OutputFormat::Text:
        break;
    }
    return makeTextWriter(out, units, decimalSeparator, options);
}

} // namespace kelvane::calc
