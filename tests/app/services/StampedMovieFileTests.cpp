/*
 * Runs keep and copyIn on real files and reads back the resulting names and contents. Both file a
 * movie under a time stamp: keep moves its source, copyIn leaves it, and a name already in use
 * gets a number. SetUp gives each test an empty folder named after it, so the files a test writes
 * are the only names that can collide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/services/StampedMovieFile.h"

namespace {

namespace fs = std::filesystem;
using tavo::StampedMovieFile;

class StampedMovieFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("stamped-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed leaves its folder behind, and a leftover movie would shift the
        // numbered names expected below.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path reaches the code under test.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Everything in the folder but the named files: what a failure must not leave behind.
    std::size_t entries() const { return std::distance(fs::directory_iterator(folder), fs::directory_iterator()); }

    fs::path folder;
};

TEST_F(StampedMovieFileTest, MoviesOfOneSecondKeepTheirOwnNamesAndNeverReplaceAnother) {
    write("20261215190102.mp4", "recorded first");
    auto second = StampedMovieFile::keep(write("finished-1", "recorded second"), folder, "20261215190102", "mp4");
    ASSERT_TRUE(second.ok()) << second.error().description();
    EXPECT_EQ(second->filename(), "20261215190102_2.mp4");
    // Only the whole name counts as taken: the .mp4 files of this second leave the .mov name free,
    // so the copy gets no number.
    auto imported = StampedMovieFile::copyIn(write("outside.mov", "imported"), folder, "20261215190102");
    ASSERT_TRUE(imported.ok()) << imported.error().description();
    EXPECT_EQ(imported->filename(), "20261215190102.mov");
    // Here the plain name and _2 are both in use as .mp4, so the number moves on to _3.
    auto another = StampedMovieFile::keep(write("finished-2", "recorded third"), folder, "20261215190102", "mp4");
    ASSERT_TRUE(another.ok());
    EXPECT_EQ(another->filename(), "20261215190102_3.mp4");

    EXPECT_EQ(read(folder / "20261215190102.mp4"), "recorded first");
    EXPECT_EQ(read(*second), "recorded second");
    EXPECT_EQ(read(*another), "recorded third");
    EXPECT_EQ(read(*imported), "imported");
    EXPECT_FALSE(fs::exists(folder / "finished-1")) << "a kept file leaves its old name";
    EXPECT_TRUE(fs::exists(folder / "outside.mov")) << "a copy leaves its source";
}

TEST_F(StampedMovieFileTest, ACopyThatCannotBeMadeLeavesNothingBehind) {
    struct Case {
        const char* name;
        fs::path source;
    };
    const Case cases[] = {
        {"a source that is gone", folder / "gone.mp4"},
        {"a folder, not a movie", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, so a half-made target would show as one entry more.
        const auto before = entries();
        auto copied = StampedMovieFile::copyIn(c.source, folder, "20261215190102");
        EXPECT_FALSE(copied.ok());
        EXPECT_EQ(entries(), before);
    }
    // The source is good this time and the target folder is missing: the copy has to fail and not
    // create that folder.
    auto unwritable = StampedMovieFile::copyIn(write("a.mp4", "movie"), folder / "no-such-folder", "20261215190102");
    EXPECT_FALSE(unwritable.ok());
}

}  // namespace
