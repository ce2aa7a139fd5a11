#pragma once

#include <stdexcept>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

/// Base of every error that an event handler may raise; the application's standard
/// error box shows its message (see StandardErrorText).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

/// The run-time range error: an index or a length outside what a table or array allows.
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
    explicit ERangeError(const std::string& message) : Exception(message) {}
};

/// The text of the standard error box: the message with "." appended when its last
/// character sorts after "." (so "Fehler" becomes "Fehler.", "Fehler!" stays).
std::string StandardErrorText(const std::string& message);

} // namespace vcl

#pragma GCC visibility pop
