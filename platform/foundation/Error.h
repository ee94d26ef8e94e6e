#pragma once
// Local failures as values: a domain, a code and a message for the log (never a secret).
//
// Result<T> holds either a value or an Error; Result<void> only tells success or the Error.
// Every fallible operation answers with one of these, true on success. Nothing of this layer
// throws across its boundary, and the compiler holds callers to testing the result: a
// failure dropped on purpose is spelled `(void)` with the reason beside it.

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string domain;     // "posix", "plist", "archive", "file" ...
    std::int64_t code = 0;  // errno for "posix", else the domain's own code
    std::string message;

    // An error of the "posix" domain from errno (or the given number) and what was tried.
    static Error posix(std::string what, int number = errno);

    // "domain code: message", the form the log shows.
    std::string description() const { return domain + " " + std::to_string(code) + ": " + message; }
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : storage_(std::move(value)) {}
    Result(Error error) : storage_(std::move(error)) {}

    bool ok() const { return storage_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(storage_); }
    const T& value() const& { return std::get<0>(storage_); }
    T&& value() && { return std::get<0>(std::move(storage_)); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    const Error& error() const { return std::get<1>(storage_); }

private:
    std::variant<T, Error> storage_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const { return error_; }

private:
    Error error_;
    bool ok_ = true;
};

}  // namespace platform
