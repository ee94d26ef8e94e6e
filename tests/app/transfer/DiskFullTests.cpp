// What the user sees when the disk fills: mid-download, and at a launch on a full disk.
// The client runs as transfer_disk_child on a tmpfs of its own, which it fills and frees,
// against this test's stand-in server, and prints what its offline tab showed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "server/Fault.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace tavo::testing {
namespace {

struct ChildRun {
    int exitStatus = -1;
    std::map<std::string, std::string> seen;  // "name=value" lines of its output
};

class DiskFullTest : public DownloadQueueTest {
protected:
    ChildRun run(const std::string& scenario) {
        std::filesystem::create_directories(childHome());
        std::vector<std::string> arguments{scenario, childHome().string(), server_->baseUrl(), kCatalogueVideo,
                                           serverFile(kCatalogueVideo, "wvga").string()};
        if (const char* pictures = std::getenv("TAVO_SCREENSHOT_DIR"); pictures && *pictures)
            arguments.push_back(pictures);
        ChildEnd end = runToEnd(paths::kDiskChild, arguments);
        ChildRun result;
        result.exitStatus = end.signal ? 128 + end.signal : end.exitStatus;
        std::size_t start = 0;
        while (start < end.output.size()) {
            std::size_t stop = end.output.find('\n', start);
            if (stop == std::string::npos) stop = end.output.size();
            const std::string line = end.output.substr(start, stop - start);
            if (auto equals = line.find('='); equals != std::string::npos)
                result.seen[line.substr(0, equals)] = line.substr(equals + 1);
            start = stop + 1;
        }
        return result;
    }
};

TEST_F(DiskFullTest, ADiskThatFillsMidDownloadShowsTheRowPausedAndResumesToAnIdenticalFile) {
    // Paced, so that the disk fills with the file two fifths down.
    server_->faults().setForPath("/media/", server::Fault::throttle(250000));
    ChildRun child = run("fills");
    ASSERT_EQ(child.exitStatus, 0);
    auto& seen = child.seen;
    EXPECT_TRUE(seen["before.rowState"].starts_with("缓存中 ")) << seen["before.rowState"];
    EXPECT_EQ(seen["stateAfterFill"], "5");
    EXPECT_EQ(seen["full.rowState"], "点击继续") << "paused at once, not downloading until a save gets through";
    EXPECT_EQ(seen["full.footer"], seen["full.footerNow"]) << "the free space read again";
    EXPECT_NE(seen["full.footer"], seen["before.footer"]);
    EXPECT_EQ(seen["identical"], "1") << "resumed to the server's file, byte for byte";
    EXPECT_EQ(seen["rows"], "1");
}

TEST_F(DiskFullTest, ALaunchOnAFullDiskSaysWhyTheListIsEmptyAndShowsTheRowsOnceSpaceFrees) {
    ChildRun child = run("full-launch");
    ASSERT_EQ(child.exitStatus, 0);
    auto& seen = child.seen;
    EXPECT_EQ(seen["storeOpen"], "0");
    EXPECT_EQ(seen["full.cover"], "存储空间不足|清理空间后轻触重试");
    EXPECT_EQ(seen["full.footer"], seen["full.footerNow"]);
    EXPECT_EQ(seen["storeOpenAfterFreeing"], "1");
    EXPECT_EQ(seen["freed.cover"], "");
    EXPECT_EQ(seen["freed.downloaded"], "已完成(1)");
    EXPECT_EQ(seen["freed.caching"], "缓存中(1)");
    EXPECT_EQ(seen["freedCaching.rowState"], "点击继续");
}

}  // namespace
}  // namespace tavo::testing
