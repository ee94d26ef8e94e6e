#include "platform/services/StateFile.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {
namespace fs = std::filesystem;

StateFile StateFile::named(std::string_view name) {
    fs::path folder = paths::library() / "Services";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return StateFile(folder / (std::string(name) + ".json"));
}

std::optional<Value> StateFile::read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto value = json::parse(buffer.str());
    if (!value) logWarning("services", "ignoring unreadable state file " + path_.filename().string());
    return value;
}

bool StateFile::write(const Value& value) const {
    fs::path temporary = path_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json::write(value);
        out.flush();
        if (!out) {
            logError("services", "cannot write state file " + path_.filename().string());
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path_, ec);
    if (ec) {
        logError("services", "cannot replace state file " + path_.filename().string());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

void StateFile::remove() const {
    std::error_code ec;
    fs::remove(path_, ec);
}

}  // namespace platform
