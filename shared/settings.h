#pragma once

// The per-user settings store: an INI file of the application
// "Kelvane 2.0e". Section "Startup" holds the start-up values: start-up
// reads them, the database choice and an orderly exit write them. Groups
// of their own hold the recent files and which databases the user has
// copies of.
//
// Every call opens the store afresh, so what is read is what the file
// holds (Qt shares one parsed copy per file within the process).

#include "model/result.h"

#include <QString>
#include <QStringList>

namespace kelvane {

inline constexpr auto kSettingsOrganization = "Kelvane";
inline constexpr auto kSettingsApplication = "Kelvane 2.0e";
inline constexpr auto kSettingsSection = "Startup";
inline constexpr auto kDatabaseFileKey = "Databasefile";
inline constexpr auto kUnitsKey = "Units";
// The Report screen's supply air temperature, °C (engine/split.h reads it).
inline constexpr auto kReportSection = "Report";
inline constexpr auto kSupplyAirTemperatureKey = "SupplyAirTemperature";
// The paper chosen in the printer setup dialog ("A4", "Letter"); empty or
// absent: the printer's or the locale's default.
inline constexpr auto kPrintingSection = "Printing";
inline constexpr auto kPaperKey = "Paper";
// Whether a job's printed document holds each room's calculation sheet ("1").
inline constexpr auto kJobSheetsKey = "JobCalculationSheets";

// Where the store lives (for messages and tests).
QString settingsFileName();

// The text under `key`; the empty text when the key is absent. Fails when
// the store exists but cannot be read.
Result<QString> ReadStartupSetting(const QString &key);

// Stores `value` under `key` and writes the store to disk at once. Fails
// when the file cannot be written (a read-only folder, a full disk).
Status WriteStartupSetting(const QString &key, const QString &value);

// The same for a key of another group.
Result<QString> ReadSetting(const QString &group, const QString &key);
Status WriteSetting(const QString &group, const QString &key, const QString &value);

// The File menu's recent files, most recent first: group "RecentFiles",
// keys "File1" to "File4". Unreadable settings give an empty list.
QStringList ReadRecentFiles();
Status WriteRecentFiles(const QStringList &files);

} // namespace kelvane
