/*
 * Checks the file helpers against real files in a temporary home: whole-file access, atomic
 * replacement, dates, copying, moving, sizes and removal. Failures come back as results carrying a
 * POSIX error code, which the tests compare with errno values. Background removal also involves a
 * queue and the main run loop: the work runs on the queue and its outcome is delivered when the
 * loop is drained.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "TemporaryHome.h"

using namespace platform;
namespace fs = std::filesystem;

class FileSystemTest : public platform::testing::TemporaryHome {};

namespace {
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Drops the file type bits that st_mode also carries, so the result compares directly with a
    // mode such as 0600.
    return info.st_mode & 0777;
}
// Looks at the direct entries of the folder, not inside its subfolders.
bool hasEntryContaining(const fs::path& folder, std::string_view part) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST_F(FileSystemTest, WholeFileReadAndWrite) {
    fs::path file = home / "a.txt";
    // The length is given because a view made from the bare literal would stop at the NUL. Two
    // Chinese characters of three bytes each, the NUL and the x make 8 bytes.
    ASSERT_TRUE(FileSystem::writeFile(file, std::string_view("视频\0x", 8)));
    auto bytes = FileSystem::readFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 8u);
    EXPECT_EQ(*FileSystem::readText(file), std::string("视频\0x", 8));

    auto missing = FileSystem::readFile(home / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, "posix");
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_FALSE(FileSystem::readFile(home));  // a folder is not a file
}

TEST_F(FileSystemTest, AtomicReplaceSetsModeAndLeavesNoTemporary) {
    fs::path file = home / "settings.plist";
    ASSERT_TRUE(FileSystem::writeFile(file, std::string_view("old")));
    ASSERT_TRUE(FileSystem::replaceAtomically(file, std::string_view("new content"), 0600));
    EXPECT_EQ(*FileSystem::readText(file), "new content");
    EXPECT_EQ(modeOf(file), 0600u);
    // The temporary file would be a neighbour of the target, so the folder is searched for its
    // name part after a successful replacement.
    EXPECT_FALSE(hasEntryContaining(home, ".tmp-"));

    // A missing parent folder is reported and not created.
    auto failed = FileSystem::replaceAtomically(home / "no-such-folder" / "x", std::string_view("x"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error().code, ENOENT);
}

TEST_F(FileSystemTest, StaleTemporariesOfOneFileAreRemoved) {
    fs::path file = home / "f.plist";
    // A temporary's name is a dot, the target's name, ".tmp-" and a suffix. The target's name must
    // match, so leftovers of other files stay.
    ASSERT_TRUE(FileSystem::writeFile(home / ".f.plist.tmp-AbC123", std::string_view("torn")));
    ASSERT_TRUE(FileSystem::writeFile(home / ".other.tmp-AbC123", std::string_view("someone else's")));
    FileSystem::removeStaleTemporaries(file);
    EXPECT_FALSE(FileSystem::exists(home / ".f.plist.tmp-AbC123"));
    EXPECT_TRUE(FileSystem::exists(home / ".other.tmp-AbC123"));
}

TEST_F(FileSystemTest, ModificationDateCanLieInTheFuture) {
    fs::path file = home / "cached";
    ASSERT_TRUE(FileSystem::writeFile(file, std::string_view("x")));
    // Covers a fraction of a second, the epoch itself and late dates; the tolerance below would
    // catch a date cut to whole seconds.
    const Date dates[] = {Date{1'800'000'000.25}, Date{0}, Date{2'000'000'000}, Date{1'400'000'000.999}};
    for (Date date : dates) {
        ASSERT_TRUE(FileSystem::setModificationDate(file, date));
        auto read = FileSystem::modificationDate(file);
        ASSERT_TRUE(read);
        EXPECT_NEAR(read->timeIntervalSince1970, date.timeIntervalSince1970, 1e-6);
    }
    EXPECT_FALSE(FileSystem::setModificationDate(home / "missing", Date{1}));
    EXPECT_FALSE(FileSystem::modificationDate(home / "missing"));
}

TEST_F(FileSystemTest, CopyMoveRemoveRefuseToOverwrite) {
    fs::path folder = home / "DownloadTmp";
    ASSERT_TRUE(FileSystem::createDirectory(folder / "inner"));
    ASSERT_TRUE(FileSystem::writeFile(folder / "inner" / "vd_1.mp4", std::string_view("movie")));

    ASSERT_TRUE(FileSystem::copyItem(folder, home / "Copy"));
    EXPECT_EQ(*FileSystem::readText(home / "Copy" / "inner" / "vd_1.mp4"), "movie");
    // An existing destination folder is an error: the copy is neither merged into it nor placed
    // inside it. Moving follows the same rule.
    EXPECT_EQ(FileSystem::copyItem(folder, home / "Copy").error().code, EEXIST);

    ASSERT_TRUE(FileSystem::moveItem(home / "Copy", home / "Moved"));
    EXPECT_FALSE(FileSystem::exists(home / "Copy"));
    EXPECT_TRUE(FileSystem::isDirectory(home / "Moved"));
    EXPECT_EQ(FileSystem::moveItem(folder, home / "Moved").error().code, EEXIST);
    EXPECT_EQ(FileSystem::moveItem(home / "missing", home / "x").error().code, ENOENT);

    ASSERT_TRUE(FileSystem::removeItem(home / "Moved"));
    EXPECT_FALSE(FileSystem::exists(home / "Moved"));
    // Removing what is already gone is an error, so a caller that does not mind has to allow for
    // ENOENT.
    EXPECT_EQ(FileSystem::removeItem(home / "Moved").error().code, ENOENT);
}

TEST_F(FileSystemTest, FolderSizeCountsFilesOnly) {
    fs::path folder = home / "ImageCache";
    ASSERT_TRUE(FileSystem::createDirectory(folder / "sub"));
    ASSERT_TRUE(FileSystem::writeFile(folder / "a", std::string(1000, 'a')));
    ASSERT_TRUE(FileSystem::writeFile(folder / "sub" / "b", std::string(234, 'b')));
    // The link must add nothing: the files hold 1000 and 234 bytes, and following the link would
    // count the first one twice and give 2234.
    fs::create_symlink(folder / "a", folder / "link");
    EXPECT_EQ(*FileSystem::folderSize(folder), 1234u);
    EXPECT_FALSE(FileSystem::folderSize(home / "missing"));
    auto free = FileSystem::freeDiskSpace(home);
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(FileSystem::freeDiskSpace(home / "missing"));
}

TEST_F(FileSystemTest, BackupExclusionNeedsAnItem) {
    EXPECT_TRUE(FileSystem::setExcludedFromBackup(home, true));
    EXPECT_FALSE(FileSystem::setExcludedFromBackup(home / "missing", true));
}

TEST_F(FileSystemTest, BackgroundRemovalFreesTheNameAtOnce) {
    // Clears the main loop first, so that draining it below runs what this test has queued.
    RunLoop::main().reset();
    fs::path folder = home / "Caches";
    ASSERT_TRUE(FileSystem::createDirectory(folder / "deep" / "er"));
    ASSERT_TRUE(FileSystem::writeFile(folder / "deep" / "er" / "f", std::string(10, 'x')));
    std::optional<bool> outcome;
    // Appending an empty part gives a path that ends in a separator and has no file name, a form
    // the removal must cope with. The optional stays empty until the callback runs, which tells
    // "not called" from "failed".
    FileSystem::removeInBackground(folder / "", [&](Result<void> r) { outcome = r.ok(); });
    EXPECT_FALSE(FileSystem::exists(folder));
    ASSERT_TRUE(FileSystem::createDirectory(folder));  // the app may start over at once

    // The order matters: the queue must finish the removal before its outcome can be waiting in
    // the main loop. Draining first could find nothing to run.
    DispatchQueue::global(DispatchQueue::Priority::Background).waitUntilIdle();
    RunLoop::main().drain();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(hasEntryContaining(home, ".deleting-"));
    // The removal must spare the folder that was created again under the old name.
    EXPECT_TRUE(FileSystem::isDirectory(folder));

    std::optional<bool> missing;
    FileSystem::removeInBackground(home / "missing", [&](Result<void> r) { missing = r.ok(); });
    // A missing item needs no wait for the queue; its failure is already there to drain. An
    // optional that is still empty would not equal false, so the check below also proves that the
    // callback ran.
    RunLoop::main().drain();
    EXPECT_EQ(missing, false);
}
