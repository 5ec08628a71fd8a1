#pragma once

// The one place that talks to the operating system about files. Every
// call into POSIX or Windows sits in os_posix.cpp or
// os_windows.cpp behind these few functions; the rest of the program
// (and its tests) includes no system header.
//
// Paths are UTF-8 on every system. POSIX receives the bytes as they are;
// Windows converts them to UTF-16 and uses the wide API, so no file name
// ever passes through the system's 8-bit code page.
//
// Errors carry the system's own code (errno on POSIX, GetLastError() on
// Windows) and its description, which is the text a user is shown.

#include "model/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::os {

// The first `size` bytes of a regular file, fewer when the file is
// shorter. Folders, devices and pipes are refused without waiting on them.
Result<std::string> readHead(const std::string &path, std::size_t size);

// Replaces the first head.size() bytes of the file at `path`, creating it
// when missing, without ever destroying the previous file: `head` and
// whatever the old file holds beyond head.size() bytes go to a temporary
// file beside it, which is flushed to the disk and then takes the old
// file's place in one step (the old file's permissions and owner, or on
// Windows its attributes and security, carry over). A read-only file, a
// folder or a device is refused. On any failure the old file is left
// byte-for-byte as it was and no temporary file stays behind.
//
// A symbolic link is kept: the save writes the file it points to, also
// when that file does not exist yet. A link into a folder that does not
// exist is refused with a text that names the link's target.
//
// A successful save also removes stale temporary files of earlier saves
// of a head of the same size into the same folder (see
// removeStaleTemporaries).
Status replaceHead(const std::string &path, std::string_view head);

// The same save for a file that is written whole (the job file): the old
// file's bytes are not carried over.
Status replaceFile(const std::string &path, std::string_view contents);

// The system's description of an error code.
std::string errorText(int code);

// Whether an error code says the file or a folder on its path does not
// exist (as opposed to existing and failing to read).
bool isMissingFileError(int code);

// Temporary files are named ".NAME.save-PID-N": NAME the saved file's name
// (cut to 100 bytes on a character boundary), PID the saving process, N a
// counter within it.
std::string temporaryName(std::string_view fileName, std::uint64_t pid, std::uint64_t counter);
// The PID in a name of exactly that pattern, or nothing.
std::optional<std::uint64_t> temporaryNameProcess(std::string_view name);

// A save killed part-way leaves its temporary file behind. One counts as
// stale, and a save into its folder removes it, when all of these hold:
// its name has the pattern above, it is a regular file (on POSIX owned by
// this user) of exactly `size` bytes (what a save of a record of that
// size writes whole, so a file of the user's that merely has such a name
// is left alone), its process no longer runs, and nothing has written to
// it for kStaleTemporaryAge (a save in progress on another computer
// sharing the folder has a process this one cannot see). Returns how many
// files were removed; errors leave files where they are.
inline constexpr std::chrono::minutes kStaleTemporaryAge{5};
int removeStaleTemporaries(const std::string &folder, std::uint64_t size);

// Whether a process with this id runs on this computer.
bool processRunning(std::uint64_t pid);
std::uint64_t currentProcessId();

// Makes standard output pass bytes as they are. Windows' C library turns
// every LF written there into CR LF, which doubles the CR of text that
// brings its own CR LF (CSV). Nothing to do elsewhere.
void useBinaryStandardOutput();

// The process's memory, for benchmarks: bytes the heap has handed out and
// not taken back (unlike the resident size it does not hide memory that
// was freed and reused), and the resident size. Nothing where the system
// does not tell.
std::optional<std::size_t> heapInUse();
std::optional<std::size_t> residentSize();

// Test support: the steps of a save that can fail, and a way to make the
// next save fail at one of them with a given system error code, as a full
// disk, a lost network share or a refused rename would. Write fails after
// half of the record is written.
namespace testing {
enum class SaveStep { CreateTemporary, Write, Flush, Replace };
void failNextSaveAt(SaveStep step, int code);
} // namespace testing

} // namespace kelvane::os
