#pragma once
// The per-install home, laid out like the phone's sandbox:
//   $TAVO_HOME (default $XDG_DATA_HOME/tavo, else ~/.local/share/tavo)
//     Documents/  Library/  Library/Caches/  Library/Documentation/  Library/Preferences/  tmp/
// Folders are created on first use, private to the user (0700); Documents, Library and tmp
// are made so once per run whatever an earlier version left, while a home the user named
// keeps its own mode. Tests point the home at a fresh temporary folder.

#include <filesystem>
#include <string>

namespace platform::paths {

std::filesystem::path home();
void setHome(const std::filesystem::path& home);  // tests and --home

std::filesystem::path documents();
std::filesystem::path library();
std::filesystem::path caches();
std::filesystem::path documentation();
std::filesystem::path preferences();
std::filesystem::path tmp();

// The resources folder (pictures, interface files, string table, config): $TAVO_RESOURCES,
// else the resources/ folder beside the executable's source tree.
std::filesystem::path resources();
void setResources(const std::filesystem::path& folder);

// True when `candidate`, resolved, stays inside `folder` (no "..", no link out).
bool isInside(const std::filesystem::path& candidate, const std::filesystem::path& folder);

}  // namespace platform::paths
