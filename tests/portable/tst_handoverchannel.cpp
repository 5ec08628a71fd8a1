// The hand-over channel between two starts of the program, on every
// system the core builds for: a Unix-domain socket here, a named pipe on
// Windows (run under Wine). The second start is a thread of its own.

#include "filefixture.h"
#include "model/os/handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace kelvane;
using namespace kelvane::testfiles;
using namespace std::chrono_literals;
using os::HandOverOutcome;

namespace {

// A place of this test's own to listen at.
class Endpoint {
public:
    Endpoint()
    {
#ifdef _WIN32
        const Result<std::string> base = os::handOverEndpoint();
        EXPECT_TRUE(base.ok());
        m_name = (base.ok() ? base.value() : std::string("\\\\.\\pipe\\kelvane")) + "-test-"
                 + std::to_string(std::random_device{}());
#else
        // Only a folder nobody else may enter holds an endpoint.
        fs::permissions(m_dir.path(), fs::perms::owner_all, fs::perm_options::replace);
        m_name = utf8(m_dir / "s");
#endif
    }
    const std::string &name() const { return m_name; }

private:
#ifndef _WIN32
    TempDir m_dir;
#endif
    std::string m_name;
};

// Whether a second program may be refused the place of a running one
// here. Windows refuses a pipe's first instance a second time
// (FILE_FLAG_FIRST_PIPE_INSTANCE); Wine, which these tests run under on
// Linux, creates it anyway.
bool secondListenerRefused()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
#else
    return true;
#endif
}

// Serves until `done` holds or 20 s have passed; the messages that came.
template <typename Done>
std::vector<std::string> serveUntil(os::HandOverServer &server, Done done)
{
    std::vector<std::string> got;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        for (std::string &m : server.serve(100ms))
            got.push_back(std::move(m));
    }
    return got;
}

} // namespace

TEST(HandOverChannel, messageArrivesWholeAndIsAcknowledged)
{
    const Endpoint endpoint;
    auto server = os::HandOverServer::listen(endpoint.name());
    ASSERT_TRUE(server.ok());
    // A name with a newline, a non-ASCII letter and a byte that is no UTF-8.
    const std::string message = "C:\\rooms\\a\nb \xc3\xa9t\xc3\xa9 \xff.rcf";
    std::atomic<int> outcome = -1;
    std::thread second([&] { outcome = int(os::handOver(endpoint.name(), message, 20s)); });
    const auto got = serveUntil(*server.value(), [&] { return outcome >= 0; });
    second.join();
    EXPECT_EQ(outcome.load(), int(HandOverOutcome::Taken));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front(), message);
}

TEST(HandOverChannel, secondListenerIsRefused)
{
    const Endpoint endpoint;
    auto first = os::HandOverServer::listen(endpoint.name());
    ASSERT_TRUE(first.ok());
    if (!secondListenerRefused())
        GTEST_SKIP() << "Wine does not refuse a pipe's first instance twice";
    EXPECT_FALSE(os::HandOverServer::listen(endpoint.name()).ok());
}

TEST(HandOverChannel, nothingListening)
{
    const Endpoint endpoint;
    EXPECT_EQ(os::handOver(endpoint.name(), "x", 2s), HandOverOutcome::NoProgram);
}

// A program that listens but does not serve (stopped, or hung) is busy,
// never stale: its place stays its own.
TEST(HandOverChannel, silentProgramIsBusyAndKeepsItsPlace)
{
    const Endpoint endpoint;
    auto stopped = os::HandOverServer::listen(endpoint.name());
    ASSERT_TRUE(stopped.ok());
    EXPECT_EQ(os::handOver(endpoint.name(), "x", 200ms), HandOverOutcome::Busy);
    if (secondListenerRefused()) {
        EXPECT_FALSE(os::HandOverServer::listen(endpoint.name()).ok());
    }

    // Once it serves again, the next start is taken.
    std::atomic<int> outcome = -1;
    std::thread second([&] { outcome = int(os::handOver(endpoint.name(), "later", 20s)); });
    const auto got = serveUntil(*stopped.value(), [&] { return outcome >= 0; });
    second.join();
    EXPECT_EQ(outcome.load(), int(HandOverOutcome::Taken));
    EXPECT_NE(std::find(got.begin(), got.end(), "later"), got.end());
}

TEST(HandOverChannel, messageOverTheBoundIsNotTaken)
{
    const Endpoint endpoint;
    auto server = os::HandOverServer::listen(endpoint.name());
    ASSERT_TRUE(server.ok());
    std::atomic<int> outcome = -1;
    std::thread second(
        [&] { outcome = int(os::handOver(endpoint.name(), std::string(os::kMaxHandOverMessage + 1, 'x'), 2s)); });
    const auto got = serveUntil(*server.value(), [&] { return outcome >= 0; });
    second.join();
    EXPECT_NE(outcome.load(), int(HandOverOutcome::Taken));
    EXPECT_TRUE(got.empty());
}
