// The GL driver's shader cache once went under the user's own cache folder
// (~/.cache/mesa_shader_cache). With the folders the app points it to, a program built on
// a fresh context leaves nothing outside the app's home, and its cache lands inside it.
// The context is made in a process of its own (gl_library_files_child): the driver reads
// its folder once per process.

#include <gtest/gtest.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        found.push_back(it->path().string());
    return found;
}

TEST(LibraryFilesTest, TheShaderCacheStaysInTheAppsHome) {
    char userPattern[] = "/tmp/tavo-gl-user-XXXXXX";
    char homePattern[] = "/tmp/tavo-gl-home-XXXXXX";
    const fs::path user = mkdtemp(userPattern), home = mkdtemp(homePattern);
    // The driver's own choice is the user's cache folder: XDG_CACHE_HOME, or else the home
    // the password database names (not HOME), so the test names one inside `user`.
    std::vector<std::string> variables{"HOME=" + user.string(), "XDG_CACHE_HOME=" + (user / ".cache").string()};
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "HOME" && name != "XDG_CACHE_HOME" && name != "MESA_SHADER_CACHE_DIR" &&
            name != "MESA_GLSL_CACHE_DIR" && name != "MESA_SHADER_CACHE_DISABLE")
            variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = tavo::testing::paths::kLibraryFilesChild, folder = home.string();
    char* argv[] = {program.data(), folder.data(), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto outside = filesUnder(user);
    EXPECT_TRUE(outside.empty()) << outside.front();
    EXPECT_FALSE(filesUnder(home / "Library" / "Caches" / "mesa_shader_cache").empty());
    fs::remove_all(user);
    fs::remove_all(home);
}

}  // namespace
}  // namespace platform
