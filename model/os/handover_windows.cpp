#include "model/os/handover.h"
#include "model/os/winhandle.h"
#include "model/os/os.h"

#include <algorithm>
#include <optional>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <sddl.h>

namespace kelvane::os {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using detail::Handle;

Error systemError(DWORD code)
{
    return Error{static_cast<int>(code), errorText(static_cast<int>(code))};
}

// The SID of the user a process runs as, in its text form ("S-1-5-...").
std::wstring userOfProcess(HANDLE process)
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    Handle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.data());
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(user->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

std::wstring thisUser()
{
    return userOfProcess(GetCurrentProcess());
}

std::wstring userOfProcessId(ULONG pid)
{
    Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process.valid())
        return {};
    return userOfProcess(process.get());
}

std::wstring wideAscii(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

DWORD remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 60'000));
}

// One overlapped read or write that gives up at `deadline`; the count of
// bytes moved, or nothing.
std::optional<DWORD> transfer(HANDLE pipe, bool writing, void *data, DWORD size, Clock::time_point deadline)
{
    OVERLAPPED overlapped{};
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.valid())
        return std::nullopt;
    overlapped.hEvent = event.get();
    DWORD moved = 0;
    const BOOL started = writing ? WriteFile(pipe, data, size, &moved, &overlapped)
                                 : ReadFile(pipe, data, size, &moved, &overlapped);
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    if (WaitForSingleObject(event.get(), remainingMs(deadline)) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &overlapped, &moved, TRUE);
        return std::nullopt;
    }
    if (!GetOverlappedResult(pipe, &overlapped, &moved, FALSE))
        return std::nullopt;
    return moved;
}

bool writeAll(HANDLE pipe, std::string_view bytes, Clock::time_point deadline)
{
    std::string copy(bytes);
    std::size_t done = 0;
    while (done < copy.size()) {
        const auto n = transfer(pipe, true, copy.data() + done, static_cast<DWORD>(copy.size() - done), deadline);
        if (!n || *n == 0)
            return false;
        done += *n;
    }
    return true;
}

bool readExactly(HANDLE pipe, std::string &into, std::size_t size, Clock::time_point deadline)
{
    into.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const auto n = transfer(pipe, false, into.data() + done, static_cast<DWORD>(size - done), deadline);
        if (!n || *n == 0)
            return false;
        done += *n;
    }
    return true;
}

// A pipe that only this user may open; INVALID_HANDLE_VALUE with the
// error set when it cannot be made.
HANDLE createInstance(const std::wstring &name, bool first)
{
    const std::wstring descriptor = L"D:P(A;;GA;;;" + thisUser() + L")";
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &sd, nullptr))
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    DWORD mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
    if (first)
        mode |= FILE_FLAG_FIRST_PIPE_INSTANCE;
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), mode,
                                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_REJECT_REMOTE_CLIENTS,
                                         PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, &sa);
    const DWORD error = GetLastError();
    LocalFree(sd);
    SetLastError(error);
    return pipe;
}

} // namespace

Result<std::string> handOverEndpoint()
{
    const std::wstring sid = thisUser();
    if (sid.empty())
        return systemError(GetLastError());
    // A SID is ASCII.
    return "\\\\.\\pipe\\kelvane-" + std::string(sid.begin(), sid.end());
}

HandOverOutcome handOver(const std::string &endpoint, std::string_view message, milliseconds timeout)
{
    if (message.size() > kMaxHandOverMessage)
        return HandOverOutcome::NoProgram;
    const std::wstring name = wideAscii(endpoint);
    const auto deadline = Clock::now() + timeout;
    Handle pipe;
    for (;;) {
        pipe.reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (pipe.valid())
            break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return HandOverOutcome::NoProgram;
        if (error == ERROR_ACCESS_DENIED)
            return HandOverOutcome::NotOurs;
        if (error != ERROR_PIPE_BUSY || Clock::now() >= deadline)
            return HandOverOutcome::Busy;
        WaitNamedPipeW(name.c_str(), std::max<DWORD>(remainingMs(deadline), 1));
    }
    ULONG server = 0;
    if (!GetNamedPipeServerProcessId(pipe.get(), &server) || userOfProcessId(server) != thisUser())
        return HandOverOutcome::NotOurs;
    if (!writeAll(pipe.get(), handOverHeader(message.size()) + std::string(message), Clock::now() + timeout))
        return HandOverOutcome::Busy;
    std::string answer;
    if (!readExactly(pipe.get(), answer, 1, Clock::now() + timeout) || answer[0] != kHandOverAck)
        return HandOverOutcome::Busy;
    return HandOverOutcome::Taken;
}

