#pragma once

// The printed report of each room, from the program's report template,
// collected page by page and written as one PDF.

#include "model/result.h"
#include "engine/sizing.h"
#include "model/session.h"
#include "report/document/reportdocument.h"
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

    // One page per room added, in order.
    Status write(const QString &path) const;

private:
    Result<QString> m_template;
    bool m_sheet;
    RoomType m_roomType;
    QList<ReportContent> m_pages;
};

} // namespace kelvane::calc
