#pragma once

// The job file (*.rcj): a job's title, customer, notes, diversity and its
// ordered rooms, as UTF-8 JSON.
//
//   { "format": "kelvane-job", "version": "1.0",
//     "title": "…", "customer": "…", "notes": "…", "diversity": 100,
//     "rooms": [ { "file": "rooms/bedroom.rcf", "name": "Bedroom", "count": 6,
//                  "room type": "residential", "supply air temperature": 13 } ] }
//
// "version" is MAJOR.MINOR. A file of a later minor version is read (keys
// this version does not know are passed over); a later major version is
// refused with a message that says so. A room's file is stored relative
// to the job file when it lies in the job file's folder or below it, so a
// job folder can be moved or mailed whole; otherwise its full path.
// "/" separates folders on every system. "room type" and "supply air
// temperature" (°C) are left out when not chosen.

#include "engine/job.h"
#include "model/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

inline constexpr auto kJobFormatName = "kelvane-job";
inline constexpr int kJobFormatMajor = 1;
inline constexpr int kJobFormatMinor = 0;
inline constexpr auto kJobFileSuffix = "rcj";
// Larger than any job of thousands of rooms; a larger file is no job.
inline constexpr qsizetype kMaxJobFileSize = 4 * 1024 * 1024;

struct JobRoom {
    QString file;  // full path, in the system's form
    QString name;
    int count = 1;
    RoomType roomType = RoomType::Unspecified;
    std::optional<double> supplyAirTemperature;  // °C

    friend bool operator==(const JobRoom &, const JobRoom &) = default;
};

struct Job {
    QString title;
    QString customer;
    QString notes;
    int diversityPercent = 100;
    QList<JobRoom> rooms;

    friend bool operator==(const Job &, const Job &) = default;
};

// The job as the bytes of a file saved at `jobFile` (which decides the
// relative paths), and back. Decoding names no file in its messages.
QByteArray encodeJob(const Job &job, const QString &jobFile);
Result<Job> decodeJob(const QByteArray &bytes, const QString &jobFile);

// Reads a job file; the message of a failure names the file and says, in
// the user's words, what is wrong with it. Nothing is ever written.
Result<Job> loadJobFile(const QString &path);

// Writes the job without ever destroying the previous file (see
// os::replaceFile): on failure the old file is as it was.
Status saveJobFile(const QString &path, const Job &job);

// A room's name when the user gives none: the file's name without ".rcf".
QString defaultRoomName(const QString &file);

} // namespace kelvane