struct HandOverServer::Impl {
    std::wstring name;
    Handle pipe;
    Handle event;
    OVERLAPPED overlapped{};
    bool pending = false;

    // Starts waiting for the next client; true when one is there already.
    bool startWaiting()
    {
        for (;;) {
            overlapped = OVERLAPPED{};
            overlapped.hEvent = event.get();
            ResetEvent(event.get());
            if (ConnectNamedPipe(pipe.get(), &overlapped))
                return true;
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_CONNECTED)
                return true;
            // A client came and went before it was served (a start that
            // gave up waiting): the instance stays taken until it is
            // disconnected, and every later start would find it busy.
            if (error == ERROR_NO_DATA) {
                DisconnectNamedPipe(pipe.get());
                continue;
            }
            pending = error == ERROR_IO_PENDING;
            return false;
        }
    }

    // Serves the connected client: its user, its message, the answer.
    void serveClient(std::vector<std::string> &messages)
    {
        ULONG client = 0;
        if (GetNamedPipeClientProcessId(pipe.get(), &client) && userOfProcessId(client) == thisUser()) {
            const auto deadline = Clock::now() + kHandOverIdle;
            std::string header;
            if (readExactly(pipe.get(), header, 4, deadline)) {
                std::size_t size = 0;
                for (int i = 3; i >= 0; --i)
                    size = (size << 8) | static_cast<unsigned char>(header[static_cast<std::size_t>(i)]);
                std::string message;
                if (size <= kMaxHandOverMessage && readExactly(pipe.get(), message, size, deadline)) {
                    messages.push_back(std::move(message));
                    writeAll(pipe.get(), std::string(1, kHandOverAck), Clock::now() + kHandOverIdle);
                    FlushFileBuffers(pipe.get());
                }
            }
        }
        DisconnectNamedPipe(pipe.get());
    }
};

HandOverServer::HandOverServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Result<std::unique_ptr<HandOverServer>> HandOverServer::listen(const std::string &endpoint)
{
    auto impl = std::make_unique<Impl>();
    impl->name = wideAscii(endpoint);
    // A pipe ends with its last program, so none is ever left over; the
    // first instance fails when another program has one of this name.
    impl->pipe.reset(createInstance(impl->name, true));
    if (!impl->pipe.valid())
        return systemError(GetLastError());
    impl->event.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!impl->event.valid())
        return systemError(GetLastError());
    return std::unique_ptr<HandOverServer>(new HandOverServer(std::move(impl)));
}

HandOverServer::~HandOverServer()
{
    if (m_impl->pending) {
        CancelIo(m_impl->pipe.get());
        DWORD ignored = 0;
        GetOverlappedResult(m_impl->pipe.get(), &m_impl->overlapped, &ignored, TRUE);
    }
}

std::vector<std::string> HandOverServer::serve(milliseconds wait)
{
    Impl &d = *m_impl;
    std::vector<std::string> messages;
    const auto deadline = Clock::now() + wait;
    while (messages.empty()) {
        bool connected = false;
        if (!d.pending)
            connected = d.startWaiting();
        if (!connected) {
            if (!d.pending || WaitForSingleObject(d.event.get(), remainingMs(deadline)) != WAIT_OBJECT_0)
                break;
            DWORD ignored = 0;
            d.pending = false;
            connected = GetOverlappedResult(d.pipe.get(), &d.overlapped, &ignored, FALSE) != 0;
        }
        if (connected)
            d.serveClient(messages);
        else
            DisconnectNamedPipe(d.pipe.get());
        if (Clock::now() >= deadline)
            break;
    }
    return messages;
}

} // namespace kelvane::os
