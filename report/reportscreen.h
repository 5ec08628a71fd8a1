#pragma once

// frm4, the Report screen: the heat gains and the cooling load of the open
// project as two tables, the customer and project information saved with
// the project, and the print table connection dtaTotalsPrint. Every gains
// caption leads to the input field that governs its row; holding the
// mouse on a load caption makes the gains rows it sums bold.

#include "engine/loadsummary.h"
#include "report/document/reportdocument.h"
#include "report/printtable.h"
#include "report/reportdetails.h"
#include "shared/widgets/screen.h"

#include <QHash>

class QLabel;
class QSplitter;

namespace kelvane {

struct AppContext;
class CaptionLabel;
class DriversSection;
class InfoBox;

class ReportScreen : public Screen {
    Q_OBJECT
public:
    static constexpr int kInfoMaxLength = 255;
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

    // Recalculate: computes the open project and shows its figures.
    void recalculate();

    // The texts of every bound cell and of both information boxes, by
    // print table field: exactly what the print table receives.
    ReportFields boundTexts() const;

    // Update of the print table: writes boundTexts() into its record.
    Status updatePrintTable();
    PrintTable &printTable() { return m_printTable; }

    AppContext &context() const { return m_context; }

    // The panel under the tables: chart, working of a chosen row, size.
    ReportDetails &details() const { return *m_details; }
    // Its section of what drives the load.
    DriversSection &drivers() const { return *m_drivers; }

    // The tables whole, with the panel as it stands below them.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QLabel *addCell(const QString &name, const QString &text, bool bold);
    QLabel *addFigureCell(const QString &name, bool bold);
    CaptionLabel *addCaption(const QString &name, const QString &text, bool bold);
    InfoBox *addInfoBox(const QString &name);
    void showTexts(const LoadSummary &summary);
    void setInfoText(InfoBox *box, const QString &text);
    void infoEdited(InfoBox *box);
    void navigateFrom(const QString &caption);
    void setHighlighted(const QString &loadCaption, bool on);
    void markChosenRow(ReportDetails::Row row);
    void placeDetails(bool open);
    void fitDetailsToRoom();
    void describeCells();

    AppContext &m_context;
    ScreenNavigator &m_navigator;
    PrintTable m_printTable;
    QHash<QString, QLabel *> m_cellByField;      // bound figure, share and header cells
    QHash<QString, CaptionLabel *> m_captions;   // every row caption by control name
    InfoBox *m_customerInfo = nullptr;
    InfoBox *m_projectInfo = nullptr;
    QLabel *m_incomplete = nullptr;  // shown when some input could not be used
    QLabel *m_gainHeader = nullptr;
    QLabel *m_loadHeader = nullptr;

    QSplitter *m_splitter = nullptr;
    QWidget *m_tables = nullptr;           // what the scroll area holds
    ReportDetails *m_details = nullptr;
    DriversSection *m_drivers = nullptr;
    QHash<QLabel *, ReportDetails::Row> m_rowOfCell;  // figure and share cells
    QList<QLabel *> m_chosenCells;
    bool m_detailsFollowRoom = true;  // until the user folds or unfolds the panel himself
    int m_detailsHeight = 0;       // the panel's height when last open
};

} // namespace kelvane
