#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kelvane {

// An error as a value: a number (0 when the system gave none) and the
// text a user is shown.
struct Error {
    int code = 0;
    std::string text;
};

// The outcome of an operation that can fail: a value or an Error.
template <typename T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<T>(m_state); }
    T &value() { return std::get<T>(m_state); }
    const Error &error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Result of an operation that yields nothing but can fail.
struct Done {};
using Status = Result<Done>;

inline Status success() { return Done{}; }

} // namespace kelvane
