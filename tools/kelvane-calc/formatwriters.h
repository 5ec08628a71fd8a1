#pragma once

// The writer of each output format; makeReportWriter() picks one.

#include "tools/kelvane-calc/reportwriter.h"

namespace kelvane::calc {

std::unique_ptr<ReportWriter> makeTextWriter(std::ostream &out, UnitSystem units, std::string_view decimalSeparator,
                                             const WriterOptions &options = {});
std::unique_ptr<ReportWriter> makeCsvWriter(std::ostream &out, UnitSystem units, const WriterOptions &options = {});
std::unique_ptr<ReportWriter> makeJsonWriter(std::ostream &out, const WriterOptions &options = {});

} // namespace kelvane::calc
