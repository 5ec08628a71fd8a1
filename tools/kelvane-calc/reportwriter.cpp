#include "tools/kelvane-calc/reportwriter.h"

#include "tools/kelvane-calc/formatwriters.h"

namespace kelvane::calc {

bool usesLocaleNumbers(OutputFormat format) { return format == OutputFormat::Text; }

std::unique_ptr<ReportWriter> makeReportWriter(OutputFormat format, std::ostream &out, UnitSystem units,
                                               std::string_view decimalSeparator)
{
    switch (format) {
    case OutputFormat::Csv:
        return makeCsvWriter(out);
    case OutputFormat::Json:
        return makeJsonWriter(out);
    case OutputFormat::Text:
        break;
    }
    return makeTextWriter(out, units, decimalSeparator);
}

} // namespace kelvane::calc
