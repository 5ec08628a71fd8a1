#pragma once

// Precompiled once and used by every QtTest program (kelvane_add_test):
// the Qt and standard headers most of them include, parsed once instead
// of once per test. QtTest's own headers stay out: what they declare
// depends on macros that differ between tests (the Qt modules a test
// links, its folder), and the compiler refuses a precompiled header built
// with other values of the macros it reads.

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
