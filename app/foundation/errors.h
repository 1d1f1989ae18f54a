#pragma once
// App's error kinds. Their text forms are what the user-facing error mapping
// reads: a plain error is "Exception: <message>"; socket, time-out and format
// failures carry their kind's name in the text.
#include <stdexcept>
#include <string>

namespace app {

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& textForm) : std::runtime_error(textForm) {}
    const std::string textForm() const { return what(); }
};

// A plain error raised with a message ("Failed to load devices").
class AppException : public AppError {
public:
    explicit AppException(const std::string& message)
        : AppError("Exception: " + message), message_(message) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

class SocketException : public AppError {
public:
    explicit SocketException(const std::string& message, bool hasOsError = true)
        : AppError("SocketException: " + message), message_(message), hasOsError_(hasOsError) {}
    const std::string& message() const { return message_; }
    bool hasOsError() const { return hasOsError_; }

private:
    std::string message_;
    bool hasOsError_;
};

class TimeoutException : public AppError {
public:
    explicit TimeoutException(const std::string& message) : AppError("TimeoutException: " + message) {}
};

class FormatException : public AppError {
public:
    explicit FormatException(const std::string& message) : AppError("FormatException: " + message) {}
};

// Misuse of an object in the wrong state ("RootClient not initialized. ...").
class StateError : public AppError {
public:
    explicit StateError(const std::string& message) : AppError("Bad state: " + message), message_(message) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The text form of any error.
std::string errorTextForm(const std::exception& error);

}  // namespace app
