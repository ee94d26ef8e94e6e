/*
 * Turns JSON files into values and back, leaving the parsing and the atomic replacement to the
 * platform library.
 */
#include "server/support/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"

namespace server::json_file {

std::optional<platform::Value> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened, such as one not yet written, gives no value, so callers need
    // no check beforehand.
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return platform::json::parse(buffer.str());
}

bool write(const std::filesystem::path& file, const platform::Value& value, mode_t mode) {
    return platform::FileSystem::replaceAtomically(file, platform::json::write(value), mode).ok();
}

}  // namespace server::json_file
