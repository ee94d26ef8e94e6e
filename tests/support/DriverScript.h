#pragma once
// The committed driver scripts: docs/screenshots/<folder>/<name>, read with the folder's
// screenshot paths sent to the test's own screenshot folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Text.h"
#include "tests/support/TestPaths.h"

namespace tavo::testing {

// The script's text (empty, with a failed expectation, when it cannot be read).
inline std::string readDriverScript(const std::string& folder, const std::string& name,
                                    const std::filesystem::path& shotFolder) {
    const std::string where = "docs/screenshots/" + folder + "/";
    std::ifstream file(std::filesystem::path(paths::kSourceDir) / where / name);
    EXPECT_TRUE(file) << where << name;
    std::stringstream text;
    text << file.rdbuf();
    return platform::replacingAll(text.str(), where, (shotFolder / "").string());
}

}  // namespace tavo::testing
