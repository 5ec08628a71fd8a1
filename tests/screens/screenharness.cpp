#include "screenharness.h"

#include "model/projectrecord.h"

#include <QApplication>
#include <QClipboard>

namespace kelvane::test {

Rows screenInsulation()
{
    return {{QStringLiteral("Polystyrene 100"), QStringLiteral("100"), QStringLiteral("0.035")},
            {QStringLiteral("Mineral wool 50"), QStringLiteral("50"), QStringLiteral("0.040")},
            {kLongInsulation, QStringLiteral("30"), QStringLiteral("0.050")}};
}

Rows screenFenestration()
{
    return {{QStringLiteral("Single clear"), QStringLiteral("5.8"), QStringLiteral("0.86")},
            {QStringLiteral("Film 005"), QStringLiteral("2"), QStringLiteral("0.005")},
            {QStringLiteral("Film 010"), QStringLiteral("2"), QStringLiteral("0.010")}};
}

Rows screenCities()
{
    return {{QStringLiteral("Sydney, Australia"), QStringLiteral("-34"), QStringLiteral("32"), QStringLiteral("60")},
            {QStringLiteral("Oslo, Norway"), QStringLiteral("60"), QStringLiteral("26"), QStringLiteral("55")}};
}

ScreenHarness::ScreenHarness()
    : context{session, prompts, QString(),
              files.reference(QStringLiteral("kelvane.mdb"), screenInsulation(), screenFenestration(), screenCities())}
{
    frm1 = std::make_unique<EnclosuresScreen>(context, isol);
    frm2 = std::make_unique<FenestrationScreen>(context, fen);
    frm3 = std::make_unique<RegimeScreen>(context, city);
    for (Screen *s : {static_cast<Screen *>(frm1.get()), static_cast<Screen *>(frm2.get()),
                      static_cast<Screen *>(frm3.get())}) {
        s->load();
        s->resize(1024, 648);
        s->show();
    }
    reset();
}

void ScreenHarness::reset(UnitSystem units)
{
    session.units = units;
    session.record = defaultProject();
    if (Status s = refill(); !s)
        QTest::qFail(s.error().text.c_str(), __FILE__, __LINE__);
    session.markUnchanged();
    prompts.clear();
}

Status ScreenHarness::refill()
{
    for (Screen *s : {static_cast<Screen *>(frm1.get()), static_cast<Screen *>(frm2.get()),
                      static_cast<Screen *>(frm3.get())}) {
        if (Status st = s->refill(); !st)
            return st;
    }
    return success();
}

bool shown(QWidget *w)
{
    return w->isVisibleTo(w->window());
}

bool activate(QWidget *screen)
{
    QWidget *w = screen->window();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

namespace {

void enter(QLineEdit *box)
{
    if (!activate(box))
        QTest::qFail("window not active", __FILE__, __LINE__);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
}

} // namespace

void typeInto(QLineEdit *box, const QString &text)
{
    enter(box);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void pasteInto(QLineEdit *box, const QString &text)
{
    enter(box);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

void leave(QWidget *from)
{
    // Any other control of the same window takes the focus.
    QWidget *next = from->nextInFocusChain();
    while (next == from || from->isAncestorOf(next) || !next->isEnabled() || !next->isVisibleTo(from->window())
           || next->focusPolicy() == Qt::NoFocus || next->window() != from->window())
        next = next->nextInFocusChain();
    next->setFocus(Qt::TabFocusReason);
}

// What the list does when the user picks an entry from its popup.
void choose(QComboBox *list, const QString &entry)
{
    const int row = list->findText(entry);
    if (row < 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 has no entry %2").arg(list->objectName(), entry)), __FILE__,
                     __LINE__);
        return;
    }
    list->setCurrentIndex(row);
    Q_EMIT list->activated(row);
}

void click(QCheckBox *check)
{
    // On the box itself: a check box in a wide cell does not answer to a
    // click on the empty space beside its caption.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
}

} // namespace kelvane::test
