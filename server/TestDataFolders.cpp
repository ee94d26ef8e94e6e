/*
 * Names a data folder after the generator's digests and, once in a process, empties the sibling
 * folders that have gone unused. Other generators' folders are found by listing the parent, so no
 * register of them is kept.
 */
#include "server/TestDataFolders.h"

#include <mutex>
#include <string>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "server/catalogue/DataFolder.h"
#include "server/catalogue/GeneratorDigest.h"

namespace server {
namespace fs = std::filesystem;

std::string TestDataFolders::name() {
    constexpr std::size_t kLength = 16;  // 64 bits tell a machine's few generators apart
    return platform::digestHex(platform::Digest::Sha256,
                               std::string(generator_digest::kContent) + " " + generator_digest::kDrawing)
        .substr(0, kLength);
}

fs::path TestDataFolders::inUse(const fs::path& parent) {
    const fs::path folder = parent / name();
    // The flag is shared by the whole process: a later call with another parent gets its folder
    // but tidies nothing there.
    static std::once_flag tidied;
    std::call_once(tidied, [&] { emptyUnused(parent, folder, fs::file_time_type::clock::now() - kUnusedFor); });
    return folder;
}

void TestDataFolders::emptyUnused(const fs::path& parent, const fs::path& kept, fs::file_time_type since) {
    std::error_code error;
    // With the error code, a missing parent gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
        if (entry.path() == kept || !entry.is_directory(error)) continue;
        if (DataFolder::emptyUnusedSince(entry.path(), since))
            platform::logInfo("server", "emptied the unused test data folder " + entry.path().string());
    }
}

}  // namespace server
