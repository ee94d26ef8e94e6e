#pragma once
// Configuration of the build: server hosts, time-outs, the request-signing salts, the
// upload account and the outside services' keys. Read from resources/config.json; any
// entry can be overridden by an environment variable TAVO_<KEY> (dots and letters upper-
// cased, "hosts.api" → TAVO_HOSTS_API). The stand-in server reads the same file.
// A value may name the server base as "{server}" (the setting "server", TAVO_SERVER).
// Values may be secrets: never log them.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

class Config {
public:
    static Config& shared();

    // Dotted path into the JSON ("hosts.api"); the environment wins over the file.
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t integer(std::string_view key, std::int64_t fallback = 0) const;
    const Value& all() const { return values_; }

    // Tests: replace an entry (or the whole tree) for this process.
    void set(std::string_view key, Value value);
    void reload();

private:
    Config();
    Value lookup(std::string_view key) const;
    Value values_;
};

}  // namespace platform
