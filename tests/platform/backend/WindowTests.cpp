#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics/Image.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Opens the demo in a real SDL window on a virtual X display and reads back what the
// window shows.
TEST(WindowTests, WindowOpensUnderXvfbAndShowsTheScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = fs::temp_directory_path() / ("tavo-window-" + std::to_string(::getpid()) + ".png");
    std::string command = std::string("xvfb-run -a -s '-screen 0 800x1200x24' ") + TAVO_UI_DEMO +
                          " --screenshot " + shot.string() + " --exit >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto image = Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    Color bar = image->pixel(20, 20);  // the demo's red title bar
    EXPECT_GT(bar.red, 0.8);
    EXPECT_LT(bar.green, 0.4);
    fs::remove(shot);
}

}  // namespace
}  // namespace platform
