#include "model/os/handover.h"
#include "model/os/os.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvane::os {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char *kSocketName = "kelvane.socket";
constexpr const char *kFallbackFolder = "kelvane-runtime";
// More waiting connections than a person starting the program can make;
// beyond it the oldest is dropped.
constexpr std::size_t kMaxConnections = 32;

Error systemError(int code)
{
    return Error{code, errorText(code)};
}

class Socket {
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    Socket(Socket &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket &operator=(Socket &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A folder only this user may enter: a real folder (not a link), owned by
// this user, with no permission for group or others.
bool isPrivateFolder(const std::string &folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

Result<std::string> fallbackFolder()
{
    std::string cache;
    if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        cache = xdg;
    else if (const std::string home = homeFolder(); !home.empty())
        cache = home + "/.cache";
    else
        return Error{ENOENT, "There is no home folder for a private runtime folder."};
    if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
        return systemError(errno);
    const std::string folder = cache + '/' + kFallbackFolder;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return systemError(errno);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return systemError(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Error{EPERM, folder + " is not a folder of this user's own."};
    // Ours, but opened up by someone: close it again.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return systemError(errno);
    return folder;
}

// The address of a socket path, or nothing when the path is too long.
std::optional<sockaddr_un> addressOf(const std::string &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

bool peerIsThisUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == ::geteuid();
}

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

enum class Connect { Done, Nobody, Busy, Failed };

// A non-blocking connect: a listener whose queue is full (stopped, or
// flooded) makes a blocking one wait for ever.
Connect connectTo(int fd, const sockaddr_un &address, Clock::time_point deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return Connect::Done;
        if (errno == EINTR)
            continue;
        if (errno == ENOENT || errno == ECONNREFUSED)
            return Connect::Nobody;
        if (errno != EAGAIN && errno != EINPROGRESS)
            return Connect::Failed;
        if (Clock::now() >= deadline)
            return Connect::Busy;
        ::poll(nullptr, 0, 20);
    }
}

} // namespace

Result<std::string> handOverEndpoint()
{
    std::string folder;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && isPrivateFolder(runtime)) {
        folder = runtime;
    } else {
        Result<std::string> fallback = fallbackFolder();
        if (!fallback)
            return fallback;
        folder = fallback.value();
    }
    std::string path = folder + '/' + kSocketName;
    if (!addressOf(path))
        return Error{ENAMETOOLONG, errorText(ENAMETOOLONG)};
    return path;
}

HandOverOutcome handOver(const std::string &endpoint, std::string_view message, milliseconds timeout)
{
    const std::optional<sockaddr_un> address = addressOf(endpoint);
    if (!address || message.size() > kMaxHandOverMessage)
        return HandOverOutcome::NoProgram;
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s.valid())
        return HandOverOutcome::NoProgram;
    switch (connectTo(s.get(), *address, Clock::now() + timeout)) {
    case Connect::Done: break;
    case Connect::Busy: return HandOverOutcome::Busy;
    case Connect::Nobody:
    case Connect::Failed: return HandOverOutcome::NoProgram;
    }
    if (!peerIsThisUser(s.get()))
        return HandOverOutcome::NotOurs;

    const std::string frame = handOverHeader(message.size()) + std::string(message);
    std::string_view rest = frame;
    while (!rest.empty()) {
        if (!waitFor(s.get(), POLLOUT, Clock::now() + timeout))
            return HandOverOutcome::Busy;
        const ssize_t n = ::send(s.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return HandOverOutcome::Busy;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!waitFor(s.get(), POLLIN, deadline))
            return HandOverOutcome::Busy;
        char answer = 0;
        const ssize_t n = ::recv(s.get(), &answer, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return n == 1 && answer == kHandOverAck ? HandOverOutcome::Taken : HandOverOutcome::Busy;
    }
}

struct HandOverServer::Impl {
    struct Connection {
        Socket socket;
        std::string bytes;
        Clock::time_point idleUntil;
    };

    Socket listener;
    std::string path;
    ino_t inode = 0;
    std::deque<Connection> connections;

    void accept()
    {
        for (;;) {
            Socket s(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!s.valid())
                return;
            if (!peerIsThisUser(s.get()))
                continue;
            if (connections.size() >= kMaxConnections)
                connections.pop_front();
            connections.push_back(Connection{std::move(s), {}, Clock::now() + kHandOverIdle});
        }
    }

    // Reads what `c` has; true when it is done with (whole, refused or
    // closed), with a whole message appended to `messages`.
    static bool read(Connection &c, std::vector<std::string> &messages)
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(c.socket.get(), buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return false;
            if (n <= 0)
                return true;
            c.bytes.append(buffer, static_cast<std::size_t>(n));
            if (c.bytes.size() < 4)
                continue;
            std::size_t size = 0;
            for (int i = 3; i >= 0; --i)
                size = (size << 8) | static_cast<unsigned char>(c.bytes[static_cast<std::size_t>(i)]);
            if (size > kMaxHandOverMessage)
                return true;
            if (c.bytes.size() >= 4 + size) {
                messages.push_back(c.bytes.substr(4, size));
                const char ack = kHandOverAck;
                (void)::send(c.socket.get(), &ack, 1, MSG_NOSIGNAL);
                return true;
            }
        }
    }
};

HandOverServer::HandOverServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Result<std::unique_ptr<HandOverServer>> HandOverServer::listen(const std::string &endpoint)
{
    const std::optional<sockaddr_un> address = addressOf(endpoint);
    if (!address)
        return systemError(ENAMETOOLONG);
    auto impl = std::make_unique<Impl>();
    impl->listener = Socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!impl->listener.valid())
        return systemError(errno);
    const auto bindTo = [&] {
        return ::bind(impl->listener.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0;
    };
    if (!bindTo()) {
        if (errno != EADDRINUSE)
            return systemError(errno);
        // Replace only a socket that nobody listens on; anything else
        // stays where it is.
        struct stat st {};
        if (::lstat(endpoint.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
            return systemError(EADDRINUSE);
        Socket probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!probe.valid() || connectTo(probe.get(), *address, Clock::now()) != Connect::Nobody)
            return systemError(EADDRINUSE);
        if (::unlink(endpoint.c_str()) != 0 || !bindTo())
            return systemError(errno);
    }
    if (::listen(impl->listener.get(), 16) != 0)
        return systemError(errno);
    struct stat st {};
    if (::lstat(endpoint.c_str(), &st) == 0)
        impl->inode = st.st_ino;
    impl->path = endpoint;
    return std::unique_ptr<HandOverServer>(new HandOverServer(std::move(impl)));
}

HandOverServer::~HandOverServer()
{
    // Remove the socket only when it is still ours: a program started
    // after this one may have replaced it.
    struct stat st {};
    if (::lstat(m_impl->path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == m_impl->inode)
        ::unlink(m_impl->path.c_str());
}

std::vector<std::string> HandOverServer::serve(milliseconds wait)
{
    Impl &d = *m_impl;
    std::vector<std::string> messages;
    const auto deadline = Clock::now() + wait;
    for (;;) {
        const auto now = Clock::now();
        std::erase_if(d.connections, [now](const Impl::Connection &c) { return c.idleUntil <= now; });
        auto until = deadline;
        std::vector<pollfd> fds{{d.listener.get(), POLLIN, 0}};
        for (const Impl::Connection &c : d.connections) {
            fds.push_back({c.socket.get(), POLLIN, 0});
            until = std::min(until, c.idleUntil);
        }
        const int n = ::poll(fds.data(), fds.size(), remainingMs(until));
        if (n < 0 && errno != EINTR)
            return messages;
        if (n > 0) {
            // Connections first: accept() may drop the oldest.
            std::vector<bool> done(d.connections.size(), false);
            for (std::size_t i = 0; i < d.connections.size(); ++i) {
                if (fds[i + 1].revents != 0)
                    done[i] = Impl::read(d.connections[i], messages);
            }
            std::size_t i = 0;
            std::erase_if(d.connections, [&](const Impl::Connection &) { return done[i++]; });
            if (fds[0].revents != 0)
                d.accept();
        }
        if (!messages.empty() || Clock::now() >= deadline)
            return messages;
    }
}

} // namespace kelvane::os
