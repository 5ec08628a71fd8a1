#pragma once

// The channel through which a later start of the program hands its file
// to the one already running for the same user.
//
// Only ever this user's: on POSIX a Unix-domain socket in a folder that
// this user owns and nobody else may enter, with the peer's user checked
// on both ends (SO_PEERCRED); on Windows a named pipe that carries the
// user's SID in its name, is made for this user alone, and whose other
// end's user is checked the same way.
//
// One message per connection: its length as four bytes (least
// significant first), then that many bytes, at most kMaxHandOverMessage.
// The server answers one byte, kHandOverAck, once the message is whole,
// and closes. A connection that stays silent for kHandOverIdle, or
// announces more than the bound, is dropped.

#include "model/result.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::os {

inline constexpr std::size_t kMaxHandOverMessage = 64 * 1024;
inline constexpr char kHandOverAck = 'K';
inline constexpr std::chrono::milliseconds kHandOverIdle{3000};

// Where this user's running program listens: on POSIX the socket's path
// in $XDG_RUNTIME_DIR when that folder is this user's alone, otherwise in
// a folder of the user's cache ($XDG_CACHE_HOME or ~/.cache) made for it
// with mode 0700; on Windows the pipe's name. An error when no such place
// can be had (a folder of another user, one others may write): the
// program then runs on its own and hands nothing over.
Result<std::string> handOverEndpoint();

// The first four bytes of a message of `size` bytes.
std::string handOverHeader(std::size_t size);

enum class HandOverOutcome {
    Taken,      // the running program acknowledged the message
    NoProgram,  // nothing listens there (no socket, or one left by a crash)
    Busy,       // something of this user listens but did not answer in time
    NotOurs,    // what listens belongs to another user: never talked to
};

// Hands `message` (at most kMaxHandOverMessage bytes) to the program
// listening at `endpoint`, waiting at most `timeout` for each step.
HandOverOutcome handOver(const std::string &endpoint, std::string_view message, std::chrono::milliseconds timeout);

// The running program's end. Serving happens in serve(), on whatever
// thread calls it; nothing runs in between.
class HandOverServer {
public:
    // Listens at `endpoint`. A socket that nothing listens on (left by a
    // program that crashed) is replaced; one that something answers on is
    // left alone and the call fails, as it does when the place cannot be
    // made.
    static Result<std::unique_ptr<HandOverServer>> listen(const std::string &endpoint);
    ~HandOverServer();
    HandOverServer(const HandOverServer &) = delete;
    HandOverServer &operator=(const HandOverServer &) = delete;

    // Accepts and reads for up to `wait` (returning early once a message
    // is whole) and returns the messages that arrived whole, each
    // acknowledged. Connections of other users are closed unread.
    std::vector<std::string> serve(std::chrono::milliseconds wait);

    struct Impl;

private:
    explicit HandOverServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace kelvane::os
