#pragma once
// The test servers' data folders: one for each generator, named by its digests
// (catalogue/GeneratorDigest.h), below one parent folder that every test binary of the
// machine shares. Checkouts whose generators differ (other branches, side by side on one
// machine) so keep a folder each, instead of making one shared folder again under each
// other's running tests. A folder no test has started from for three days is emptied, but
// for its lock file, the first time a test process asks for its own.

#include <chrono>
#include <filesystem>
#include <string>

namespace server {

class TestDataFolders {
public:
    static constexpr std::chrono::hours kUnusedFor{72};

    // The folder of this build's generator below `parent`; the first call of a process
    // empties the unused folders beside it.
    static std::filesystem::path inUse(const std::filesystem::path& parent);
    // The folder's name: a digest of the generator's digests.
    static std::string name();
    // Empties the folders below `parent` but `kept` that no test has started from since
    // `since`.
    static void emptyUnused(const std::filesystem::path& parent, const std::filesystem::path& kept,
                            std::filesystem::file_time_type since);
};

}  // namespace server
