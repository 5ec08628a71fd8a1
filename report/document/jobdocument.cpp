#include "report/document/jobdocument.h"

#include "report/document/calculationsheet.h"
#include "report/document/infotext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelvane {

namespace {

QString html(const std::string &text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString html(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return escaped;
}

// The look of the calculation sheet.
constexpr auto kStyle = R"(<style>
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 8pt; color: #1b1b1b; }
.title { font-size: 16pt; font-weight: bold; color: #1f3a5f; }
.subtitle { font-size: 9pt; color: #4d5b6b; }
.section { font-size: 11pt; font-weight: bold; color: #1f3a5f; margin-top: 12px; margin-bottom: 4px; }
.item { margin-top: 0px; margin-bottom: 2px; }
.note { margin-top: 6px; margin-bottom: 2px; font-style: italic; }
th { background-color: #e8edf3; color: #1f3a5f; }
td.room, th.room { font-size: 7pt; }
.block td { font-weight: bold; border-top: 1px solid #1f3a5f; }
</style>)";

// A figure is set flush right so that a column of them reads by its
// decimal places; words stay flush left. The engine's cells carry no
// column type, and the columns may grow, so the cell's text decides.
bool isFigure(const std::string &cell)
{
    static const QRegularExpression figure(QStringLiteral(R"(^[-−+]?\d[\d.,]*( ?%)?$)"));
    return figure.match(QString::fromStdString(cell)).hasMatch();
}

template <typename Row>
QString tableRow(const Row &row, const char *cellTag, const char *rowClass = nullptr)
{
    QString h = rowClass ? QStringLiteral("<tr class=\"%1\">").arg(QLatin1String(rowClass)) : QStringLiteral("<tr>");
    const bool heading = std::string_view(cellTag) == "th";
    const std::size_t last = row.cells.size() - 1;  // the notes
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        const std::string &cell = row.cells[c];
        const bool right = !heading && isFigure(cell);
        // Twelve columns share the page: the smaller type, and a heading's
        // unit on a line of its own, leave the words of each cell whole.
        QString text = html(cell);
        if (const qsizetype unit = text.lastIndexOf(QStringLiteral(" (")); heading && unit > 0)
            text.replace(unit, 1, QStringLiteral("<br/>"));
        // The room's name and the notes get the room their words need, the
        // total column the "not counted" of a room left out, on one line,
        // and the nominal unit its "18,000 BTU/h".
        const std::size_t total = static_cast<std::size_t>(JobColumn::TotalLoad);
        if (!heading && c == total)
            text.replace(u' ', QChar(0x00A0));
        const std::size_t nominal = static_cast<std::size_t>(JobColumn::NominalUnit);
        // A size and its unit stay together ("above" may stand alone).
        if (const qsizetype space = text.lastIndexOf(u' '); !heading && c == nominal && space > 0)
            text[space] = QChar(0x00A0);
        const int percent = c == 0 ? 11 : c == last ? 7 : c == total ? 9 : c == nominal ? 12 : 0;
        const QString width = percent > 0 ? QStringLiteral(" width=\"%1%\"").arg(percent) : QString();
        h += QStringLiteral("<%1 class=\"room\"%4 align=\"%2\">%3</%1>")
                 .arg(QLatin1String(cellTag), right ? QStringLiteral("right") : QStringLiteral("left"), text, width);
    }
    return h + QStringLiteral("</tr>");
}

} // namespace

QString jobSummaryHtml(const JobSummary &s)
{
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\">") + QLatin1String(kStyle)
                + QStringLiteral("</head><body>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td valign=\"bottom\"><span class=\"title\">Job Summary</span><br/>"
                        "<span class=\"subtitle\">%1</span></td>"
                        "<td valign=\"bottom\" align=\"right\"><span class=\"subtitle\">%2</span></td></tr></table><hr/>")
             .arg(s.title.isEmpty() ? QStringLiteral("Untitled job") : html(s.title), html(s.date));
    if (!s.customer.isEmpty())
        h += QStringLiteral("<p class=\"item\"><b>Customer:</b> ") + html(s.customer) + QStringLiteral("</p>");
    if (!s.jobFile.isEmpty())
        h += QStringLiteral("<p class=\"item\"><b>Job file:</b> ") + html(s.jobFile) + QStringLiteral("</p>");
    if (!s.notes.isEmpty())
        h += QStringLiteral("<p class=\"item\"><b>Notes:</b> ") + html(s.notes) + QStringLiteral("</p>");

    h += QStringLiteral("<p class=\"section\">Rooms</p>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"0\">");
    // The heading row repeats at the top of every page the table runs over.
    h += QStringLiteral("<thead>") + tableRow(s.header, "th") + QStringLiteral("</thead>");
    for (const JobTableRow &row : s.rows)
        h += tableRow(row, "td");
    h += tableRow(s.blockRow, "td", "block");
    h += QStringLiteral("</table>");

    h += QStringLiteral("<p class=\"section\">Block</p>");
    bool stated = false;
    for (const std::string &line : s.blockLines) {
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");
        stated = stated || line.find(kBlockHonesty) != std::string::npos;
    }
    // Wherever a block total is shown, so is what it is.
    if (!stated)
        h += QStringLiteral("<p class=\"note\">The block total is the ") + html(std::string(kBlockHonesty))
             + QStringLiteral(".</p>");
    h += QStringLiteral("<p class=\"note\">Each room counted follows with its report page as it prints alone.</p>");
    return h + QStringLiteral("</body></html>");
}

QString shownProjectFile(const std::string &currentFileName)
{
    const QString file = QString::fromStdString(currentFileName);
    return QDir::toNativeSeparators(currentFileName == kUntitled ? file : QFileInfo(file).absoluteFilePath());
}

QString roomFirstPage(const QString &templateHtml, std::span<const TotalsField> fields, const QString &shownFile)
{
    ReportFields filled;
    for (const TotalsField &field : fields)
        filled.insert(QString::fromUtf8(field.name.data(), static_cast<qsizetype>(field.name.size())),
                      QString::fromStdString(field.text));
    insertProgramPlaceholders(filled, shownFile);
    return fillReportTemplate(templateHtml, filled);
}

ReportContent roomReport(const QString &templateHtml, const Session &session, const QString &decimalSeparator,
                         RoomType roomType, double supplyTemperature, bool withSheet,
                         const ProductCandidates *products)
{
    const ProjectRecord &r = session.record;
    LoadDetails details;
    const LoadSummary summary = Recalculate(r, session.caches, session.units, decimalSeparator.toStdString(), &details);
    const QString file = shownProjectFile(session.currentFileName);
    const auto fields = totalsFields(summary, session.units, infoBoxText(r.CustomerInfo), infoBoxText(r.ProjectInfo));
    ReportContent content{roomFirstPage(templateHtml, fields, file), {}};
    if (withSheet) {
        std::optional<DriversAnalysis> drivers;
        if (products)
            drivers = analyseDrivers(r, session.caches, session.units, *products);
        content.sheet = calculationSheet(details, summary, session.units, decimalSeparator, roomType, file,
                                         supplyTemperature, drivers ? &*drivers : nullptr);
    }
    return content;
}

} // namespace kelvane
