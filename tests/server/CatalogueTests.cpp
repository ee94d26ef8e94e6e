// The generated sample site: the same on every run, and every record complete enough for
// the screens that read it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/foundation/Text.h"
#include "server/catalogue/Catalogue.h"
#include "server/catalogue/CatalogueGenerator.h"
#include "server/support/JsonFile.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavo-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    fs::path root_;
};

TEST_F(CatalogueTest, GenerationIsTheSameEveryTime) {
    CatalogueGenerator::Generated first = CatalogueGenerator(4, "demo").generate(root_ / "a");
    CatalogueGenerator::Generated second = CatalogueGenerator(4, "demo").generate(root_ / "b");
    for (const char* file : {"channels.json", "videos.json", "series.json", "albums.json", "comments.json", "home.json",
                             "topics.json", "tags.json", "users.json"}) {
        EXPECT_EQ(read(root_ / "a" / file), read(root_ / "b" / file)) << file;
    }
    ASSERT_EQ(first.pictures.size(), second.pictures.size());
    EXPECT_EQ(first.pictures.back().path, second.pictures.back().path);
    ASSERT_EQ(first.media.size(), 4u);
    EXPECT_EQ(first.media[3].id, "m3");
}

// Video, album and topic pictures once had their titles burnt in, and the client drew the
// same title over them ("话题 你最喜欢的电影是?" twice, overlapping).
TEST_F(CatalogueTest, TilesAndBannersCarryNoWordsTheClientDrawsOverThem) {
    CatalogueGenerator::Generated generated = CatalogueGenerator(4, "demo").generate(root_);
    std::size_t shown = 0;
    for (const PictureSpec& spec : generated.pictures) {
        if (spec.kind != PictureSpec::Kind::Tile && spec.kind != PictureSpec::Kind::Banner) continue;
        ++shown;
        EXPECT_EQ(spec.title, "") << spec.path;
        EXPECT_EQ(spec.caption, "") << spec.path;
    }
    EXPECT_GT(shown, 400u) << "every video, album and topic has its pictures";
}

TEST_F(CatalogueTest, RecordsCarryWhatTheScreensRead) {
    CatalogueGenerator::Generated generated = CatalogueGenerator(4, "demo").generate(root_);
    auto catalogue = Catalogue::load(root_);
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->channels().size(), 12u);

    std::set<std::string> pictures;
    for (const PictureSpec& spec : generated.pictures) pictures.insert("{base}/pic/" + spec.path);
    std::size_t listed = 0;
    for (const Value& channel : catalogue->channels()) {
        for (const std::string& flvid : catalogue->channelVideos(channel["cid"].text(), "n")) {
            ++listed;
            Value video = catalogue->record(flvid);
            for (const char* field :
                 {"flvid", "title", "img", "mimg", "bimg", "totaltime", "web_url", "cid", "textid", "vtype"}) {
                EXPECT_FALSE(video[field].stringValue().empty()) << flvid << " " << field;
            }
            EXPECT_TRUE(pictures.count(video["mimg"].text())) << "a picture is generated for " << flvid;
            EXPECT_TRUE(video["_media"].isNil()) << "stand-in fields stay out of answers";
        }
    }
    EXPECT_GT(listed, 200u);

    for (const char* operaId : {"5001", "5010"}) {
        const platform::Dictionary* series = catalogue->series(operaId);
        ASSERT_NE(series, nullptr) << operaId;
        for (const std::string& episode : Catalogue::ids(series->get("episodes"))) {
            EXPECT_EQ(catalogue->record(episode)["opera_id"].text(), operaId);
        }
    }
    EXPECT_EQ(catalogue->record("100001")["totaltime"].text(), "8000") << "real media is 8 seconds long";
}

TEST_F(CatalogueTest, EveryVideoCountsTheCommentsItIsServedWith) {
    (void)CatalogueGenerator(4, "demo").generate(root_);
    auto catalogue = Catalogue::load(root_);
    ASSERT_TRUE(catalogue);
    auto videos = json_file::read(root_ / "videos.json");
    ASSERT_TRUE(videos && videos->isArray());
    std::size_t commented = 0;
    for (const Value& video : videos->array()) {
        const std::string flvid = video["flvid"].text();
        const Value record = catalogue->record(flvid);
        const std::size_t served = catalogue->comments(flvid).size();
        EXPECT_EQ(record["comment"].integerValue(), static_cast<std::int64_t>(served)) << flvid;
        commented += served > 0;
    }
    EXPECT_GT(commented, 0u);
}

}  // namespace
}  // namespace server::testing
