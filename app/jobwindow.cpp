#include "app/jobwindow.h"

#include "app/projectdocument.h"
#include "shared/text/text.h"
#include "shared/userprompts.h"
#include "units/typedtext.h"
#include "units/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

namespace kelvane {
namespace {

// Without a database every name a room stores counts as missing.
const EmptyCatalog kNoCatalog;

constexpr int kCountColumn = static_cast<int>(JobColumn::Count);
constexpr int kNameColumn = static_cast<int>(JobColumn::Room);
constexpr int kSupplyColumn = static_cast<int>(JobColumn::SupplyAir);

bool isTextColumn(int column)
{
    return column == kNameColumn || column == static_cast<int>(JobColumn::Notes) ||
           column == static_cast<int>(JobColumn::NominalUnit);
}

QString samePath(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

QPushButton *JobWindow::commandButton(const QString &name, const QString &text, const QString &accessible,
                                     QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    b->setAutoDefault(false);
    return b;
}

JobWindow::JobWindow(UserPrompts &prompts, const ReferenceCatalog *catalog, UnitSystem units, Hooks hooks,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_prompts(prompts), m_catalog(catalog ? catalog : &kNoCatalog), m_units(units),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmJob"));
    // Its accessible name is its title: the job's file and whether it changed.
    buildControls();
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        m_changedPaths << path;
        m_changeTimer.start();
    });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        m_changedPaths << path;
        m_changeTimer.start();
    });
    // A save writes a temporary file and renames it: one recomputation
    // after the burst of notices.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(100);
    connect(&m_changeTimer, &QTimer::timeout, this, &JobWindow::roomFilesChanged);
    showAll();
}

JobWindow::~JobWindow()
{
    // A cell still being edited commits when the window goes; the rooms
    // are gone by then.
    disconnect(m_table, nullptr, this, nullptr);
}

void JobWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *form = new QFormLayout;
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtJobTitle"));
    m_title->setAccessibleName(QStringLiteral("Job title"));
    m_customer = new QLineEdit(this);
    m_customer->setObjectName(QStringLiteral("txtJobCustomer"));
    m_customer->setAccessibleName(QStringLiteral("Customer"));
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("txtJobNotes"));
    m_notes->setAccessibleName(QStringLiteral("Job notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setMaximumHeight(m_notes->fontMetrics().lineSpacing() * 4);
    m_diversity = new QSpinBox(this);
    m_diversity->setObjectName(QStringLiteral("spnDiversity"));
    m_diversity->setAccessibleName(QStringLiteral("Diversity factor"));
    m_diversity->setRange(kMinDiversityPercent, kMaxDiversityPercent);
    m_diversity->setSuffix(QStringLiteral(" %"));
    m_diversity->setToolTip(QStringLiteral("The share of the sum of room peaks the plant must cover at once"));
    form->addRow(QStringLiteral("&Title:"), m_title);
    form->addRow(QStringLiteral("&Customer:"), m_customer);
    form->addRow(QStringLiteral("&Notes:"), m_notes);
    form->addRow(QStringLiteral("&Diversity factor:"), m_diversity);
    layout->addLayout(form);

    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_job.title = text;
        setChanged(true);
    });
    connect(m_customer, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_job.customer = text;
        setChanged(true);
    });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing || m_notes->toPlainText() == m_job.notes)
            return;
        m_job.notes = m_notes->toPlainText();
        setChanged(true);
    });
    connect(m_diversity, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_showing)
            setDiversity(value);
    });

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tblRooms"));
    m_table->setAccessibleName(QStringLiteral("Rooms"));
    m_table->setColumnCount(kJobColumnCount);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click opens the room; F2 or typing renames it, changes its
    // count or its supply air temperature.
    m_table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The arrow keys move between cells; Tab leaves the table, which would
    // otherwise keep it going round its cells for ever.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->installEventFilter(this);
    connect(m_table, &QTableWidget::cellChanged, this, &JobWindow::roomEdited);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRoom(row); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &JobWindow::selectionChanged);
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    auto *add = commandButton(QStringLiteral("cmdAddRooms"), QStringLiteral("&Add Rooms..."), QStringLiteral("Add rooms"), this);
    auto *current = commandButton(QStringLiteral("cmdAddCurrent"), QStringLiteral("Add Curr&ent Project"),
                           QStringLiteral("Add the current project"), this);
    auto *remove = commandButton(QStringLiteral("cmdRemoveRoom"), QStringLiteral("&Remove"), QStringLiteral("Remove room"), this);
    auto *up = commandButton(QStringLiteral("cmdMoveUp"), QStringLiteral("Move &Up"), QStringLiteral("Move room up"), this);
    auto *down = commandButton(QStringLiteral("cmdMoveDown"), QStringLiteral("Move Do&wn"), QStringLiteral("Move room down"), this);
    auto *open = commandButton(QStringLiteral("cmdOpenRoom"), QStringLiteral("&Open Room"), QStringLiteral("Open room"), this);
    m_roomType = new QComboBox(this);
    m_roomType->setObjectName(QStringLiteral("cboRoomType"));
    m_roomType->setAccessibleName(QStringLiteral("Room type"));
    m_roomType->setToolTip(QStringLiteral("The band of typical load per floor area the room's notes compare with"));
    for (const RoomTypeBand &band : roomTypeBands())
        m_roomType->addItem(band.type == RoomType::Unspecified ? QStringLiteral("any room") : qtext(band.caption),
                            static_cast<int>(band.type));
    auto *typeLabel = new QLabel(QStringLiteral("Room t&ype:"), this);
    typeLabel->setBuddy(m_roomType);
    for (QWidget *w : std::initializer_list<QWidget *>{add, current, remove, up, down, open})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(typeLabel);
    buttons->addWidget(m_roomType);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &JobWindow::addRoomsDialog);
    connect(current, &QPushButton::clicked, this, &JobWindow::addCurrentProject);
    connect(remove, &QPushButton::clicked, this, &JobWindow::removeSelectedRoom);
    connect(up, &QPushButton::clicked, this, [this] { moveSelectedRoom(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelectedRoom(1); });
    connect(open, &QPushButton::clicked, this, [this] { openRoom(selectedRoom()); });
    m_remove = remove;
    m_moveUp = up;
    m_moveDown = down;
    m_openRoom = open;
    connect(m_roomType, &QComboBox::activated, this, [this](int index) {
        setRoomType(selectedRoom(), static_cast<RoomType>(m_roomType->itemData(index).toInt()));
    });

    m_blockText = new QLabel(this);
    m_blockText->setObjectName(QStringLiteral("lblBlock"));
    m_blockText->setAccessibleName(QStringLiteral("Block total"));
    m_blockText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_blockText->setWordWrap(true);
    layout->addWidget(m_blockText);

    auto *commands = new QHBoxLayout;
    m_commands = commands;
    auto *save = commandButton(QStringLiteral("cmdSaveJob"), QStringLiteral("&Save Job"), QStringLiteral("Save job"), this);
    auto *close = commandButton(QStringLiteral("cmdCloseJob"), QStringLiteral("C&lose"), QStringLiteral("Close job window"), this);
    commands->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{save, close})
        commands->addWidget(w);
    layout->addLayout(commands);
    connect(save, &QPushButton::clicked, this, &JobWindow::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] { this->save(); });
    auto *closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this, [this] { this->close(); });
    auto *helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [this] { m_prompts.showHelp(kJobHelpContext); });
}

void JobWindow::addCommand(QWidget *widget)
{
    // After the stretch and the commands added before, ahead of Save Job,
    // in the tab chain as on the screen.
    m_commands->insertWidget(m_commands->count() - 2, widget);
    if (auto *save = findChild<QWidget *>(QStringLiteral("cmdSaveJob")))
        setTabOrder(save->previousInFocusChain(), widget);
}

// --- the job as a document ---------------------------------------------

bool JobWindow::confirmSaveChanges()
{
    if (!m_changed)
        return true;
    const QString name = m_fileName.isEmpty() ? QStringLiteral("Untitled job") : m_fileName;
    switch (m_prompts.question(QStringLiteral("Save changes to the job \"%1\"?").arg(name))) {
    case UserPrompts::Answer::Yes:
        return save();
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

void JobWindow::newJob()
{
    if (!confirmSaveChanges())
        return;
    clear();
}

void JobWindow::clear()
{
    m_job = Job{};
    m_fileName.clear();
    m_results.clear();
    showAll();
    setChanged(false);
}

void JobWindow::openJobDialog()
{
    if (!confirmSaveChanges())
        return;
    const std::optional<QString> file =
        m_prompts.openFileName(QStringLiteral("Open Job"), QString::fromLatin1(kJobFilter), QString::fromLatin1(kJobFileSuffix));
    if (file)
        openJob(*file);
}

bool JobWindow::openJob(const QString &file)
{
    if (!confirmSaveChanges())
        return false;
    Result<Job> loaded = loadJobFile(file);
    if (!loaded) {
        m_prompts.warning(QString::fromStdString(loaded.error().text));
        return false;
    }
    m_job = std::move(loaded.value());
    m_fileName = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    m_results.clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_job.rooms.size()); ++i) {
        m_results.push_back(std::make_unique<JobRoomResult>());
        evaluate(i);
    }
    showAll();
    setChanged(false);
    if (m_hooks.fileUsed)
        m_hooks.fileUsed(m_fileName);
    return true;
}

