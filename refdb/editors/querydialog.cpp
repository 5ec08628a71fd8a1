#include "refdb/editors/querydialog.h"

#include "model/projectrecord.h"
#include "refdb/schema/schema.h"
#include "shared/text/text.h"
#include "shared/widgets/selectalledit.h"
#include "shared/widgets/windowplacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kelvane {

QueryDialog::QueryDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmQuery"));
    setWindowTitle(QStringLiteral("Find Record"));
    setModal(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblQuery"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setMinimumWidth(fontMetrics().averageCharWidth() * 34);
    m_label->setMinimumHeight(fontMetrics().lineSpacing() * 3);

    m_text = new SelectAllEdit(this);
    m_text->setObjectName(QStringLiteral("txtQuery"));
    m_label->setBuddy(m_text);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QueryDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QueryDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_text, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &QueryDialog::helpRequested);
}

QString QueryDialog::ask(const QString &prompt, const QString &defaultText, int maxLength)
{
    m_label->setText(prompt);
    m_text->setMaxLength(maxLength);
    m_text->setText(defaultText);
    exec();
    return m_text->text();
}

void QueryDialog::accept()
{
    QString text = m_text->text();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        m_text->setText(qtext(kUntitled));
    QDialog::accept();
}

void QueryDialog::reject()
{
    m_text->clear();
    QDialog::reject();
}

void QueryDialog::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        // Centred once; moving it by hand afterwards is kept, and an
        // explicit move stops Qt from centring it again on each show.
        adjustSize();
        centreOnScreen(*this, QApplication::activeWindow());
        m_placed = true;
    }
    QDialog::showEvent(event);
    // The focus arrives when the window becomes active, which is no
    // entering of the box: select the default here, so typing replaces it.
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

} // namespace kelvane
