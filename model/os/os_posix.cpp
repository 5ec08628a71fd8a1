#include "model/os/osinternal.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane::os {
namespace {

using testing::SaveStep;

Error systemError(int code)
{
    return Error{code, errorText(code)};
}

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; 0 or the errno of a failed close (a write error that
    // a network file system reports only here).
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
            return errno;
        return 0;
    }
    int release() { return std::exchange(m_fd, -1); }
    void adopt(int fd)
    {
        reset();
        m_fd = fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Reads up to `size` bytes from `offset`; the count read, or -errno.
long long readAt(int fd, char *buffer, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

// Writes all of `data`; 0 or the errno.
int writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Copies what `from` holds after its first `offset` bytes to the end of
// `to`, in pieces, so a large tail never sits in memory whole.
int copyTail(int from, int to, off_t offset)
{
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const long long n = readAt(from, buffer.data(), buffer.size(), offset);
        if (n < 0)
            return static_cast<int>(-n);
        if (n == 0)
            return 0;
        if (const int err = writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return err;
        offset += static_cast<off_t>(n);
    }
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The link's own text, or nothing with errno set.
std::optional<std::string> readLink(const std::string &link, std::size_t sizeHint)
{
    std::string target(sizeHint + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);  // the link changed under us
    }
}

// The file a save writes: the path itself, or the file its chain of
// symbolic links ends at, whether or not that file exists yet. Writing
// the target (rather than renaming over the link) keeps the link.
Result<std::string> saveTarget(const std::string &path)
{
    std::string current = path;
    for (int hop = 0; hop <= detail::kMaxLinkHops; ++hop) {
        struct stat st {};
        // A missing path or folder is for the save itself to report.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (hop > 0) {
                struct stat folder {};
                const std::string where = folderOf(current);
                if (::stat(where.c_str(), &folder) != 0 && (errno == ENOENT || errno == ENOTDIR))
                    return Error{errno, detail::linkIntoMissingFolderText(current)};
            }
            return current;
        }
        const std::optional<std::string> target = readLink(current, static_cast<std::size_t>(st.st_size));
        if (!target)
            return systemError(errno);
        if (!target->empty() && target->front() == '/')
            current = *target;
        else
            current = folderOf(current) + '/' + *target;
    }
    return systemError(ELOOP);
}

// A fresh file beside `target`, created exclusively with `mode`.
Result<std::string> createTemporary(const std::string &target, mode_t mode, Fd &fd)
{
    if (const int planted = detail::plantedFailure(SaveStep::CreateTemporary))
        return systemError(planted);
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    static std::atomic<std::uint64_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + '/' + temporaryName(name, currentProcessId(), counter++);
        fd.adopt(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.valid())
            return temporary;
        if (errno != EEXIST)
            return systemError(errno);
    }
    return systemError(EEXIST);
}

// Writes the head, of which only half reaches the disk when a failure
// was planted for this step.
int writeHead(int fd, std::string_view head)
{
    if (const int planted = detail::plantedFailure(SaveStep::Write)) {
        (void)writeAll(fd, head.substr(0, head.size() / 2));
        return planted;
    }
    return writeAll(fd, head);
}

} // namespace

std::string errorText(int code)
{
    return std::generic_category().message(code);
}

bool isMissingFileError(int code)
{
    return code == ENOENT || code == ENOTDIR;
}

