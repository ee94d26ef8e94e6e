// The photo library folder: saving whole files under free names, refusing when access is
// denied, and listing movies and pictures.

#include "platform/foundation/Config.h"
#include "platform/services/PhotoLibrary.h"
#include "tests/platform/services/ServicesTest.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Supplies source files under the test's home and turns the library's callback into a plain return
// value.
class PhotoLibraryTest : public ServicesTest {
protected:
    // A second call with the same name overwrites the source, so one path can offer different
    // bytes to successive saves.
    fs::path make(const std::string& name, const std::string& bytes) {
        auto path = home / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    Result<fs::path> saveVideo(const fs::path& movie) {
        std::optional<Result<fs::path>> result;
        // The callback writes to a local variable, so the loop has to run until the answer is in
        // before this method returns.
        PhotoLibrary::sharedInstance()->writeVideoToSavedPhotosAlbum(movie, [&](auto saved) { result = saved; });
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }));
        // If no answer came, this hands back an error instead of reading an empty optional, and
        // the caller's own checks can go on.
        return result.value_or(Error{"test", 0, "no answer"});
    }
};

TEST_F(PhotoLibraryTest, SavedMoviesKeepTheirBytesAndNeverReplaceOneAnother) {
    auto first = saveVideo(make("clip.mp4", "first"));
    auto second = saveVideo(make("clip.mp4", "second"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "clip.mp4");
    // Both sources were called "clip.mp4". The name is taken the second time, so a number goes
    // before the extension and the first file keeps its bytes.
    EXPECT_EQ(second->filename(), "clip 2.mp4");
    EXPECT_EQ(readFile(*first), "first");
    EXPECT_EQ(readFile(*second), "second");
    EXPECT_EQ(first->parent_path(), home / "Media" / "DCIM");
    EXPECT_EQ(PhotoLibrary::sharedInstance()->assets(PhotoAsset::Kind::Movie).size(), 2u);
}

TEST_F(PhotoLibraryTest, RefusedSavesLeaveTheLibraryEmpty) {
    struct Row {
        const char* name;
        PhotoAuthorization status;
        fs::path source;
    };
    // Each row has a single reason to fail: the first two offer a proper movie without permission,
    // the last two have permission but no usable movie.
    const Row rows[] = {
        {"denied", PhotoAuthorization::Denied, make("a.mov", "x")},
        {"restricted", PhotoAuthorization::Restricted, make("b.mov", "x")},
        {"not a movie", PhotoAuthorization::Authorized, make("notes.txt", "x")},
        {"missing file", PhotoAuthorization::Authorized, home / "gone.mp4"},
    };
    for (const auto& row : rows) {
        // The status stays on the shared instance, so each row has to set its own.
        PhotoLibrary::sharedInstance()->setAuthorizationStatus(row.status);
        EXPECT_FALSE(saveVideo(row.source)) << row.name;
    }
    // Holds for the whole table: no refused save may leave a file that the library would list.
    EXPECT_TRUE(PhotoLibrary::sharedInstance()->assets().empty());
}

TEST_F(PhotoLibraryTest, ListsMoviesAndPicturesNewestFirstFromTheConfiguredFolder) {
    auto folder = home / "Album";
    // This setting is shared by the whole process, so it is dropped again by reload below.
    Config::shared().set("capture.photoLibrary", folder.string());
    fs::create_directories(folder);
    std::ofstream(folder / "old.MOV") << "m";
    std::ofstream(folder / "new.jpg") << "p";
    std::ofstream(folder / ".hidden.mp4.saving") << "half";
    std::ofstream(folder / "readme.txt") << "t";
    // Files written one after the other may carry equal times, so one is set an hour back to make
    // "newest first" certain.
    fs::last_write_time(folder / "old.MOV", fs::last_write_time(folder / "new.jpg") - std::chrono::hours(1));
    auto assets = PhotoLibrary::sharedInstance()->assets();
    // Comes after the listing, which needs the folder setting, and before the assertions, since a
    // failing ASSERT leaves the test at once and would skip it.
    Config::shared().reload();
    // Four files lie in the folder and two count: the hidden, half-saved movie and the text file
    // are left out, while the upper-case ".MOV" is still a movie.
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].path.filename(), "new.jpg");
    EXPECT_EQ(assets[0].kind, PhotoAsset::Kind::Picture);
    EXPECT_EQ(assets[1].path.filename(), "old.MOV");
    EXPECT_EQ(assets[1].kind, PhotoAsset::Kind::Movie);
}

}  // namespace
