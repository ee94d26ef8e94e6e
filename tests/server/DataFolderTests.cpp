// What made a data folder. Its stamps once carried a version number kept by hand, so a
// change to the generator that nobody numbered passed on a warm cache and failed on a fresh
// one. They now name the generator's sources by the digests the build takes of them. The
// test servers keep a folder for each generator, so that checkouts of other generators on
// one machine do not make a shared one again under each other's tests, and those no test
// has started from for days are emptied.

#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/SourceFolder.h"
#include "server/TestDataFolders.h"
#include "server/catalogue/DataFolder.h"
#include "server/catalogue/GeneratorDigest.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string textOfFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The digest as the build takes it (cmake/GeneratorDigest.cmake), of the files as they are.
std::string digestOf(const std::vector<std::string>& files) {
    std::string lines;
    for (const std::string& file : files) {
        const std::string bytes = textOfFile(platform::paths::sourceFolder() / file);
        lines += file + " " + platform::digestHex(platform::Digest::Sha256, bytes) + "\n";
    }
    return platform::digestHex(platform::Digest::Sha256, lines);
}

class DataFolderStampTest : public ServerTest {};

TEST_F(DataFolderStampTest, TheStampsNameTheGeneratorsSourcesAsTheyAreNow) {
    // Every source of the generator's folder is in one digest or the other; the catalogue's
    // reader alone makes nothing.
    std::set<std::string> covered(generator_digest::kContentFiles.begin(), generator_digest::kContentFiles.end());
    covered.insert(generator_digest::kDrawingFiles.begin(), generator_digest::kDrawingFiles.end());
    const fs::path folder = platform::paths::sourceFolder() / "server" / "catalogue";
    std::size_t sources = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = "server/catalogue/" + entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        ++sources;
        if (name == "server/catalogue/Catalogue.h" || name == "server/catalogue/Catalogue.cpp") continue;
        EXPECT_TRUE(covered.contains(name)) << name << " makes the data folder but no stamp names it";
    }
    EXPECT_GT(sources, 10u) << "the sources were found";

    // The build's digests are of the sources as they are now.
    EXPECT_EQ(digestOf(generator_digest::kContentFiles), generator_digest::kContent);
    EXPECT_EQ(digestOf(generator_digest::kDrawingFiles), generator_digest::kDrawing);

    // And the folder the test server started from carries them.
    const std::string stamp = textOfFile(testDataFolder() / "stamp");
    EXPECT_NE(stamp.find(generator_digest::kContent), std::string::npos) << stamp;
    const std::string pictureStamp = textOfFile(testDataFolder() / "pictures" / "stamp");
    EXPECT_NE(pictureStamp.find(generator_digest::kDrawing), std::string::npos) << pictureStamp;
    EXPECT_EQ(testDataFolder().filename(), TestDataFolders::name()) << "the test servers' folder of this generator";
}

class TestDataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = fs::temp_directory_path() / ("tavo-test-data-folders-" + std::to_string(::getpid()));
        fs::remove_all(parent_);
        fs::create_directories(parent_);
    }
    void TearDown() override { fs::remove_all(parent_); }

    // A folder as a test server leaves it, last started from `ago`.
    fs::path folder(const std::string& name, fs::file_time_type::duration ago) {
        const fs::path root = parent_ / name;
        fs::create_directories(root / "media" / "m0");
        std::ofstream(root / "stamp") << "tavo-server-data other";
        std::ofstream(root / "media" / "m0" / "vga.mp4") << "movie";
        std::ofstream(root / ".lock");
        fs::last_write_time(root / ".lock", fs::file_time_type::clock::now() - ago);
        return root;
    }
    static bool emptied(const fs::path& root) {
        return !fs::exists(root / "stamp") && !fs::exists(root / "media") && fs::exists(root / ".lock");
    }

    fs::path parent_;
};

TEST_F(TestDataFoldersTest, FoldersNoTestStartedFromForDaysAreEmptiedAndNoOther) {
    const fs::path stale = folder("stale", 96h);
    const fs::path recent = folder("recent", 1h);
    const fs::path current = folder("current", 96h);
    const fs::path starting = folder("starting", 96h);
    const fs::path ownFolder = parent_ / "own";  // not a data folder: no lock file
    fs::create_directories(ownFolder);
    std::ofstream(ownFolder / "notes.txt") << "kept";
    // A test process starting from it right now holds its lock.
    const int held = ::open((starting / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    TestDataFolders::emptyUnused(parent_, current, fs::file_time_type::clock::now() - TestDataFolders::kUnusedFor);
    ::close(held);

    struct Case {
        const char* name;
        fs::path root;
        bool emptied;
    };
    for (const Case& c : {Case{"unused for four days", stale, true}, Case{"used an hour ago", recent, false},
                          Case{"this generator's own", current, false}, Case{"being started from", starting, false}}) {
        EXPECT_EQ(emptied(c.root), c.emptied) << c.name;
        if (!c.emptied) {
            EXPECT_TRUE(fs::exists(c.root / "media" / "m0" / "vga.mp4")) << c.name;
        }
    }
    EXPECT_TRUE(fs::exists(ownFolder / "notes.txt")) << "a folder that is no data folder";
}

// A folder in use is started from again and again; each start notes its time, so it is never
// taken for unused however long ago it was made.
TEST_F(DataFolderStampTest, AStartNotesItsTimeInTheLockFile) {
    const fs::path root = fs::temp_directory_path() / ("tavo-data-folder-start-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The test server's folder, made already, seen through links (whose removal would leave
    // what they point at).
    fs::copy_file(testDataFolder() / "stamp", root / "stamp");
    for (const char* part : {"catalogue", "pictures", "media"})
        fs::create_directory_symlink(testDataFolder() / part, root / part);
    std::ofstream(root / ".lock");
    const auto longAgo = fs::file_time_type::clock::now() - 96h;
    fs::last_write_time(root / ".lock", longAgo);

    ASSERT_TRUE(DataFolder(root, root / "state")
                    .prepare(ServerOptions::forTests().mediaSetCount, StandInServer::demoAccount()));
    EXPECT_GT(fs::last_write_time(root / ".lock"), longAgo + 95h);
    EXPECT_FALSE(DataFolder::emptyUnusedSince(root, fs::file_time_type::clock::now() - TestDataFolders::kUnusedFor));
    EXPECT_TRUE(fs::exists(root / "stamp"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace server::testing
