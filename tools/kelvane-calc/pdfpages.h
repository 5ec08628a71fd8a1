#pragma once

// The printed report of each room, from the program's report template,
// collected page by page and written as one PDF.

#include "model/result.h"
#include "engine/sizing.h"
#include "model/session.h"
#include "report/document/jobdocument.h"
#include "report/document/reportdocument.h"
#include "shared/jobfile/jobfile.h"
#include "tools/kelvane-calc/roomreport.h"

#include <QString>
#include <QStringList>

namespace kelvane::calc {

class PdfPages {
public:
    // Reads `templateFile`; a missing template fails every later write.
    // With `sheet`, each room's page is followed by its calculation sheet.
    explicit PdfPages(const QString &templateFile, bool sheet = false, RoomType roomType = RoomType::Unspecified);

    // The room's page: its texts (figures in the user's locale, as the
    // program prints them) with the date and the project's file name.
    void add(const Session &session, const RoomTexts &texts);
    // The same with the room's own band for its calculation sheet.
    void add(const Session &session, const RoomTexts &texts, RoomType roomType);

    // A job's summary ahead of the rooms: `rows` one per room of the job,
    // counted or not, figures in the user's locale like the rooms' pages.
    void addJobRow(const JobTableRow &row) { m_summary.rows.push_back(row); }
    void setJobSummary(const Job &job, const QString &jobFile, const BlockFigures &block, UnitSystem units,
                       std::string_view decimalSeparator);

    // One page per room added, in order, after the job's summary if any.
    Status write(const QString &path) const;

private:
    Result<QString> m_template;
    bool m_sheet;
    RoomType m_roomType;
    QList<ReportContent> m_pages;
    JobSummary m_summary;
    bool m_job = false;
};

} // namespace kelvane::calc
