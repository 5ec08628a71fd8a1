#pragma once

// The Job window's print commands: Print..., Print Preview... and Export
// as PDF... of the job's document — its summary on numbered pages, then
// each counted room's report page and, when "Calculation sheets" is
// ticked, its sheet, as the room prints alone (report/document/
// jobdocument.h). The window only shows the job; this builds what is
// printed from the rows it computed.

#include "model/result.h"
#include "report/document/reportdocument.h"

#include <QObject>
#include <QPageSize>

#include <functional>
#include <memory>

class QCheckBox;
class QPrinter;

namespace kelvane {

struct AppContext;
class JobWindow;

class JobPrinting : public QObject {
    Q_OBJECT

public:
    // Shows a preview: calls `paint` for every repaint. The program opens
    // a QPrintPreviewDialog; tests render instead.
    using Preview = std::function<void(QPrinter &printer, const std::function<void(QPrinter &)> &paint)>;

    // Adds the commands to `window`, with Ctrl+P and Ctrl+E.
    JobPrinting(JobWindow &window, AppContext &context);
    ~JobPrinting() override;

    // The job's document as the window shows the job now.
    struct Content {
        QString summaryHtml;
        QList<ReportContent> rooms;
    };
    Result<Content> content() const;

    void print();
    void preview();
    void exportPdf();

    void setPreview(Preview preview) { m_preview = std::move(preview); }
    void setCalculationSheets(bool on);
    bool calculationSheets() const;
    QPrinter &printer();
    QPageSize paper() const;

private:
    QString jobFileName() const;

    JobWindow &m_window;
    AppContext &m_context;
    QCheckBox *m_sheets = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    Preview m_preview;
};

} // namespace kelvane
