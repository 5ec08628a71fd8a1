#include "report/printbinding.h"

#include "report/document/reportrows.h"
#include "report/infobox.h"
#include "report/reporttables.h"

#include <QLabel>

namespace kelvane {

PrintBinding::PrintBinding(const ReportTables &tables) : m_tables(tables) {}

Status PrintBinding::connect(const QString &file)
{
    if (Status connected = m_table.connect(file); !connected.ok())
        return connected;
    if (auto stored = m_table.read(); stored.ok()) {
        const QHash<QString, QLabel *> &cells = m_tables.cells();
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            it.value()->setText(stored.value().value(it.key()));
    }
    return success();
}

ReportFields PrintBinding::boundTexts() const
{
    ReportFields texts;
    const QHash<QString, QLabel *> &cells = m_tables.cells();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    texts.insert(QString::fromLatin1(kCustomerInfoField), m_tables.customerInfo()->toPlainText());
    texts.insert(QString::fromLatin1(kProjectInfoField), m_tables.projectInfo()->toPlainText());
    return texts;
}

Status PrintBinding::update()
{
    return m_table.update(boundTexts());
}

} // namespace kelvane
