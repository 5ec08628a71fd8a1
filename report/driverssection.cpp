#include "report/driverssection.h"

#include "shared/appcontext.h"
#include "shared/text/text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvane {
namespace {

class TornadoView : public QWidget {
public:
    explicit TornadoView(const TornadoChart &chart) : m_chart(chart)
    {
        setObjectName(QStringLiteral("picDriversChart"));
        setAccessibleName(QStringLiteral("Chart of the inputs the total load hangs on most"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36, fontMetrics().height() * 12};
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24, fontMetrics().height() * 6};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(palette().windowText().color());
        paintTornadoChart(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_chart);
    }

private:
    const TornadoChart &m_chart;
};

enum MeasureColumn { kMeasureName, kMeasureSaving, kMeasurePercent, kMeasureSensible };

} // namespace

DriversSection::DriversSection(AppContext &context, QWidget *parent)
    : DetailsSection(QStringLiteral("fraDrivers"), QStringLiteral("What drives the load")), m_context(context)
{
    setParent(parent);
    const QFont regular = regularFont();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            analyseNow();
        else
            m_stale = true;
    });

    auto *view = new TornadoView(m_chart);
    view->setFont(regular);
    m_chartView = view;

    m_measures = new QTreeWidget;
    m_measures->setObjectName(QStringLiteral("lstMeasures"));
    m_measures->setAccessibleName(QStringLiteral("Measures and what each would save"));
    m_measures->setFont(regular);
    m_measures->setRootIsDecorated(false);
    m_measures->setUniformRowHeights(true);
    m_measures->setColumnCount(4);
    m_measures->setHeaderLabels(
        {QStringLiteral("Measure"), QStringLiteral("Saving"), QStringLiteral("%"), QStringLiteral("Sensible")});
    m_measures->header()->setStretchLastSection(false);
    m_measures->header()->setSectionResizeMode(kMeasureName, QHeaderView::Stretch);
    m_measures->header()->setSectionResizeMode(kMeasureSaving, QHeaderView::ResizeToContents);
    m_measures->header()->setSectionResizeMode(kMeasurePercent, QHeaderView::ResizeToContents);
    m_measures->header()->setSectionResizeMode(kMeasureSensible, QHeaderView::ResizeToContents);
    connect(m_measures, &QTreeWidget::itemSelectionChanged, this, &DriversSection::selectionChanged);
    connect(m_measures, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { (void)applyMeasure(m_measures->indexOfTopLevelItem(item)); });

    m_apply = new QPushButton(QStringLiteral("&Apply"));
    m_apply->setObjectName(QStringLiteral("cmdApplyMeasure"));
    m_apply->setAccessibleName(QStringLiteral("Apply the chosen measure to the project"));
    m_apply->setFont(regular);
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        const auto selected = m_measures->selectedItems();
        if (!selected.isEmpty())
            (void)applyMeasure(m_measures->indexOfTopLevelItem(selected.first()));
    });
    m_undoButton = new QPushButton(QStringLiteral("&Undo"));
    m_undoButton->setObjectName(QStringLiteral("cmdUndoMeasure"));
    m_undoButton->setAccessibleName(QStringLiteral("Set back the controls of the measure last applied"));
    m_undoButton->setFont(regular);
    m_undoButton->setEnabled(false);
    connect(m_undoButton, &QPushButton::clicked, this, [this] { (void)undoMeasure(); });
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblMeasureStatus"));
    m_status->setFont(regular);
    m_status->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_apply);
    buttons->addWidget(m_undoButton);
    buttons->addWidget(m_status, 1);

    // What the changes are measured from: the project as it now stands,
    // as the live total shows it (the tables follow on the next calculation).
    m_base = new QLabel;
    m_base->setObjectName(QStringLiteral("lblDriversBase"));
    m_base->setFont(regular);

    // The chart over the measures: both need the width for their words.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_base);
    layout->addWidget(m_chartView, 3);
    layout->addWidget(m_measures, 2);
    layout->addLayout(buttons);
}

void DriversSection::setControlSetters(ControlSetters setters)
{
    m_setters = std::move(setters);
    selectionChanged();
}

void DriversSection::scheduleUpdate()
{
    m_stale = true;
    m_timer->start();
}

void DriversSection::showEvent(QShowEvent *event)
{
    DetailsSection::showEvent(event);
    if (m_stale)
        scheduleUpdate();
}

void DriversSection::analyseNow()
{
    m_stale = false;
    const Session &session = m_context.session;
    m_units = session.units;
    m_separator = userNumberLocale().decimalSeparator;
    const ProductCandidates products = m_context.products ? m_context.products() : ProductCandidates{};
    m_analysis = analyseDrivers(session.record, session.caches, m_units, products);
    m_chart = tornadoChart(m_analysis, m_units, m_separator);
    m_base->setText(QStringLiteral("Each input stepped on its own, against the total load of %1 %2:")
                        .arg(QString::fromStdString(
                                 formatFixed(toShown(m_analysis.total, Quantity::ReportHeat, m_units), 1, m_separator)),
                             qtext(heatUnit(m_units))));
    m_chartView->setAccessibleDescription(tornadoDescription(m_chart));
    m_chartView->setToolTip(tornadoDescription(m_chart));
    m_chartView->update();
    showMeasures();
}

