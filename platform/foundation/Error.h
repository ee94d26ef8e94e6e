#pragma once
// Local failures as values: an Error names its domain, a code within it and a message for
// the log. Result<T> is either a value or the Error that prevented it; nothing throws
// across a layer boundary.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string message;

    // "domain code: message", the form the log shows.
    std::string description() const {
        return domain + " " + std::to_string(code) + ": " + message;
    }
};

template <typename T>
class Result {
public:
    Result(T value) : storage_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : storage_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return storage_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(storage_); }
    const T& value() const& { return std::get<0>(storage_); }
    T&& value() && { return std::get<0>(std::move(storage_)); }
    const Error& error() const { return std::get<1>(storage_); }

private:
    std::variant<T, Error> storage_;
};

}  // namespace platform
