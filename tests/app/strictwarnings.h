#pragma once

#include <QRegularExpression>
#include <QTest>

namespace kelvane::test {

// Any Qt warning fails the running test function, except the offscreen
// platform's notes on what it cannot do (raise a window, grab the
// keyboard, propagate size hints). Call it from init().
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
}

} // namespace kelvane::test
