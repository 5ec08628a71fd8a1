#include "shared/jobfile/jobfile.h"

#include "model/os/os.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace kelvane {
namespace {

constexpr auto kDamaged = "This file is not a Kelvane job, or it is damaged: ";

Error damaged(const QString &why)
{
    return Error{0, (QString::fromLatin1(kDamaged) + why).toStdString()};
}

QString jobFolder(const QString &jobFile)
{
    return QFileInfo(jobFile).absolutePath();
}

// Relative ("rooms/a.rcf") when the room lies in the job's folder or
// below it, else the full path; "/" in both.
QString storedPath(const QString &room, const QString &jobFile)
{
    const QString absolute = QDir::cleanPath(QFileInfo(room).absoluteFilePath());
    const QString relative = QDir(jobFolder(jobFile)).relativeFilePath(absolute);
    if (!relative.isEmpty() && !relative.startsWith(QLatin1String("..")) && QDir::isRelativePath(relative))
        return QDir::fromNativeSeparators(relative);
    return QDir::fromNativeSeparators(absolute);
}

QString loadedPath(const QString &stored, const QString &jobFile)
{
    const QString path = QDir::isRelativePath(stored) ? jobFolder(jobFile) + u'/' + stored : stored;
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// "MAJOR.MINOR" with each part a whole number.
std::optional<std::pair<int, int>> versionOf(const QJsonValue &value)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})\\.(\\d{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!value.isString() || !m.hasMatch())
        return std::nullopt;
    return std::pair{m.captured(1).toInt(), m.captured(2).toInt()};
}

// A whole number within [low, high], or nothing.
std::optional<int> wholeNumber(const QJsonValue &value, int low, int high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double v = value.toDouble();
    if (!(v >= low && v <= high) || v != std::floor(v))
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

Result<JobRoom> roomOf(const QJsonValue &value, int number, const QString &jobFile)
{
    const QString which = QStringLiteral("room %1 ").arg(number);
    if (!value.isObject())
        return damaged(which + QStringLiteral("is not a room."));
    const QJsonObject o = value.toObject();
    JobRoom room;
    const QJsonValue file = o.value(QLatin1String("file"));
    if (!file.isString() || file.toString().trimmed().isEmpty())
        return damaged(which + QStringLiteral("names no project file."));
    room.file = loadedPath(file.toString(), jobFile);
    const std::optional<QString> name = text(o, QLatin1String("name"));
    if (!name)
        return damaged(which + QStringLiteral("has a name that is not text."));
    room.name = name->isEmpty() ? defaultRoomName(room.file) : *name;
    const QJsonValue count = o.value(QLatin1String("count"));
    if (!count.isUndefined()) {
        const std::optional<int> n = wholeNumber(count, 1, kMaxRoomCount);
        if (!n)
            return damaged(which + QStringLiteral("has a count that is not a whole number from 1 to %1.")
                                       .arg(kMaxRoomCount));
        room.count = *n;
    }
    const QJsonValue type = o.value(QLatin1String("room type"));
    if (!type.isUndefined()) {
        const std::optional<RoomType> t =
            type.isString() ? roomTypeFromKey(type.toString().toStdString()) : std::nullopt;
        if (!t)
            return damaged(which + QStringLiteral("has a room type this version does not know."));
        room.roomType = *t;
    }
    const QJsonValue supply = o.value(QLatin1String("supply air temperature"));
    if (!supply.isUndefined()) {
        if (!supply.isDouble() || !std::isfinite(supply.toDouble()) || supply.toDouble() < -50.0 ||
            supply.toDouble() > 60.0)
            return damaged(which + QStringLiteral("has a supply air temperature that is not one."));
        room.supplyAirTemperature = supply.toDouble();
    }
    return room;
}

} // namespace

QString defaultRoomName(const QString &file)
{
    return QFileInfo(file).completeBaseName();
}