void DriversSection::showMeasures()
{
    const int row = m_measures->currentIndex().row();
    m_measures->clear();
    const QString unit = qtext(heatUnit(m_units));
    m_measures->headerItem()->setText(kMeasureSaving, QStringLiteral("Saving (%1)").arg(unit));
    m_measures->headerItem()->setText(kMeasureSensible, QStringLiteral("Sensible (%1)").arg(unit));
    for (const Measure &m : m_analysis.measures) {
        auto *item = new QTreeWidgetItem(m_measures);
        item->setText(kMeasureName, QString::fromStdString(m.label));
        item->setText(kMeasureSaving,
                      QString::fromStdString(formatFixed(toShown(m.saving, Quantity::ReportHeat, m_units), 1, m_separator)));
        item->setText(kMeasurePercent, QString::fromStdString(formatFixed(m.savingPercent, 1, m_separator)));
        item->setText(kMeasureSensible, QString::fromStdString(formatFixed(
                                            toShown(m.sensibleSaving, Quantity::ReportHeat, m_units), 1, m_separator)));
        for (int column : {kMeasureSaving, kMeasurePercent, kMeasureSensible})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(kMeasureName, QStringLiteral("%1\nLoad after: %2 %3")
                                           .arg(QString::fromStdString(m.label),
                                                QString::fromStdString(formatFixed(
                                                    toShown(m.total, Quantity::ReportHeat, m_units), 1, m_separator)),
                                                unit));
    }
    if (m_analysis.measures.empty()) {
        auto *item = new QTreeWidgetItem(m_measures);
        item->setText(kMeasureName, QStringLiteral("No measure considered would lower the load."));
        item->setFlags(Qt::NoItemFlags);
    } else if (row >= 0 && row < m_measures->topLevelItemCount()) {
        m_measures->setCurrentItem(m_measures->topLevelItem(row));
    }
    selectionChanged();
}

void DriversSection::selectionChanged()
{
    const bool chosen = !m_analysis.measures.empty() && !m_measures->selectedItems().isEmpty();
    m_apply->setEnabled(chosen && m_setters.text && m_setters.position);
    m_undoButton->setEnabled(m_undo.has_value() && m_setters.text && m_setters.position);
}

QWidget *DriversSection::control(const QString &name) const
{
    if (m_lookup)
        return m_lookup(name);
    return window()->findChild<QWidget *>(name);
}

Status DriversSection::setControls(const std::vector<ControlSetting> &settings, std::vector<ControlSetting> *previous)
{
    if (!m_setters.text || !m_setters.position)
        return Error{0, "The input screens are not there to take the change."};
    // Every control first, so that a missing one changes nothing.
    std::vector<QWidget *> controls;
    for (const ControlSetting &s : settings) {
        QWidget *c = control(QString::fromStdString(s.control));
        const bool fits = s.kind == ControlSetting::Kind::Text ? qobject_cast<QLineEdit *>(c) != nullptr
                                                               : qobject_cast<QComboBox *>(c) != nullptr;
        if (!fits)
            return Error{0, "The control " + s.control + " is not there to take the change."};
        controls.push_back(c);
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const ControlSetting &s = settings[i];
        if (s.kind == ControlSetting::Kind::Text) {
            auto *box = static_cast<QLineEdit *>(controls[i]);
            if (previous)
                previous->push_back({s.kind, s.control, 0, box->text().toStdString()});
            m_setters.text(box, QString::fromStdString(s.text));
            continue;
        }
        auto *list = static_cast<QComboBox *>(controls[i]);
        if (previous)
            previous->push_back({ControlSetting::Kind::Position, s.control, list->currentIndex(), {}});
        const int position = s.kind == ControlSetting::Kind::Product
                                 ? list->findText(QString::fromStdString(s.text), Qt::MatchExactly)
                                 : s.value;
        if (Status set = m_setters.position(list, position); !set)
            return set;
    }
    return success();
}

Status DriversSection::applyMeasure(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_analysis.measures.size())
        return Error{0, "There is no such measure."};
    const Measure measure = m_analysis.measures[static_cast<std::size_t>(row)];
    std::vector<ControlSetting> previous;
    const Status set = setControls(measure.settings, &previous);
    if (set) {
        m_undo = Undo{QString::fromStdString(measure.label), std::move(previous)};
        m_status->setText(QStringLiteral("Applied: %1").arg(QString::fromStdString(measure.label)));
    } else {
        m_status->setText(QString::fromStdString(set.error().text));
    }
    analyseNow();
    Q_EMIT recordChanged();
    return set;
}

Status DriversSection::undoMeasure()
{
    if (!m_undo)
        return Error{0, "No measure has been applied."};
    const Undo undo = std::move(*m_undo);
    m_undo.reset();
    const Status set = setControls(undo.settings, nullptr);
    m_status->setText(set ? QStringLiteral("Undone: %1").arg(undo.label) : QString::fromStdString(set.error().text));
    analyseNow();
    Q_EMIT recordChanged();
    return set;
}

} // namespace kelvane
