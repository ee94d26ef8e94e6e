// Part files and the sweep of leftovers: what a writer that was killed left goes, what a
// live writer holds (in this process or another) stays, and nothing but part files is
// touched.

#include "platform/foundation/PartFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "tests/platform/foundation/TemporaryHome.h"
#include "tests/support/ForkedLoop.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

class PartFileTest : public TemporaryHome {
protected:
    std::set<std::string> namesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
};

// A process of its own that makes `path` as its part file and keeps it until it is killed.
class WriterProcess {
public:
    explicit WriterProcess(fs::path path)
        : loop_(0, [path](int step) {
              if (step == 0) {
                  auto made = PartFile::create(path);
                  if (!made) return false;
                  new PartFile(std::move(*made));  // held until the process ends
                  return true;
              }
              ::pause();
              return true;
          }) {}
    bool holding() { return loop_.started() && loop_.awaitSteps(1); }
    bool kill() { return loop_.kill(); }

private:
    tavo::testing::ForkedLoop loop_;
};

TEST_F(PartFileTest, PartFileNamesAreHiddenAndEndInPart) {
    struct Row {
        const char* name;
        bool part;
    };
    const Row rows[] = {{".video.mp4.123456.part", true},
                        {".20140521143005-3.part", true},
                        {".x.part", true},
                        {"video.mp4", false},
                        {"clip.part", false},
                        {".part", false},
                        {".hidden", false},
                        {".video.mp4.part.tmp", false}};
    for (const auto& row : rows) EXPECT_EQ(PartFile::isPartFileName(row.name), row.part) << row.name;
}

TEST_F(PartFileTest, TheSweepTakesOnlyWhatAKilledWriterLeft) {
    const fs::path folder = home / "localViode";
    fs::create_directories(folder);
    WriterProcess killed(folder / ".video.mp4.111111.part");
    ASSERT_TRUE(killed.holding());
    ASSERT_TRUE(killed.kill());
    WriterProcess running(folder / ".20140521143005-0.part");
    ASSERT_TRUE(running.holding());
    auto own = PartFile::create(folder / ".video.mp4.222222.part");
    ASSERT_TRUE(own.ok()) << own.error().message;
    EXPECT_FALSE(PartFile::create(own->path()).ok()) << "a name in use is never taken over";
    for (const char* name : {"video.mp4", "20140521143005.mp4", ".hidden", "clip.part"})
        std::ofstream(folder / name) << "movie";
    fs::create_directory(folder / ".folder.part");
    std::ofstream(home / "outside.mp4") << "kept";
    fs::create_symlink(home / "outside.mp4", folder / ".link.part");

    EXPECT_EQ(PartFile::removeAbandoned(folder), 1);
    const std::set<std::string> kept{".20140521143005-0.part",
                                     ".video.mp4.222222.part",
                                     "video.mp4",
                                     "20140521143005.mp4",
                                     ".hidden",
                                     "clip.part",
                                     ".folder.part",
                                     ".link.part"};
    EXPECT_EQ(namesIn(folder), kept);
    EXPECT_TRUE(fs::exists(home / "outside.mp4"));

    // Once its writer is gone, each goes too.
    ASSERT_TRUE(running.kill());
    own = PartFile::create(folder / ".spare.part");  // lets the first go
    EXPECT_EQ(PartFile::removeAbandoned(folder), 2);
    EXPECT_FALSE(fs::exists(folder / ".20140521143005-0.part"));
    EXPECT_FALSE(fs::exists(folder / ".video.mp4.222222.part"));
    EXPECT_TRUE(fs::exists(folder / ".spare.part")) << "still held";
}

}  // namespace
}  // namespace platform::testing
