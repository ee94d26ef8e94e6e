// The generated sample site: the same on every run, and every record complete enough for
// the screens that read it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "server/catalogue/Catalogue.h"
#include "server/catalogue/CatalogueGenerator.h"
#include "server/catalogue/PictureWriter.h"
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
    ASSERT_EQ(first.media.size(), 4u + MediaSpec::lengths().size()) << "the titled samples, then the other lengths";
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

// The topic list's smaller rows show a topic's wide picture and no title, so the wide picture
// carries the topic's name, each its own; the list's first row and the topic's header draw
// the title over the banner, which carries none, and so do the home feed's topic tiles. Once
// the list served one wordless picture for both, and its smaller rows had no name anywhere.
TEST_F(CatalogueTest, ATopicsWidePictureCarriesItsOwnNameAndItsBannerNone) {
    CatalogueGenerator::Generated generated = CatalogueGenerator(4, "demo").generate(root_);
    auto catalogue = Catalogue::load(root_);
    ASSERT_TRUE(catalogue);
    std::map<std::string, PictureSpec> specs;
    for (const PictureSpec& spec : generated.pictures) specs["{base}/pic/" + spec.path] = spec;
    auto wordless = [&](const std::string& address) {
        auto found = specs.find(address);
        return found != specs.end() && found->second.kind == PictureSpec::Kind::Banner && found->second.title.empty();
    };

    ASSERT_EQ(catalogue->topics().size(), 45u) << "more than a page of 30";
    std::set<std::string> wide;
    for (const Value& topic : catalogue->topics()) {
        const std::string id = topic["topic_id"].text();
        auto land = specs.find(topic["img_land"].text());
        ASSERT_NE(land, specs.end()) << id;
        EXPECT_EQ(land->second.kind, PictureSpec::Kind::TitledBanner) << id;
        EXPECT_EQ(land->second.title, topic["title"].text()) << id;
        EXPECT_TRUE(wordless(topic["img"].text())) << id;
        // Filled into the smaller rows' and the header's frames, nearly whole.
        EXPECT_NEAR(double(land->second.width) / land->second.height, 196.0 / 87, 0.05) << id;
        EXPECT_NEAR(double(specs[topic["img"].text()].width) / specs[topic["img"].text()].height, 302.0 / 151, 0.05)
            << id;
        wide.insert(land->first);
    }
    EXPECT_EQ(wide.size(), 45u);

    std::size_t items = 0;
    auto checkItem = [&](const Value& item) {
        if (item["sub_type"].text() != "10") return;
        ++items;
        for (const char* field : {"img", "mimg", "bimg"}) EXPECT_TRUE(wordless(item[field].text())) << field;
    };
    for (const Value& item : catalogue->home().get("top").array()) checkItem(item);
    for (const Value& section : catalogue->home().get("sections").array())
        for (const Value& item : section["data"].array()) checkItem(item);
    EXPECT_EQ(items, 3u);
}

// The name is drawn: the titled picture differs from the same scene without it along its
// foot, where the title is, and not at its top, where the sun and the kind tag are.
TEST_F(CatalogueTest, ATitledBannerShowsItsTitleOverTheScene) {
    const PictureSpec titled{PictureSpec::Kind::TitledBanner, "titled.png", 392, 174, 75, "我家的萌宠", ""};
    PictureSpec plain = titled;
    plain.kind = PictureSpec::Kind::Banner;
    plain.path = "plain.png";
    ASSERT_TRUE(PictureWriter::write(titled, root_));
    ASSERT_TRUE(PictureWriter::write(plain, root_));
    auto withTitle = platform::Image::fromFile(root_ / titled.path);
    auto without = platform::Image::fromFile(root_ / plain.path);
    ASSERT_TRUE(withTitle && without);
    auto differing = [&](int top, int bottom) {
        std::size_t count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < titled.width; ++x) {
                const platform::Color a = withTitle->pixel(x, y), b = without->pixel(x, y);
                count += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 0.1;
            }
        }
        return count;
    };
    EXPECT_GT(differing(110, 174), 392u * 64 / 2) << "the title over a shade along the foot";
    EXPECT_EQ(differing(0, 60), 0u);
}

// The favourites show a video's big picture in a 16:9 frame: a portrait channel's big picture
// was squashed there (a round sun drawn as an ellipse).
TEST_F(CatalogueTest, EveryBigPictureIsLandscapeSixteenByNine) {
    CatalogueGenerator::Generated generated = CatalogueGenerator(4, "demo").generate(root_);
    auto videos = json_file::read(root_ / "videos.json");
    ASSERT_TRUE(videos && videos->isArray());
    std::map<std::string, PictureSpec> specs;
    for (const PictureSpec& spec : generated.pictures) specs["{base}/pic/" + spec.path] = spec;
    std::size_t portraitChannel = 0;
    for (const Value& video : videos->array()) {
        auto big = specs.find(video["bimg"].text());
        ASSERT_NE(big, specs.end()) << video["flvid"].text();
        EXPECT_EQ(big->second.width * 9, big->second.height * 16) << big->first;
        auto medium = specs.find(video["mimg"].text());
        portraitChannel += medium != specs.end() && medium->second.height > medium->second.width;
    }
    EXPECT_GT(portraitChannel, 50u) << "portrait channels keep their portrait list pictures";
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