bool JobWindow::save()
{
    if (m_fileName.isEmpty())
        return saveAs();
    return saveTo(m_fileName);
}

bool JobWindow::saveAs()
{
    const QString initial = m_fileName.isEmpty() ? QStringLiteral("Untitled.rcj") : m_fileName;
    const std::optional<QString> file = m_prompts.saveFileName(QStringLiteral("Save Job As"), initial,
                                                               QString::fromLatin1(kJobFilter),
                                                               QString::fromLatin1(kJobFileSuffix));
    if (!file)
        return false;
    return saveTo(*file);
}

bool JobWindow::saveTo(const QString &file)
{
    const Status saved = saveJobFile(file, m_job);
    if (!saved) {
        m_prompts.error(QString::fromStdString(saved.error().text));
        return false;
    }
    m_fileName = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    setChanged(false);
    if (m_hooks.fileUsed)
        m_hooks.fileUsed(m_fileName);
    return true;
}

void JobWindow::setChanged(bool changed)
{
    m_changed = changed;
    updateCaption();
}

void JobWindow::updateCaption()
{
    const QString name = m_fileName.isEmpty() ? QStringLiteral("Untitled job") : m_fileName;
    setWindowTitle(QStringLiteral("%1 - Job - %2%3").arg(QLatin1String(kProgramTitle), name,
                                                         m_changed ? QStringLiteral(" *") : QString()));
}

// --- rooms ---------------------------------------------------------------

void JobWindow::addRoomsDialog()
{
    const QStringList files = m_prompts.openFileNames(QStringLiteral("Add Rooms"),
                                                      QStringLiteral("Data Files (*.rcf);;All Files (*)"));
    addRooms(files);
}

void JobWindow::addRooms(const QStringList &files)
{
    if (files.isEmpty())
        return;
    for (const QString &file : files) {
        JobRoom room;
        room.file = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        room.name = defaultRoomName(file);
        m_job.rooms.append(room);
        m_results.push_back(std::make_unique<JobRoomResult>());
        evaluate(m_results.size() - 1);
    }
    showAll();
    selectRoom(static_cast<int>(m_job.rooms.size()) - 1);
    setChanged(true);
}

void JobWindow::addCurrentProject()
{
    if (!m_hooks.currentProject)
        return;
    const QString file = m_hooks.currentProject();
    if (!file.isEmpty())
        addRooms({file});
}

void JobWindow::removeSelectedRoom()
{
    const int row = selectedRoom();
    if (row < 0)
        return;
    m_job.rooms.removeAt(row);
    m_results.erase(m_results.begin() + row);
    showAll();
    selectRoom(std::min(row, static_cast<int>(m_job.rooms.size()) - 1));
    setChanged(true);
}

void JobWindow::moveSelectedRoom(int delta)
{
    const int row = selectedRoom();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= m_job.rooms.size())
        return;
    m_job.rooms.move(row, to);
    std::swap(m_results[static_cast<std::size_t>(row)], m_results[static_cast<std::size_t>(to)]);
    showRow(row);
    showRow(to);
    selectRoom(to);
    setChanged(true);
}

void JobWindow::setRoomName(int row, const QString &name)
{
    if (row < 0 || row >= m_job.rooms.size())
        return;
    const QString trimmed = name.trimmed();
    m_job.rooms[row].name = trimmed.isEmpty() ? defaultRoomName(m_job.rooms[row].file) : trimmed;
    showRow(row);
    setChanged(true);
}

bool JobWindow::setRoomCount(int row, int count)
{
    if (row < 0 || row >= m_job.rooms.size())
        return false;
    if (count < 1 || count > kMaxRoomCount) {
        m_prompts.warning(QStringLiteral("The count of identical rooms is a whole number from 1 to %1.").arg(kMaxRoomCount));
        showRow(row);
        return false;
    }
    m_job.rooms[row].count = count;
    showRow(row);
    showBlock();
    setChanged(true);
    return true;
}

