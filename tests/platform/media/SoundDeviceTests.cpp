// A process of its own, so that nothing has started SDL's audio before the test does. The
// output starts on the sound library itself (ALSA, not the silent driver the other tests
// use): whatever the machine has (no sound card here), what reaches standard error is our
// own lines, at most one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/media/AudioOutput.h"

namespace {

// Runs `work` with standard error sent to a file; what it wrote there.
template <typename Work>
std::string standardErrorOf(Work work) {
    const auto file = std::filesystem::temp_directory_path() / ("tavo-sound-" + std::to_string(::getpid()));
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDERR_FILENO);
    ::close(out);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    std::filesystem::remove(file);
    return written.str();
}

TEST(SoundDevice, StartingTheOutputWritesOnlyOurOwnLine) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    platform::setLogLevel(platform::LogLevel::Info);  // as a user's run logs
    const std::string written = standardErrorOf([] { platform::AudioOutput::shared().start(); });
    std::istringstream lines(written);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(line.starts_with("tavo ")) << "a line of the sound library's: " << line;
    EXPECT_LE(count, 1) << written;
}

}  // namespace
