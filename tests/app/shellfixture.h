#pragma once

// The main window with the three real input screens on a private copy of
// the supplied reference database (the program locks it while open); the
// report is a logging stand-in. With the helpers to drive the screens as a
// user does: choosing from a list, typing into a box, leaving it.

#include "app/mainwindow.h"
#include "common/scriptedprompts.h"
#include "fakescreens.h"
#include "model/projectfile.h"
#include "refdb/referencelist.h"
#include "screens/enclosuresscreen.h"
#include "screens/fenestrationscreen.h"
#include "screens/regimescreen.h"
#include "shared/appcontext.h"
#include "tempsettings.h"
#include "units/entry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace kelvane::test {

struct Shell {
    // Messages shown while the test runs: recorded for the test to read,
    // or each one a failure.
    enum class Messages { Recorded, Unexpected };

    explicit Shell(UnitSystem units = UnitSystem::International, Messages messages = Messages::Recorded)
        : context{session, prompts, dir.path() + u'/', dir.path() + QStringLiteral("/kelvane.mdb")}
    {
        const QString source = qEnvironmentVariable("KELVANE_PROGRAM_DIR") + QStringLiteral("/kelvane.mdb");
        if (!QFile::copy(source, context.databaseFile))
            qFatal("cannot copy %s", qPrintable(source));
        prompts.setStrictMessages(messages == Messages::Unexpected);
        auto *frm1 = new EnclosuresScreen(context, isol);
        auto *frm2 = new FenestrationScreen(context, fen);
        auto *frm3 = new RegimeScreen(context, city);
        auto *frm4 = new FakeScreen(session, log, QStringLiteral("frm4"), 144, false);
        window.setReferenceCatalog(&catalog);
        window.load({frm1, frm2, frm3, frm4}, {}, units);
        prompts.clear();
    }

    void showActive()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    template <typename T = QLineEdit>
    T *control(const QString &name)
    {
        T *w = window.findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *box(const QString &name) { return control<QLineEdit>(name); }
    QToolButton *button(const QString &key)
    {
        return window.findChild<QToolBar *>(QStringLiteral("tbrToolBar"))->findChild<QToolButton *>(key);
    }
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QString status() const { return window.statusBar()->currentMessage(); }

    // Picks the entry of a list as the user does from its popup.
    void choose(const QString &list, const QString &entry)
    {
        auto *l = control<QComboBox>(list);
        const int row = entry.isEmpty() ? 1 : l->findText(entry);
        QVERIFY2(row >= 0, qPrintable(entry));
        l->setCurrentIndex(row);
        Q_EMIT l->activated(row);
    }

    // Focus into the box and type over its text; the focus stays there.
    void typeInto(const QString &name, const QString &text)
    {
        QLineEdit *box = control(name);
        QVERIFY2(box->isVisibleTo(&window), qPrintable(name));
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    void leave(const QString &name)
    {
        QLineEdit *box = control(name);
        QWidget *next = box->nextInFocusChain();
        while (next == box || !next->isEnabled() || !next->isVisibleTo(&window) || next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
    }

    // Writes a project file `name` in the test's folder.
    void writeProject(const QString &name, const ProjectRecord &record)
    {
        const std::string bytes = encodeProject(record);
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    QTemporaryDir dir;
    TempSettings settings;
    Session session;
    ScriptedPrompts prompts;
    AppContext context;
    ReferenceList isol{ReferenceTable::Isol};
    ReferenceList fen{ReferenceTable::Fen};
    ReferenceList city{ReferenceTable::City};
    ListCatalog catalog{isol, fen, city};
    QStringList log;
    MainWindow window{context};
};

} // namespace kelvane::test