void JobWindow::setRoomType(int row, RoomType type)
{
    if (row < 0 || row >= m_job.rooms.size() || m_job.rooms[row].roomType == type)
        return;
    m_job.rooms[row].roomType = type;
    setChanged(true);
}

bool JobWindow::setRoomSupplyTemperature(int row, std::optional<double> celsius)
{
    if (row < 0 || row >= m_job.rooms.size())
        return false;
    if (celsius && !(*celsius >= kLowestSupplyTemperature && *celsius <= kHighestSupplyTemperature)) {
        const auto shown = [this](double c) {
            return qtext(formatFixed(toShown(c, Quantity::Temperature, m_units), 1, "."));
        };
        m_prompts.warning(QStringLiteral("The supply air temperature is from %1 to %2 %3.")
                              .arg(shown(kLowestSupplyTemperature), shown(kHighestSupplyTemperature),
                                   m_units == UnitSystem::American ? QStringLiteral("°F") : QStringLiteral("°C")));
        showRow(row);
        return false;
    }
    JobRoom &room = m_job.rooms[row];
    if (room.supplyAirTemperature == celsius) {
        showRow(row);  // the cell shows the temperature as the table writes it
        return true;
    }
    room.supplyAirTemperature = celsius;
    evaluate(static_cast<std::size_t>(row));
    showRow(row);
    showBlock();
    setChanged(true);
    return true;
}

void JobWindow::setDiversity(int percent)
{
    percent = std::clamp(percent, kMinDiversityPercent, kMaxDiversityPercent);
    if (m_job.diversityPercent == percent)
        return;
    m_job.diversityPercent = percent;
    showBlock();
    setChanged(true);
}

void JobWindow::openRoom(int row)
{
    if (row < 0 || row >= m_job.rooms.size() || !m_hooks.openRoom)
        return;
    m_hooks.openRoom(m_job.rooms[row].file);
}

int JobWindow::selectedRoom() const
{
    const int row = m_table->currentRow();
    return row >= 0 && row < m_job.rooms.size() && m_table->selectionModel()->hasSelection() ? row : -1;
}

void JobWindow::selectRoom(int row)
{
    if (row < 0 || row >= m_job.rooms.size())
        return;
    m_table->setCurrentCell(row, kNameColumn);
    m_table->selectRow(row);
}

void JobWindow::selectionChanged()
{
    const int row = selectedRoom();
    m_roomType->setEnabled(row >= 0);
    m_remove->setEnabled(row >= 0);
    m_openRoom->setEnabled(row >= 0);
    m_moveUp->setEnabled(row > 0);
    m_moveDown->setEnabled(row >= 0 && row + 1 < m_job.rooms.size());
    if (row >= 0)
        m_roomType->setCurrentIndex(m_roomType->findData(static_cast<int>(m_job.rooms[row].roomType)));
}

void JobWindow::roomEdited(int row, int column)
{
    if (m_showing || row < 0 || row >= m_job.rooms.size())
        return;
    const QString text = m_table->item(row, column)->text();
    if (column == kNameColumn) {
        setRoomName(row, text);
    } else if (column == kCountColumn) {
        bool ok = false;
        const int count = text.trimmed().toInt(&ok);
        setRoomCount(row, ok ? count : 0);
    } else if (column == kSupplyColumn) {
        supplyTemperatureTyped(row, text);
    }
}

// An empty cell gives the room the program's temperature again; a number
// is in the unit system's unit, or carries its own ("55 °F").
void JobWindow::supplyTemperatureTyped(int row, const QString &text)
{
    const std::string typed = text.trimmed().toStdString();
    if (typed.empty()) {
        setRoomSupplyTemperature(row, std::nullopt);
        return;
    }
    const TypedValue value = readTyped(typed, Quantity::Temperature, m_units, NumberLocale{".", ""});
    if (!value.whole || value.refused) {
        m_prompts.warning(QStringLiteral("\"%1\" is not a temperature. Type the supply air temperature in %2, or "
                                         "clear the cell to use the Report screen's.")
                              .arg(text.trimmed(), m_units == UnitSystem::American ? QStringLiteral("°F")
                                                                                   : QStringLiteral("°C")));
        showRow(row);
        return;
    }
    setRoomSupplyTemperature(row, toStored(value.shown, Quantity::Temperature, m_units));
}

// --- figures -------------------------------------------------------------

