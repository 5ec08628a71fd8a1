#include "app/databasechoicedialog.h"

#include "shared/icons/icons.h"
#include "shared/settings.h"
#include "shared/userprompts.h"
#include "shared/widgets/windowplacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvane {
namespace {

struct DatabaseOption {
    const char *caption;
    const char *databaseFile;
    const char *units;
};

constexpr DatabaseOption kOptions[2] = {
    {"Countries of the World", "kelvane.mdb", "0"},
    {"USA, Canada, Mexico", "kelvanena.mdb", "1"},
};

} // namespace

DatabaseChoiceDialog::DatabaseChoiceDialog(UserPrompts &prompts, QWidget *parent, Purpose purpose,
                                           const QString &currentDatabase)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_prompts(prompts), m_purpose(purpose)
{
    setObjectName(QStringLiteral("frmDBchoice"));
    setWindowTitle(QStringLiteral("Kelvane Database Choice"));
    setWindowIcon(programIcon());

    auto *icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto *text = new QLabel(
        QStringLiteral("Choose one of the two databases supplied with the program, consisting of the different "
                       "climatic data sets:"),
        this);
    text->setWordWrap(true);

    auto *options = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(kOptions[i].caption), this);
        m_options[i]->setObjectName(QStringLiteral("optDataBase(%1)").arg(i));
        // A click, the arrow keys, an assistive technology's Toggle or Press.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                select(i);
        });
        options->addWidget(m_options[i]);
    }

    auto *doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setObjectName(QStringLiteral("cmdDone"));
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &DatabaseChoiceDialog::confirmChoice);

    auto *right = new QVBoxLayout;
    right->addWidget(text);
    right->addLayout(options);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(doneButton);
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // 4320 twips wide, as designed; the text wraps within it.
    text->setFixedWidth(twipsToPixels(*this, 4320) - icon->sizeHint().width() - 12);

    int current = 0;
    for (int i = 0; i < 2; ++i) {
        if (currentDatabase == QLatin1String(kOptions[i].databaseFile))
            current = i;
    }
    select(purpose == Purpose::ChooseAgain ? current : 0);
}

void DatabaseChoiceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

void DatabaseChoiceDialog::select(int option)
{
    m_chosen = option;
    m_options[option]->setChecked(true);
    m_chosenDatabaseCaption = QString::fromLatin1(kOptions[option].caption);
}

void DatabaseChoiceDialog::confirmChoice()
{
    const QString question = QStringLiteral("You have chosen '%1' database. Do you want to set it up?")
                                 .arg(m_chosenDatabaseCaption);
    switch (m_prompts.question(question)) {
    case UserPrompts::Answer::No:
        return;  // stays open for another choice
    case UserPrompts::Answer::Cancel:
        reject();
        return;
    case UserPrompts::Answer::Yes:
        break;
    }
    const DatabaseOption &option = kOptions[m_chosen];
    Status stored = WriteStartupSetting(QString::fromLatin1(kDatabaseFileKey), QString::fromLatin1(option.databaseFile));
    if (stored && m_purpose == Purpose::FirstStart)
        stored = WriteStartupSetting(QString::fromLatin1(kUnitsKey), QString::fromLatin1(option.units));
    m_outcome = stored ? Result<ChoiceOutcome>(ChoiceOutcome::Stored) : Result<ChoiceOutcome>(stored.error());
    QDialog::accept();
}

void DatabaseChoiceDialog::reject()
{
    m_outcome = ChoiceOutcome::Ended;
    QDialog::reject();
}

Result<ChoiceOutcome> DatabaseChoiceDialog::choose(UserPrompts &prompts)
{
    DatabaseChoiceDialog dialog(prompts);
    dialog.exec();
    return dialog.outcome();
}

Result<std::optional<QString>> DatabaseChoiceDialog::chooseAgain(UserPrompts &prompts, const QString &currentDatabase,
                                                                 QWidget *parent)
{
    DatabaseChoiceDialog dialog(prompts, parent, Purpose::ChooseAgain, currentDatabase);
    dialog.exec();
    if (!dialog.outcome())
        return dialog.outcome().error();
    if (dialog.outcome().value() != ChoiceOutcome::Stored)
        return std::optional<QString>();
    return std::optional<QString>(QString::fromLatin1(kOptions[dialog.m_chosen].databaseFile));
}

} // namespace kelvane
