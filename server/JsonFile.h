#pragma once
// Small JSON state files of the server, replaced atomically (written aside, then renamed),
// so a crash never leaves half a file.

#include <filesystem>
#include <optional>

#include "platform/foundation/Value.h"

namespace server::json_file {

std::optional<platform::Value> read(const std::filesystem::path& file);
bool write(const std::filesystem::path& file, const platform::Value& value);

}  // namespace server::json_file
