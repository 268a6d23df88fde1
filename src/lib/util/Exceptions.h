#pragma once
// The exception family of the whole program. Every failure is one of these;
// callers that show messages rely on the class to decide how.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelvo {

// Base of every exception the program raises itself.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Expected user-level failure: shown to the user as it reads.
class EWarning : public Exception {
public:
    using Exception::Exception;
};

// Silent cancel of an action (the user's "No" or "Annulla").
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

// Internal consistency failure (the platform's assertion).
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Bad argument to a routine: index out of range, bad conversion, ...
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file-system call failed; the message is the system's text.
class EInOutError : public Exception {
public:
    EInOutError(const std::string &message, int code = 0) : Exception(message), ErrorCode(code) {}
    int ErrorCode;
};

// A database call failed without a native error number.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A database call failed with the Jet error number of the failure.
class EADOError : public EDatabaseError {
public:
    EADOError(const std::string &message, int32_t nativeError)
        : EDatabaseError(message), NativeError(nativeError) {}
    int32_t NativeError;
};

// Raised by the XML document wrapper.
class EXMLError : public Exception {
public:
    using Exception::Exception;
};

// Raises EAssertionFailed naming the unit when the condition does not hold.
inline void Assert(bool condition, const char *unit, const char *what)
{
    if (!condition)
        throw EAssertionFailed(std::string("Assertion failure (") + what + ") in " + unit);
}

} // namespace kelvo
