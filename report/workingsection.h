#pragma once

// The panel's "How the figure was worked out": a chooser of the tables'
// rows and the working of the chosen one, as the engine writes it.

#include "report/detailssection.h"

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace kelvane {

class WorkingSection : public DetailsSection {
    Q_OBJECT
public:
    WorkingSection();

    // Shows the working of `row`; the chooser follows.
    void chooseRow(TableRow row);
    std::optional<TableRow> chosenRow() const;
    void focusRowChooser();

    QString workingText() const;
    QString workingTitle() const;

Q_SIGNALS:
    void rowChosen(kelvane::TableRow row);

protected:
    void calculationChanged() override;

private:
    void rowChooserChanged(int index);

    QComboBox *m_rowChooser = nullptr;
    QLabel *m_workingTitle = nullptr;
    QPlainTextEdit *m_working = nullptr;
};

} // namespace kelvane
