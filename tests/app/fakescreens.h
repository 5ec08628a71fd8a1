#pragma once

// Small screens for testing the shell on its own. Each logs what the shell
// asks of it; the first one carries a real room-height box that follows
// the numeric-entry rules (store on every change, bounds and unit text on
// leaving), which is all the file commands, the unit switch and
// CommitActiveField need to show their effect on the record.

#include "app/mainwindow.h"
#include "shared/appcontext.h"
#include "shared/widgets/screen.h"
#include "units/entry.h"

#include <QEvent>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>

namespace kelvane::test {

// The caption as the window manager shows it: Qt's "[*]" placeholder
// becomes "*" while the window is modified and vanishes otherwise.
inline QString shownCaption(const QWidget &window)
{
    QString caption = window.windowTitle();
    return caption.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

class FakeScreen : public Screen {
public:
    FakeScreen(Session &session, QStringList &log, const QString &name, int helpContext, bool withHeightBox)
        : m_session(session), m_log(log), m_name(name), m_help(helpContext)
    {
        auto *layout = new QVBoxLayout(this);
        if (withHeightBox) {
            m_height = new QLineEdit(this);
            m_height->setObjectName(QStringLiteral("txtWallHeight"));
            m_height->installEventFilter(this);
            layout->addWidget(m_height);
            // Every change, typed or set by the program, stores the value.
            QObject::connect(m_height, &QLineEdit::textChanged, this, [this](const QString &text) {
                const auto stored = storedFromText(text.toStdString(), Quantity::Length, m_session.units);
                m_session.record.WallHeight = stored.value_or(0);
                m_session.docChanged = true;
            });
        }
        m_other = new QLineEdit(this);
        m_other->setObjectName(QStringLiteral("txtOther"));
        layout->addWidget(m_other);
        layout->addStretch();
    }

    void load() override { m_log << m_name + QStringLiteral(".load"); }

    Status refill() override
    {
        m_log << m_name + QStringLiteral(".refill");
        // A list position outside the construction list cannot be shown.
        if (m_height && (m_session.record.RoomConstr < 0 || m_session.record.RoomConstr > 2))
            return Error{380, "Invalid property value"};
        if (m_height)
            m_height->setText(QString::fromStdString(
                shownText(m_session.record.WallHeight, Quantity::Length, m_session.units)));
        return success();
    }

    int helpContext() const override { return m_help; }
    void activated() override { m_log << m_name + QStringLiteral(".activated"); }
    QString arrangement() const override { return m_arrangement; }
    void restoreArrangement(const QString &arrangement) override { m_arrangement = arrangement; }

    QLineEdit *heightBox() const { return m_height; }
    QLineEdit *otherBox() const { return m_other; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_height && event->type() == QEvent::FocusOut) {
            m_height->setText(QString::fromStdString(
                textOnLeave(m_height->text().toStdString(), Quantity::Length, m_session.units, 2000, 999999999)));
        }
        return Screen::eventFilter(watched, event);
    }

private:
    Session &m_session;
    QStringList &m_log;
    QString m_name;
    int m_help;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_other = nullptr;
    QString m_arrangement;
};

// Four fake screens in a main window, loaded as the program loads it.
struct FakeShell {
    explicit FakeShell(AppContext &context, UnitSystem units = UnitSystem::International)
        : window(context)
    {
        Session &s = context.session;
        frm1 = new FakeScreen(s, log, QStringLiteral("frm1"), 141, true);
        frm2 = new FakeScreen(s, log, QStringLiteral("frm2"), 142, false);
        frm3 = new FakeScreen(s, log, QStringLiteral("frm3"), 143, false);
        frm4 = new FakeScreen(s, log, QStringLiteral("frm4"), 144, false);
        ReportCommands report;
        report.recalculate = [this] { log << QStringLiteral("recalculate"); };
        report.print = [this] { log << QStringLiteral("print"); };
        report.printSetupAndPreview = [this] { log << QStringLiteral("printSetupAndPreview"); };
        report.exportPdf = [this] { log << QStringLiteral("exportPdf"); };
        window.load({frm1, frm2, frm3, frm4}, report, units);
    }

    QStringList log;
    MainWindow window;
    FakeScreen *frm1 = nullptr;
    FakeScreen *frm2 = nullptr;
    FakeScreen *frm3 = nullptr;
    FakeScreen *frm4 = nullptr;
};

} // namespace kelvane::test
