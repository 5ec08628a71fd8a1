#pragma once

// frm4, the Report screen: the heat gains and the cooling load of the open
// project as two tables (ReportTables), the customer and project
// information saved with the project, the foldable panel under the tables
// (ReportDetails, its height ruled by ReportSplitter), and the print table
// connection dtaTotalsPrint (PrintBinding). Every gains caption leads to
// the input field that governs its row; holding the mouse on a load
// caption makes the gains rows it sums bold.

#include "engine/loadsummary.h"
#include "report/document/reportdocument.h"
#include "report/printbinding.h"
#include "report/reportdetails.h"
#include "report/reporttables.h"
#include "shared/widgets/screen.h"

#include <memory>

namespace kelvane {

struct AppContext;
class DriversSection;
class InfoBox;
class ReportSplitter;

class ReportScreen : public Screen {
    Q_OBJECT
public:
    static constexpr int kInfoMaxLength = ReportTables::kInfoMaxLength;
    static constexpr int kHelpContext = 144;

    ReportScreen(AppContext &context, ScreenNavigator &navigator, QWidget *parent = nullptr);
    // Unloading writes the screen's texts into the print table's record.
    ~ReportScreen() override;

    // Connects dtaTotalsPrint to "kelvprint.mdb" in the data folder (the
    // program folder, or the user's copy of an installed program); a failure is
    // shown as a warning and only printing is affected. The cells then
    // show what the print table's record holds.
    void load() override;
    // The information boxes from the record (trailing blanks removed) and
    // the column headings by unit system. Cannot fail.
    Status refill() override;
    int helpContext() const override { return kHelpContext; }
    // Becoming the active window recalculates.
    void activated() override { recalculate(); }
    // The panel: "open 240" or "folded 240", with the height it has open.
    QString arrangement() const override;
    void restoreArrangement(const QString &arrangement) override;

    // Recalculate: computes the open project and shows its figures.
    void recalculate();

    // The texts of every bound cell and of both information boxes, by
    // print table field: exactly what the print table receives.
    ReportFields boundTexts() const { return m_print->boundTexts(); }

    // Update of the print table: writes boundTexts() into its record.
    Status updatePrintTable() { return m_print->update(); }
    PrintTable &printTable() { return m_print->table(); }

    AppContext &context() const { return m_context; }

    // The panel under the tables: chart, working of a chosen row, size.
    ReportDetails &details() const { return *m_details; }
    // Its section of what drives the load.
    DriversSection &drivers() const { return *m_drivers; }

    // The tables whole, with the panel as it stands below them.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void setInfoText(InfoBox *box, const QString &text);
    void infoEdited(InfoBox *box);
    void navigateFrom(const QString &caption);
    void fitDetailsToRoom();

    AppContext &m_context;
    ScreenNavigator &m_navigator;
    ReportTables *m_tables = nullptr;
    std::unique_ptr<PrintBinding> m_print;  // the tables' cells, once built
    ReportDetails *m_details = nullptr;
    ReportSplitter *m_splitter = nullptr;
    DriversSection *m_drivers = nullptr;
};

} // namespace kelvane