void JobWindow::evaluate(std::size_t row)
{
    const JobRoom &room = m_job.rooms[static_cast<qsizetype>(row)];
    *m_results[row] = evaluateJobRoom(room.file.toStdString(), m_units, *m_catalog,
                                      jobRoomSupplyTemperature(room.supplyAirTemperature, m_programSupply));
}

void JobWindow::projectSaved(const QString &file)
{
    const QString saved = samePath(file);
    recomputeRooms([&saved](const QString &room) { return room == saved; });
}

void JobWindow::recomputeRooms(const std::function<bool(const QString &)> &affected)
{
    bool any = false;
    for (int row = 0; row < m_job.rooms.size(); ++row) {
        if (!affected(samePath(m_job.rooms[row].file)))
            continue;
        evaluate(static_cast<std::size_t>(row));
        showRow(row);
        any = true;
    }
    if (any)
        showBlock();
}

void JobWindow::setUnits(UnitSystem units)
{
    if (units == m_units)
        return;
    m_units = units;
    recomputeAll();
}

void JobWindow::setProgramSupplyTemperature(double celsius)
{
    celsius = supplyTemperatureWithin(celsius);
    if (celsius == m_programSupply)
        return;
    m_programSupply = celsius;
    bool any = false;
    for (int row = 0; row < m_job.rooms.size(); ++row) {
        if (m_job.rooms[row].supplyAirTemperature)
            continue;
        evaluate(static_cast<std::size_t>(row));
        showRow(row);
        any = true;
    }
    if (any)
        showBlock();
}

void JobWindow::recomputeAll()
{
    for (std::size_t row = 0; row < m_results.size(); ++row)
        evaluate(row);
    showAll();
}

void JobWindow::roomFilesChanged()
{
    const QStringList paths = std::exchange(m_changedPaths, {});
    std::set<QString> changed;
    for (const QString &path : paths)
        changed.insert(samePath(path));
    recomputeRooms([&changed](const QString &room) {
        return changed.contains(room) || changed.contains(QFileInfo(room).absolutePath());
    });
    // A file replaced by a save is a new file: watch it again.
    watchRooms();
}

