#include "model/os/osinternal.h"
#include "model/os/winhandle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace kelvane::os {
namespace {

using testing::SaveStep;

// Not in every SDK's headers.
constexpr DWORD kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED

Error systemError(DWORD code)
{
    return Error{static_cast<int>(code), errorText(static_cast<int>(code))};
}

Error lastError()
{
    return systemError(GetLastError());
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// File names go to the system as UTF-16; the ANSI code page never sees
// them, so any name the user can type survives.
Result<std::wstring> wide(std::string_view utf8)
{
    if (utf8.empty())
        return std::wstring{};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
    if (size <= 0)
        return lastError();
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

// The absolute form of a path: drive letter, backslashes, no "." or
// "..", relative names taken against the current folder.
Result<std::wstring> fullPath(const std::string &path)
{
    Result<std::wstring> w = wide(path);
    if (!w)
        return w;
    if (w.value().empty())
        return systemError(ERROR_PATH_NOT_FOUND);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(w.value().c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return lastError();
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

std::wstring folderOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    // "C:\p.rcf" lives in "C:\", not in the drive's current folder "C:".
    if (slash == 2 && path[1] == L':')
        return path.substr(0, 3);
    return path.substr(0, slash);
}

std::wstring nameOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring joined(const std::wstring &folder, const std::wstring &name)
{
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L'\\' + name;
}

using detail::Handle;

// Reads up to `size` bytes from `offset`; the count read, or nothing with
// the error in `error`.
bool readAt(HANDLE h, char *buffer, std::size_t size, std::uint64_t offset, std::size_t &done, DWORD &error)
{
    done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t where = offset + done;
        at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(h, buffer + done, want, &got, &at)) {
            error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                return true;
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    return true;
}

DWORD writeAll(HANDLE h, std::string_view data)
{
    while (!data.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD put = 0;
        if (!WriteFile(h, data.data(), want, &put, nullptr))
            return GetLastError();
        data.remove_prefix(put);
    }
    return 0;
}

// Copies what `from` holds beyond its first `offset` bytes to the end of
// `to`, in pieces, so a large tail never sits in memory whole.
DWORD copyTail(HANDLE from, HANDLE to, std::uint64_t offset)
{
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        std::size_t n = 0;
        DWORD error = 0;
        if (!readAt(from, buffer.data(), buffer.size(), offset, n, error))
            return error;
        if (n == 0)
            return 0;
        if (const DWORD err = writeAll(to, std::string_view(buffer.data(), n)))
            return err;
        offset += n;
    }
}

// The file a save writes: the path itself, or the file a symbolic link
// leads to, so that the link stays. A link whose target is missing is
// refused: the system offers no plain way to read where it points.
Result<std::wstring> saveTarget(const std::string &path)
{
    Result<std::wstring> full = fullPath(path);
    if (!full)
        return full;
    const DWORD attributes = GetFileAttributesW(full.value().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return full;
    Handle target(CreateFileW(full.value().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return Error{static_cast<int>(error), detail::danglingLinkText()};
        return systemError(error);
    }
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(target.get(), resolved.data(), static_cast<DWORD>(resolved.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return lastError();
        if (n < resolved.size()) {
            resolved.resize(n);
            return resolved;
        }
        resolved.resize(n + 1);
    }
}

// Opens an existing file for reading. Folders and devices are refused
// before they are opened, so that a pipe cannot make the program wait.
Result<DWORD> openForReading(const std::wstring &file, Handle &h)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return systemError(kDirectoryNotSupported);
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return Error{ERROR_BAD_FILE_TYPE, detail::notRegularText()};
    h.reset(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid())
        return lastError();
    if (GetFileType(h.get()) != FILE_TYPE_DISK)
        return Error{ERROR_BAD_FILE_TYPE, detail::notRegularText()};
    return attributes;
}

Result<std::wstring> createTemporary(const std::wstring &target, Handle &h)
{
    if (const int planted = detail::plantedFailure(SaveStep::CreateTemporary))
        return systemError(static_cast<DWORD>(planted));
    const std::wstring folder = folderOf(target);
    const std::string name = narrow(nameOf(target));
    static std::atomic<std::uint64_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Result<std::wstring> temporaryName = wide(os::temporaryName(name, currentProcessId(), counter++));
        if (!temporaryName)
            return temporaryName.error();
        const std::wstring temporary = joined(folder, temporaryName.value());
        h.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (h.valid())
            return temporary;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return systemError(error);
    }
    return systemError(ERROR_FILE_EXISTS);
}

DWORD writeHead(HANDLE h, std::string_view head)
{
    if (const int planted = detail::plantedFailure(SaveStep::Write)) {
        (void)writeAll(h, head.substr(0, head.size() / 2));
        return static_cast<DWORD>(planted);
    }
    return writeAll(h, head);
}

} // namespace

std::string errorText(int code)
{
    wchar_t buffer[512] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(code), 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::wstring text(buffer, n);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "System error " + std::to_string(code) + ".";
    return narrow(text);
}

bool isMissingFileError(int code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

Result<std::string> readHead(const std::string &path, std::size_t size)
{
    const Result<std::wstring> file = fullPath(path);
    if (!file)
        return file.error();
    Handle h;
    if (const Result<DWORD> opened = openForReading(file.value(), h); !opened)
        return opened.error();
    std::string bytes(size, '\0');
    std::size_t n = 0;
    DWORD error = 0;
    if (!readAt(h.get(), bytes.data(), bytes.size(), 0, n, error))
        return systemError(error);
    bytes.resize(n);
    return bytes;
}

namespace {

// The save behind replaceHead and replaceFile: `keepTail` carries over
// what the old file holds beyond head.size() bytes.
Status replaceWith(const std::string &path, std::string_view head, bool keepTail)
{
    const Result<std::wstring> target = saveTarget(path);
    if (!target)
        return target.error();
    const std::wstring &file = target.value();

    // The old file, if any: a regular file without the read-only mark
    // (ReplaceFileW would otherwise refuse only at the very end).
    Handle old;
    bool hadOld = false;
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const Result<DWORD> opened = openForReading(file, old);
        if (!opened)
            return opened.error();
        if (opened.value() & FILE_ATTRIBUTE_READONLY)
            return systemError(ERROR_ACCESS_DENIED);
        hadOld = true;
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return systemError(error);
    }

    Handle out;
    const Result<std::wstring> temporary = createTemporary(file, out);
    if (!temporary)
        return temporary.error();
    const std::wstring &tmp = temporary.value();
    const auto fail = [&](DWORD error) -> Status {
        out.reset();
        DeleteFileW(tmp.c_str());
        return systemError(error);
    };

    if (const DWORD err = writeHead(out.get(), head))
        return fail(err);
    if (hadOld && keepTail) {
        if (const DWORD err = copyTail(old.get(), out.get(), head.size()))
            return fail(err);
    }
    if (const int planted = detail::plantedFailure(SaveStep::Flush))
        return fail(static_cast<DWORD>(planted));
    if (!FlushFileBuffers(out.get()))
        return fail(GetLastError());
    if (const DWORD err = out.close())
        return fail(err);
    old.reset();  // the replace needs the old file closed
    if (const int planted = detail::plantedFailure(SaveStep::Replace))
        return fail(static_cast<DWORD>(planted));

    if (hadOld) {
        // ReplaceFileW keeps the old file's attributes, security and
        // creation time, as the POSIX side keeps mode and owner.
        if (!ReplaceFileW(file.c_str(), tmp.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                return fail(error);
            // The old file is gone already and the new content is whole
            // in the temporary file: finish the move, and never delete
            // the only copy if even that fails.
            if (!MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return systemError(GetLastError());
        }
    } else if (!MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    // No folder to sync: the write-through move and the file system's
    // journal make the new name durable.

    removeStaleTemporaries(narrow(folderOf(file)), head.size());
    return success();
}

} // namespace

Status replaceHead(const std::string &path, std::string_view head)
{
    return replaceWith(path, head, true);
}

Status replaceFile(const std::string &path, std::string_view contents)
{
    return replaceWith(path, contents, false);
}

int removeStaleTemporaries(const std::string &folder, std::uint64_t size)
{
    const Result<std::wstring> where = wide(folder);
    if (!where)
        return 0;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(joined(where.value(), L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME &t) {
        return static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
    };
    const std::uint64_t now = ticks(nowTime);
    // FILETIME counts 100 ns.
    const std::uint64_t age = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(kStaleTemporaryAge).count()) * 10'000'000u;
    int removed = 0;
    do {
        const std::optional<std::uint64_t> pid = temporaryNameProcess(narrow(found.cFileName));
        if (!pid)
            continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            continue;
        if ((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow) != size)
            continue;
        if (ticks(found.ftLastWriteTime) + age > now)
            continue;
        if (processRunning(*pid))
            continue;
        if (DeleteFileW(joined(where.value(), found.cFileName).c_str()))
            ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

bool processRunning(std::uint64_t pid)
{
    // 0 is the idle process; larger numbers than a DWORD never name one.
    // No save of this program carries them, so leave such files alone.
    if (pid == 0 || pid > 0xFFFFFFFFu)
        return true;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it exists
    // A process that ended but whose handle someone holds is gone too.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::uint64_t currentProcessId()
{
    return GetCurrentProcessId();
}

void useBinaryStandardOutput()
{
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::optional<std::size_t> heapInUse()
{
    return std::nullopt;
}

std::optional<std::size_t> residentSize()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return std::nullopt;
    return counters.WorkingSetSize;
}

} // namespace kelvane::os
