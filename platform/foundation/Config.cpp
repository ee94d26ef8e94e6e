/*
 * Keeps a JSON tree and resolves dotted keys against it, looking at the environment first on every
 * lookup. The typed getters share that lookup and use their fallback when it gives nil or null. A
 * failed load leaves an empty dictionary, and a reload replaces the whole tree, dropping earlier
 * set() changes.
 */
#include "platform/foundation/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"

namespace platform {

Config& Config::shared() {
    static Config config;
    return config;
}

Config::Config() { reload(); }

void Config::reload() {
    auto path = paths::resources() / "config.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto parsed = json::parse(buffer.str());
    if (!parsed || !parsed->isDictionary()) {
        logError("config", "cannot read " + path.string());
        values_ = Value(Dictionary());
        return;
    }
    values_ = std::move(*parsed);
}

Value Config::lookup(std::string_view key) const {
    std::string envName = "TAVO_";
    for (char c : key) envName += (c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Read anew each time, so an override also hides a value stored by set(); it arrives as text,
    // even for integer().
    if (const char* env = std::getenv(envName.c_str())) return Value(std::string(env));
    const Value* node = &values_;
    for (const std::string& part : split(key, ".")) {
        node = &(*node)[part];
        if (node->isNil()) return Value();
    }
    return *node;
}

std::string Config::text(std::string_view key, std::string_view fallback) const {
    Value v = lookup(key);
    if (v.isNilOrNull()) return std::string(fallback);
    // The key test ends the recursion: a "server" value that itself held "{server}" would
    // otherwise call this without end.
    std::string text = v.stringValue();
    // Hosts name the one server base as "{server}", so one setting moves them all.
    if (key != "server" && contains(text, "{server}")) text = replacingAll(text, "{server}", this->text("server"));
    return text;
}

std::int64_t Config::integer(std::string_view key, std::int64_t fallback) const {
    Value v = lookup(key);
    return v.isNilOrNull() ? fallback : v.integerValue();
}

void Config::set(std::string_view key, Value value) {
    std::vector<std::string> parts = split(key, ".");
    Value* node = &values_;
    // For "hosts.api" the loop steps into "hosts" and the last line stores "api". A non-dictionary
    // found on the way is replaced, losing its value.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Dictionary& d = node->mutableDictionary();
        node = &d[parts[i]];
        if (!node->isDictionary()) *node = Value(Dictionary());
    }
    node->mutableDictionary().set(parts.back(), std::move(value));
}

}  // namespace platform
