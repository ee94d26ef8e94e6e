/*
 * Checks which stored locations count as a recorded movie and how file paths and addresses turn
 * into each other. A location may be a bare name, a full path or a file address; RecordedMovie::at
 * accepts it only when it leads to a place inside the recordings folder, and otherwise returns
 * nothing. An accepted movie gives its name, path and address, and at() has to lead from the last
 * two back to an equal movie.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ServicesTestWorld.h"
#include "app/services/FileUrl.h"
#include "app/services/RecordedMovie.h"
#include "app/services/Tools.h"

namespace tavo {
namespace {

class RecordedMovieTest : public testing::ServicesTest {};

TEST_F(RecordedMovieTest, KnowsAMovieOnlyByAPlaceInsideTheRecordingsFolder) {
    const std::string folder = Tools::localVideoPath();
    // The link sits in the recordings folder but points outside it, so a check of the path text
    // alone would accept it. This form of the call throws when the link cannot be made, so the
    // case cannot pass by accident.
    std::filesystem::create_symlink("/etc/hostname", folder + "/link.mp4");
    struct Case {
        std::string location;
        std::optional<std::string> name;  // none: refused
    } cases[] = {
        {"20140521143005.mp4", "20140521143005.mp4"},
        {"../20140521143005.mp4", std::nullopt},
        {"../../Documents/x.mp4", std::nullopt},
        {"a/../../x.mp4", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {folder + "/20140521143005.mp4", "20140521143005.mp4"},  // as the camera has it
        {folder + "/../x.mp4", std::nullopt},
        {folder, std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"file://" + folder + "/20140521143005.mp4", "20140521143005.mp4"},  // a row of an earlier version
        {"file://" + folder + "/../../x.mp4", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"link.mp4", std::nullopt},  // inside by name, elsewhere on disk
        {"file://", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const auto movie = RecordedMovie::at(c.location);
        // Stops at the first mismatch, because the lines below dereference both the movie and the
        // expected name.
        ASSERT_EQ(movie.has_value(), c.name.has_value());
        if (!movie) continue;
        EXPECT_EQ(movie->name(), *c.name);
        EXPECT_EQ(movie->path(), folder + "/" + *c.name);
        EXPECT_EQ(movie->fileUrl(), "file://" + folder + "/" + *c.name);
        EXPECT_EQ(RecordedMovie::at(movie->fileUrl()), movie) << "its own forms lead back to it";
        EXPECT_EQ(RecordedMovie::at(movie->path()), movie);
    }
}

// Needs no home folder or clock, since only text is converted. A bare path becomes a file address,
// but filePathOfUrl answers only for an address that already has the file scheme, so "/x/y.mp4"
// itself gives no path.
TEST(FileUrlTest, AddressesAndPaths) {
    struct Case {
        const char* address;
        const char* url;                  // urlForAddress
        std::optional<std::string> path;  // filePathOfUrl of the address
    } cases[] = {
        {"/x/y.mp4", "file:///x/y.mp4", std::nullopt},
        {"file:///x/y.mp4", "file:///x/y.mp4", "/x/y.mp4"},
        {"https://host/y.mp4", "https://host/y.mp4", std::nullopt},
        {"http:///x/y.mp4", "file:///x/y.mp4", std::nullopt},  // no host: the path alone counts
        {"", "file://", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(FileUrl::urlForAddress(c.address), c.url);
        EXPECT_EQ(FileUrl::filePathOfUrl(c.address), c.path);
    }
    EXPECT_EQ(FileUrl::fileUrlOfPath("/x/y.mp4"), "file:///x/y.mp4");
}

}  // namespace
}  // namespace tavo