Result<std::string> readHead(const std::string &path, std::size_t size)
{
    // Non-blocking, so that a named pipe cannot hang the program.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return systemError(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return systemError(errno);
    if (S_ISDIR(st.st_mode))
        return systemError(EISDIR);
    if (!S_ISREG(st.st_mode))
        return Error{EINVAL, detail::notRegularText()};
    std::string bytes(size, '\0');
    const long long n = readAt(fd.get(), bytes.data(), bytes.size(), 0);
    if (n < 0)
        return systemError(static_cast<int>(-n));
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

namespace {

// The save behind replaceHead and replaceFile: `keepTail` carries over
// what the old file holds beyond head.size() bytes.
Status replaceWith(const std::string &path, std::string_view head, bool keepTail)
{
    const Result<std::string> target = saveTarget(path);
    if (!target)
        return target.error();
    const std::string &file = target.value();

    // The old file, if any: it must be a writable regular file. rename()
    // would replace a read-only file, and root may write to anything, so
    // a file without any write permission bit counts as read-only too.
    struct stat st {};
    Fd old;
    mode_t mode = 0666;  // a new file: what the user's umask allows
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return systemError(EISDIR);
        if (!S_ISREG(st.st_mode))
            return Error{EINVAL, detail::notRegularText()};
        if (::access(file.c_str(), W_OK) != 0)
            return systemError(errno);
        if ((st.st_mode & 0222) == 0)
            return systemError(EACCES);
        old.adopt(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!old.valid())
            return systemError(errno);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return systemError(errno);
    }

    Fd out;
    const Result<std::string> temporary = createTemporary(file, mode, out);
    if (!temporary)
        return temporary.error();
    const std::string &tmp = temporary.value();
    const auto fail = [&](int err) -> Status {
        out.reset();
        ::unlink(tmp.c_str());
        return systemError(err);
    };

    if (old.valid()) {
        // The umask narrowed the mode at creation; give it back in full,
        // and the owner too where we may (root saving a user's file).
        if (::fchmod(out.get(), mode) != 0)
            return fail(errno);
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)!::fchown(out.get(), st.st_uid, st.st_gid);
    }
    if (const int err = writeHead(out.get(), head))
        return fail(err);
    if (old.valid() && keepTail) {
        if (const int err = copyTail(old.get(), out.get(), static_cast<off_t>(head.size())))
            return fail(err);
    }
    if (const int planted = detail::plantedFailure(SaveStep::Flush))
        return fail(planted);
    if (::fsync(out.get()) != 0)
        return fail(errno);
    if (const int err = out.close())
        return fail(err);
    if (const int planted = detail::plantedFailure(SaveStep::Replace))
        return fail(planted);
    if (::rename(tmp.c_str(), file.c_str()) != 0)
        return fail(errno);

    // Make the rename itself durable; a folder that cannot be synced
    // (some file systems refuse) leaves the save done all the same.
    const std::string folder = folderOf(file);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());

    removeStaleTemporaries(folder, head.size());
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
    Fd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid())
        return 0;
    DIR *dir = ::fdopendir(dirFd.get());
    if (!dir)
        return 0;
    const int fd = dirFd.release();  // closedir closes it
    const std::time_t now = std::time(nullptr);
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(kStaleTemporaryAge).count();
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::optional<std::uint64_t> pid = temporaryNameProcess(entry->d_name);
        if (!pid)
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || static_cast<std::uint64_t>(st.st_size) != size)
            continue;
        if (st.st_mtime > now - age)
            continue;
        if (processRunning(*pid))
            continue;
        if (::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool processRunning(std::uint64_t pid)
{
    // 0 and numbers beyond pid_t would address process groups or wrap;
    // no save of this program carries them, so leave such files alone.
    if (pid == 0 || pid > static_cast<std::uint64_t>(INT_MAX))
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::uint64_t currentProcessId()
{
    return static_cast<std::uint64_t>(::getpid());
}

void useBinaryStandardOutput()
{
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_OWN_ALLOCATOR 1
#endif

std::optional<std::size_t> heapInUse()
{
    // AddressSanitizer brings its own allocator, of which glibc knows
    // nothing.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && !defined(KELVANE_OWN_ALLOCATOR)
    return static_cast<std::size_t>(mallinfo2().uordblks);
#else
    return std::nullopt;
#endif
}

std::optional<std::size_t> residentSize()
{
    // Linux tells in /proc; other systems say nothing here.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            std::size_t kib = 0;
            if (fields >> kib)
                return kib * 1024;
        }
    }
    return std::nullopt;
}

} // namespace kelvane::os
