/*
 * Loads and saves one JSON value per file; a save is flushed and closed before the rename puts it
 * in place.
 */
#include "server/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/Json.h"

namespace server::json_file {

std::optional<platform::Value> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return platform::json::parse(buffer.str());
}

bool write(const std::filesystem::path& file, const platform::Value& value) {
    std::filesystem::path aside = file;
    // Appends to the name, so "a.json" becomes "a.json.writing" in the same folder, where a rename
    // can replace the target.
    aside += ".writing";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << platform::json::write(value);
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(aside, file, error);
    return !error;
}

}  // namespace server::json_file
