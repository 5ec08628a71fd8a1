#pragma once

// The printed job: a summary — the job's title, customer and date, the
// room table with the block total row, the block's lines (diversity,
// block load, size) and the statement that the block total is a sum of
// room peaks — on numbered pages of its own, followed by each counted
// room's report page and, when chosen, its calculation sheet, exactly as
// the room prints alone. The table's columns are the engine's
// (engine/job.h); this file knows none of them by name.

#include "engine/job.h"
#include "engine/loaddrivers.h"
#include "model/session.h"
#include "report/document/reportdocument.h"

#include <QString>

#include <span>
#include <string>
#include <vector>

namespace kelvane {

struct JobSummary {
    QString title;
    QString customer;
    QString notes;
    QString jobFile;  // as shown: the full path, or empty for a job never saved
    QString date;     // in the user's long format
    JobTableRow header;
    std::vector<JobTableRow> rows;
    JobTableRow blockRow;
    std::vector<std::string> blockLines;
};

// The summary as HTML for LeadingText.
QString jobSummaryHtml(const JobSummary &summary);

// The file name a room's first page and sheet show: its full path, or
// "Untitled" as the program names a project without a file.
QString shownProjectFile(const std::string &currentFileName);

// A room's first page: the template filled with its print-table texts
// (the Report screen's), today's date and its file as shown.
QString roomFirstPage(const QString &templateHtml, std::span<const TotalsField> fields, const QString &shownFile);

// A room's report as it prints alone, from its refilled session: the
// template filled with the texts the Report screen shows (figures with
// `decimalSeparator`), today's date and the file; with `withSheet` its
// calculation sheet (with `products`, the page of what drives the load).
ReportContent roomReport(const QString &templateHtml, const Session &session, const QString &decimalSeparator,
                         RoomType roomType, double supplyTemperature, bool withSheet,
                         const ProductCandidates *products = nullptr);

} // namespace kelvane
