#pragma once
// Small JSON state files of the server, replaced atomically (written to a temporary file
// beside the target, fsynced, then renamed over it), so a crash never leaves half a file.

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "platform/foundation/Value.h"

namespace server::json_file {

std::optional<platform::Value> read(const std::filesystem::path& file);
// The new file gets `mode`: 0600 for files that hold secrets.
bool write(const std::filesystem::path& file, const platform::Value& value, mode_t mode = 0644);

}  // namespace server::json_file
