#pragma once

// The one owner of a Windows handle for the Windows implementations of
// this folder (files, the hand-over pipe, events).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <utility>

namespace kelvane::os::detail {

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : m_h(h) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return m_h; }
    bool valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    // Gives the handle up without closing it.
    HANDLE release() { return std::exchange(m_h, INVALID_HANDLE_VALUE); }
    // Closes now; 0 or the error of a failed close.
    DWORD close()
    {
        const HANDLE h = release();
        if (h != INVALID_HANDLE_VALUE && h != nullptr && !CloseHandle(h))
            return GetLastError();
        return 0;
    }
    // Closes what it holds and takes `h`.
    void reset(HANDLE h = INVALID_HANDLE_VALUE)
    {
        (void)close();
        m_h = h;
    }

private:
    HANDLE m_h;
};

} // namespace kelvane::os::detail
