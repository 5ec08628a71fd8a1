#include "report/detailssection.h"

#include <QApplication>

namespace kelvane {

DetailsSection::DetailsSection(const QString &name, const QString &title) : QGroupBox(title)
{
    setObjectName(name);
}

const ReportCalculation &DetailsSection::calculation() const
{
    static const ReportCalculation none;
    return m_calculation ? *m_calculation : none;
}

QFont DetailsSection::regularFont()
{
    QFont regular = QApplication::font();
    regular.setBold(false);
    return regular;
}

QString DetailsSection::joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

} // namespace kelvane