QByteArray encodeJob(const Job &job, const QString &jobFile)
{
    QJsonObject o;
    o.insert(QLatin1String("format"), QLatin1String(kJobFormatName));
    o.insert(QLatin1String("version"), QStringLiteral("%1.%2").arg(kJobFormatMajor).arg(kJobFormatMinor));
    o.insert(QLatin1String("title"), job.title);
    o.insert(QLatin1String("customer"), job.customer);
    o.insert(QLatin1String("notes"), job.notes);
    o.insert(QLatin1String("diversity"), job.diversityPercent);
    QJsonArray rooms;
    for (const JobRoom &room : job.rooms) {
        QJsonObject r;
        r.insert(QLatin1String("file"), storedPath(room.file, jobFile));
        r.insert(QLatin1String("name"), room.name);
        r.insert(QLatin1String("count"), room.count);
        if (room.roomType != RoomType::Unspecified)
            r.insert(QLatin1String("room type"), QString::fromUtf8(roomTypeBand(room.roomType).key));
        if (room.supplyAirTemperature)
            r.insert(QLatin1String("supply air temperature"), *room.supplyAirTemperature);
        rooms.append(r);
    }
    o.insert(QLatin1String("rooms"), rooms);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Result<Job> decodeJob(const QByteArray &bytes, const QString &jobFile)
{
    if (bytes.trimmed().isEmpty())
        return damaged(QStringLiteral("it is empty."));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("its text breaks off or is garbled at character %1 (%2).")
                           .arg(error.offset)
                           .arg(error.errorString()));
    const QJsonObject o = document.object();
    if (!document.isObject() || o.value(QLatin1String("format")).toString() != QLatin1String(kJobFormatName))
        return Error{0, "This file is not a Kelvane job: it is a different kind of file."};
    const std::optional<std::pair<int, int>> version = versionOf(o.value(QLatin1String("version")));
    if (!version)
        return damaged(QStringLiteral("it has no version number."));
    if (version->first > kJobFormatMajor)
        return Error{0, QStringLiteral("This job was saved by a newer Kelvane (job file version %1.%2). This Kelvane "
                                       "reads job files of version %3; open the job with the newer Kelvane.")
                            .arg(version->first)
                            .arg(version->second)
                            .arg(kJobFormatMajor)
                            .toStdString()};
    if (version->first < 1)
        return damaged(QStringLiteral("its version number is not one Kelvane ever wrote."));

    Job job;
    for (auto [key, field] : {std::pair{"title", &job.title}, {"customer", &job.customer}, {"notes", &job.notes}}) {
        const std::optional<QString> value = text(o, QLatin1String(key));
        if (!value)
            return damaged(QStringLiteral("its %1 is not text.").arg(QLatin1String(key)));
        *field = *value;
    }
    const QJsonValue diversity = o.value(QLatin1String("diversity"));
    if (!diversity.isUndefined()) {
        const std::optional<int> d = wholeNumber(diversity, kMinDiversityPercent,
                                                 kMaxDiversityPercent);
        if (!d)
            return damaged(QStringLiteral("its diversity factor is not a whole per cent from 1 to 100."));
        job.diversityPercent = *d;
    }
    const QJsonValue rooms = o.value(QLatin1String("rooms"));
    if (!rooms.isArray())
        return damaged(QStringLiteral("it has no list of rooms."));
    int number = 0;
    for (const QJsonValue &value : rooms.toArray()) {
        Result<JobRoom> room = roomOf(value, ++number, jobFile);
        if (!room)
            return room.error();
        job.rooms.append(std::move(room.value()));
    }
    return job;
}

Result<Job> loadJobFile(const QString &path)
{
    const auto named = [&](const std::string &why) {
        return Error{0, (QDir::toNativeSeparators(path) + u'\n').toStdString() + why};
    };
    const Result<std::string> bytes = os::readHead(path.toStdString(), static_cast<std::size_t>(kMaxJobFileSize) + 1);
    if (!bytes)
        return named(bytes.error().text);
    if (bytes.value().size() > static_cast<std::size_t>(kMaxJobFileSize))
        return named(std::string(kDamaged) + "it is far larger than any job.");
    Result<Job> job = decodeJob(QByteArray::fromStdString(bytes.value()), path);
    if (!job)
        return named(job.error().text);
    return job;
}

Status saveJobFile(const QString &path, const Job &job)
{
    const Status saved = os::replaceFile(path.toStdString(), encodeJob(job, path).toStdString());
    if (!saved)
        return Error{saved.error().code, (QDir::toNativeSeparators(path) + u'\n').toStdString() + saved.error().text};
    return saved;
}

} // namespace kelvane