void JobWindow::watchRooms()
{
    QStringList files;
    QStringList folders;
    for (const JobRoom &room : m_job.rooms) {
        const QFileInfo info(room.file);
        if (info.exists())
            files << info.absoluteFilePath();
        if (info.absoluteDir().exists())
            folders << info.absolutePath();
    }
    files.removeDuplicates();
    folders.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    QStringList gone;
    for (const QString &path : watched) {
        if (!files.contains(path) && !folders.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList fresh;
    for (const QString &path : files + folders) {
        if (!watched.contains(path))
            fresh << path;
    }
    if (!fresh.isEmpty())
        m_watcher->addPaths(fresh);
}

// --- showing -------------------------------------------------------------

void JobWindow::showHeaderFields()
{
    m_showing = true;
    if (m_title->text() != m_job.title)
        m_title->setText(m_job.title);
    if (m_customer->text() != m_job.customer)
        m_customer->setText(m_job.customer);
    if (m_notes->toPlainText() != m_job.notes)
        m_notes->setPlainText(m_job.notes);
    m_diversity->setValue(m_job.diversityPercent);
    m_showing = false;
}

void JobWindow::showAll()
{
    showHeaderFields();
    m_showing = true;
    const JobTableRow header = jobTableHeader(m_units);
    QStringList captions;
    for (const std::string &caption : header.cells) {
        // The unit on a line of its own keeps the twelve columns narrow.
        QString text = qtext(caption);
        if (const qsizetype unit = text.lastIndexOf(QStringLiteral(" (")); unit > 0)
            text[unit] = u'\n';
        captions << text;
    }
    m_table->setHorizontalHeaderLabels(captions);
    if (QTableWidgetItem *supply = m_table->horizontalHeaderItem(kSupplyColumn))
        supply->setToolTip(QStringLiteral("The temperature of the air the unit blows into the room: it sets the "
                                          "supply airflow. Type one for a room, or clear the cell to use the "
                                          "Report screen's."));
    m_table->setRowCount(static_cast<int>(m_job.rooms.size()) + 1);
    m_showing = false;
    for (int row = 0; row < m_job.rooms.size(); ++row)
        showRow(row);
    showBlock();
    watchRooms();
    updateCaption();
    selectionChanged();
    m_table->resizeColumnsToContents();
    // A window about to be shown is as wide as its table, where the screen allows.
    if (!isVisible())
        resize(fittingSize());
}

QSize JobWindow::fittingSize() const
{
    int width = 2 * m_table->frameWidth() + m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < m_table->columnCount(); ++c)
        width += m_table->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    return {width + margins.left() + margins.right(), std::max(600, layout()->sizeHint().height())};
}

void JobWindow::showRow(int row)
{
    if (row < 0 || row >= m_job.rooms.size())
        return;
    m_showing = true;
    const JobRoom &room = m_job.rooms[row];
    const JobRoomResult &result = *m_results[static_cast<std::size_t>(row)];
    const JobTableRow cells = jobTableRow(room.name.toStdString(), room.count, result, m_units);
    const bool counted = countsInBlock(result.state);
    const QString tip = result.message.empty() ? room.file : room.file + u'\n' + QString::fromStdString(result.message);
    for (int c = 0; c < kJobColumnCount; ++c) {
        QTableWidgetItem *item = m_table->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            m_table->setItem(row, c, item);
        }
        item->setText(qtext(cells.cells[static_cast<std::size_t>(c)]));
        item->setToolTip(tip);
        // The item may have been the block row's, in bold, before rooms
        // were added. A supply air temperature the room takes from the
        // Report screen stands in italics.
        QFont font = m_table->font();
        font.setItalic(c == kSupplyColumn && !room.supplyAirTemperature);
        item->setFont(font);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (c == kNameColumn || c == kCountColumn || c == kSupplyColumn)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        item->setTextAlignment(Qt::AlignVCenter | (isTextColumn(c) ? Qt::AlignLeft : Qt::AlignRight));
        // A room that is not counted, or counted with a warning, stands out.
        item->setForeground(counted && result.state == JobRoomState::Counted ? QBrush()
                                                                              : QBrush(counted ? QColor(150, 90, 0)
                                                                                               : QColor(180, 0, 0)));
    }
    m_table->item(row, kNameColumn)->setData(Qt::AccessibleDescriptionRole, tip);
    if (counted) {
        QTableWidgetItem *supply = m_table->item(row, kSupplyColumn);
        const QString whose = room.supplyAirTemperature ? QStringLiteral("This room's own supply air temperature.")
                                                        : QStringLiteral("The Report screen's supply air temperature.");
        supply->setToolTip(whose + QStringLiteral(" Type one for this room, or clear the cell to use the Report "
                                                  "screen's."));
        supply->setData(Qt::AccessibleDescriptionRole, whose);
    }
    m_showing = false;
}

void JobWindow::showBlock()
{
    std::vector<JobRoomLoad> loads;
    loads.reserve(m_results.size());
    for (std::size_t i = 0; i < m_results.size(); ++i)
        loads.push_back(jobRoomLoad(*m_results[i], m_job.rooms[static_cast<qsizetype>(i)].count));
    m_block = blockFigures(loads, m_job.diversityPercent, m_units);

    m_showing = true;
    const int row = static_cast<int>(m_job.rooms.size());
    const JobTableRow cells = blockTableRow(m_block, m_units);
    for (int c = 0; c < kJobColumnCount; ++c) {
        QTableWidgetItem *item = m_table->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            m_table->setItem(row, c, item);
        }
        item->setText(qtext(cells.cells[static_cast<std::size_t>(c)]));
        item->setFlags(Qt::ItemIsEnabled);
        QFont font = m_table->font();
        font.setBold(true);
        item->setFont(font);
        item->setToolTip({});
        item->setTextAlignment(Qt::AlignVCenter | (isTextColumn(c) ? Qt::AlignLeft : Qt::AlignRight));
    }
    m_showing = false;

    QStringList lines;
    for (const std::string &line : blockLines(m_block, m_units))
        lines << qtext(line);
    m_blockText->setText(lines.join(u'\n'));
    // Its name says what it is; a screen reader reads the lines from the description.
    m_blockText->setAccessibleDescription(m_blockText->text());
}

// --- window --------------------------------------------------------------

void JobWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmSaveChanges()) {
        event->ignore();
        return;
    }
    // Closing the window closes the job.
    clear();
    event->accept();
}

bool JobWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter opens the room, as a double-click does. A cell being edited
    // has the focus in its editor, which ends the edit on Enter and passes
    // the key on to the table: that Enter opens nothing.
    if (watched == m_table && event->type() == QEvent::KeyPress && QApplication::focusWidget() == m_table) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openRoom(selectedRoom());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvane
