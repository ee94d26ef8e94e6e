/*
 * Checks how raw values from the server, from push messages and from stored records become Video,
 * Channel and VideoCache records. Dictionaries go in through the static factories, and the tests
 * read the results back through the getters, where numbers and texts have mostly become text, bad
 * durations a default and missing values either a default or nothing. List factories are compared
 * with the one-item factory, which serves as the reference. Local play addresses are built from
 * folders in the test's own home, so the fixture's home has to be set before a record is made.
 */
#include <gtest/gtest.h>

#include "ServicesTestWorld.h"
#include "app/records/DownloadItem.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/Channel.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/services/VideoCache.h"
#include "platform/foundation/Json.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;

// The home folder from ServicesTest matters here: the expected file addresses are built from Tools
// paths, which have to mean the same folder for the test and for the record.
class RecordTest : public testing::ServicesTest {};

TEST_F(RecordTest, VideosFromAnAnswerNormaliseEveryValue) {
    // Two layers are checked at once: the list keeps the order of the answer, and each element
    // goes through the defaults and text rules that later tests take one by one.
    const Value answer = testing::loadFixture("services_videos.json");
    const auto videos = Video::videosWithDictionary(answer["data"]);
    // These two are ASSERT because everything below dereferences the list and indexes into it;
    // going on after a failure would crash the test program instead of reporting.
    ASSERT_TRUE(videos);
    ASSERT_EQ(videos->size(), 3u);  // the element that is no dictionary is skipped

    const Video& first = *videos->at(0);
    EXPECT_EQ(first.flvid(), "1001");
    EXPECT_EQ(first.duration(), "125");
    EXPECT_EQ(first.comment(), "12");
    EXPECT_EQ(first.times(), "3400");
    EXPECT_EQ(first.praise_times(), "0");  // null "votes"
    EXPECT_EQ(first.update_info(), "更新至130502期");
    EXPECT_EQ(first.video_status(), 21);
    EXPECT_TRUE(Video::isAblumType(first));
    EXPECT_EQ(Video::getAlbumID(first), "77");
    EXPECT_EQ(Video::getAlbumNum(first), "9");
    EXPECT_FALSE(first.cid());  // not filled by the API factory

    // The same getters on an element with poor values: what is missing or of the wrong kind
    // becomes a default where one exists, such as "0" for comments, and stays absent where none
    // does, such as the title.
    const Video& second = *videos->at(1);
    EXPECT_EQ(second.flvid(), "1002");
    EXPECT_FALSE(second.title());
    EXPECT_EQ(second.duration(), "100000");
    EXPECT_EQ(second.video_status(), 21);
    EXPECT_FALSE(second.user_id());                // a dictionary is no text
    EXPECT_EQ(second.update_info(), "更新至201");  // too short for the rule
    EXPECT_TRUE(second.sub_content().isArray());
    EXPECT_EQ(Video::getAlbumID(second), "");
    EXPECT_EQ(Video::getAlbumNum(second), "0");
    EXPECT_EQ(second.comment(), "0");

    const Video& third = *videos->at(2);
    EXPECT_EQ(third.duration(), "100000");
    EXPECT_EQ(third.play_time(), "2.5");
    EXPECT_EQ(third.video_status(), 0);
    EXPECT_TRUE(Video::checkVideoisDelete(third));
}

// Items of one shape share what each place fills; an item of other keys, of the same keys in
// another order, or a copy whose keys changed, is read by its own keys.
TEST_F(RecordTest, VideosOfAPageOfMixedShapesReadEachItemByItsOwnKeys) {
    // "flvid" and "title" have to stay the first two, since the lambda below swaps them by their
    // index.
    const std::string keys[] = {"flvid",   "title", "web_url",  "img",   "mimg",      "bimg",         "update_info",
                                "comment", "times", "opera_id", "vtype", "totaltime", "video_status", "sub_content"};
    // The items are written as JSON text by hand so that the key order is exactly the one written
    // here. Each value carries the name of its key and the item's number, as in "flvid-3", so a
    // value read from the wrong place shows up in the comparison.
    auto item = [&](int n, bool swapped) {
        std::string text = "{";
        for (const std::string& key : keys) {
            // A swapped item writes "title" first and "flvid" second. It has the same set of keys
            // as the others, so only a reader that looks at the order or at the names can tell
            // them apart.
            const std::string& written = !swapped ? key : key == "flvid" ? keys[1] : key == "title" ? keys[0] : key;
            // While the text is only the opening brace its size is 1, so the first key gets no
            // comma and each later one does.
            text += (text.size() > 1 ? ",\"" : "\"") + written + "\":";
            // These two keys need their own kinds: the status a bare number, and the sub content
            // an object whose "aid" is read back as the album id.
            if (written == "video_status")
                text += std::to_string(n);
            else if (written == "sub_content")
                text += "{\"aid\":\"" + std::to_string(n) + "\"}";
            else
                text += "\"" + written + "-" + std::to_string(n) + "\"";
        }
        return text + "}";
    };
    // The odd item stands third, between items of the common shape, so the reader has to leave
    // that shape and come back to it.
    const std::string page = "[" + item(1, false) + "," + item(2, false) + "," + item(3, true) + "," + item(4, false) +
                             "," + item(5, false) + "]";
    platform::Array items = platform::json::parse(page)->array();
    // The changed items are copies of a parsed one, not new text: one with the same keys and
    // another value, one with a key fewer, one with a key more.
    Dictionary renamed = items[1].dictionary();
    renamed.set("title", "renamed");
    Dictionary shorter = items[1].dictionary();
    shorter.remove("flvid");
    Dictionary longer = items[1].dictionary();
    longer.set("user_id", "u");
    // Inserted at index 2, the list becomes 1, 2, renamed, shorter, longer, 3 (swapped), 4, 5, and
    // then item 1 once more: nine items. The fixed indexes at the end of the test depend on this
    // order.
    items.insert(items.begin() + 2, {Value(renamed), Value(shorter), Value(longer)});
    items.push_back(items[0]);
    const auto videos = Video::videosWithDictionary(Value(items));
    ASSERT_TRUE(videos);
    ASSERT_EQ(videos->size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Video& onPage = *videos->at(i);
        // Read by itself, an item has no neighbour to share a shape with, so this result is what
        // the item on the page has to equal.
        const auto alone = Video::videoWithDictionary(items[i].dictionary());
// The field list calls the macro with three arguments, so all three have to be named although only
// the first is used. It adds one comparison for each text field in the list, so a field added
// there is checked here too.
#define TAVO_SAME_FIELD(name, Name, key) EXPECT_EQ(onPage.name(), alone->name()) << #name << " of item " << i;
        TAVO_VIDEO_TEXT_FIELDS(TAVO_SAME_FIELD)
#undef TAVO_SAME_FIELD
        EXPECT_EQ(onPage.video_status(), alone->video_status()) << i;
        // The status and the sub content are compared by hand, as they are not text.
        EXPECT_EQ(onPage.sub_content(), alone->sub_content()) << i;
    }
    // The comparison above would also pass if both factories were wrong in the same way, so a few
    // values are pinned outright.
    EXPECT_EQ(videos->at(1)->flvid(), "flvid-2");
    EXPECT_EQ(videos->at(2)->title(), "renamed");
    EXPECT_FALSE(videos->at(3)->flvid());
    EXPECT_EQ(videos->at(3)->title(), "title-2");
    EXPECT_EQ(videos->at(4)->user_id(), "u");
    EXPECT_EQ(videos->at(5)->flvid(), "flvid-3");  // swapped with the title in the text itself
    EXPECT_EQ(videos->at(5)->video_status(), 3);
    // Index 7 is item 5, the last of the common shape and two places after the swapped one.
    EXPECT_EQ(Video::getAlbumID(*videos->at(7)), "5");
}

// A total time that is missing, null, zero as a number or as text, or not numeric becomes
// "100000"; a positive one is kept and comes out as text, whether it was the number 125 or the
// text "125".
TEST_F(RecordTest, DurationRule) {
    const Value cases[][2] = {
        {Value(), "100000"},      {Value::null(), "100000"}, {Value(0), "100000"},  {Value("0"), "100000"},
        {Value("0.0"), "100000"}, {Value("abc"), "100000"},  {Value("125"), "125"}, {Value(125), "125"},
    };
    // The expected side is a Value only because the table has one element type; text() turns it
    // back for the comparison.
    for (const auto& [given, expected] : cases) {
        Dictionary item;
        item.set("totaltime", given);
        EXPECT_EQ(Video::videoWithDictionary(item)->duration(), expected.text()) << platform::json::write(given);
    }
}

// The review state is read as the text the value stands for, whatever kind it arrives as.
TEST_F(RecordTest, ReviewStateOfEveryKind) {
    // The text is read as a leading whole number: blanks before it are skipped and reading stops
    // at the first character that does not fit, so " -7x" gives -7 and 2.9 gives 2. Numbers too
    // large for 32 bits stop at 2147483647, and a value with no number in it gives 0.
    const std::pair<Value, std::int32_t> cases[] = {
        {Value("42"), 42},
        {Value(" -7x"), -7},
        {Value(42), 42},
        {Value(true), 1},
        {Value(2.9), 2},
        {Value(1e20), 1},  // "1e+20"
        {Value("99999999999"), 2147483647},
        {Value(18446744073709551615ull), 2147483647},
        {Value::null(), 0},
        {Value(Dictionary{{"a", 1}}), 0},
        {Value(), 0},
    };
    for (const auto& [given, expected] : cases) {
        Dictionary item;
        item.set("video_status", given);
        EXPECT_EQ(Video::videoWithDictionary(item)->video_status(), expected) << platform::json::write(given);
    }
}

// In a note that starts with 更新至, the 20 after each 至 is dropped: 至2013至2014 becomes 至13至14. A
// note that only contains the prefix further in stays as it is, and so does a bare 更新至201, as the
// first test shows.
TEST_F(RecordTest, SeriesNoteShortensEveryYear) {
    const std::pair<const char*, const char*> cases[] = {
        {"更新至20130502期", "更新至130502期"},
        {"更新至2013至2014期间", "更新至13至14期间"},
        {"更新至201至201至201", "更新至1至1至1"},
        {"已更新至20130502期", "已更新至20130502期"},  // the prefix starts the note
    };
    for (const auto& [given, expected] : cases) {
        Dictionary item;
        item.set("update_info", given);
        EXPECT_EQ(Video::videoWithDictionary(item)->update_info(), expected) << given;
    }
}

// A value that is no array gives no list at all, while an empty array gives an empty one, so a
// caller can tell a malformed answer from one without videos.
TEST_F(RecordTest, ArrayFactoryNeedsAnArray) {
    EXPECT_FALSE(Video::videosWithDictionary(Value(Dictionary{})));
    EXPECT_FALSE(Video::videosWithDictionary(Value("x")));
    EXPECT_TRUE(Video::videosWithDictionary(Value(platform::Array{}))->empty());
}

TEST_F(RecordTest, PushPayloads) {
    // Without the "m" dictionary there is nothing to play, and the factory answers null, even
    // though type and alert are there.
    EXPECT_EQ(Video::videoWithPushDictionary(Dictionary{{"t", 2}, {"alert", "x"}}), nullptr);

    // The alert text fills both titles, and "n" becomes the id as text although it came as a
    // number. No page address is given, so one is built from the id.
    auto video = Video::videoWithPushDictionary(
        Dictionary{{"alert", "新片"}, {"t", 2}, {"m", Dictionary{{"n", 42}, {"o", "7"}}}, {"totaltime", 60}});
    ASSERT_TRUE(video);
    EXPECT_EQ(video->title(), "新片");
    EXPECT_EQ(video->titleShort(), "新片");
    EXPECT_EQ(video->flvid(), "42");
    EXPECT_EQ(video->vtype(), "0");
    EXPECT_EQ(video->m_copyright(), "y");
    EXPECT_EQ(video->duration(), "60");
    ASSERT_TRUE(video->web_url());
    EXPECT_TRUE(video->web_url()->ends_with("/v_NDI.html")) << *video->web_url();  // Base64 of "42" without "="

    // With a page address and no "n", the address is taken as it stands and the id stays absent.
    // The "t" inside "m" is a separate value from the outer one.
    auto page = Video::videoWithPushDictionary(
        Dictionary{{"t", 3}, {"m", Dictionary{{"u", "http://example.com/p"}, {"t", 1}}}});
    EXPECT_EQ(page->web_url(), "http://example.com/p");
    EXPECT_EQ(page->m_copyright(), "n");
    EXPECT_FALSE(page->flvid());

    // The outer type is accepted as text as well as a number. Here "a" becomes the album id, and
    // the fixed vtype and sub_type mark the record as an album.
    auto album = Video::videoWithPushDictionary(Dictionary{{"t", "5"}, {"m", Dictionary{{"n", 9}, {"a", 31}}}});
    EXPECT_EQ(album->vtype(), "4");
    EXPECT_EQ(album->sub_type(), "20");
    EXPECT_EQ(Video::getAlbumID(*album), "31");
    EXPECT_FALSE(album->comment());  // no count defaults for pushes

    // An address that comes with the push wins over the one that could be built from "n".
    auto keeps = Video::videoWithPushDictionary(Dictionary{{"t", 2}, {"m", Dictionary{{"n", "1"}, {"u", "http://x"}}}});
    EXPECT_EQ(keeps->web_url(), "http://x");
}

// A stored download has one picture, which fills both image fields, and its token is cut out of
// the query text kept under "singer". The play address is the finished folder, then "vd_", the id
// and ".mp4".
TEST_F(RecordTest, DownloadedItemPlaysItsLocalCopy) {
    DownloadItem item;
    item.setValue("pic", "http://h/p.jpg");
    item.setValue("flvid", "555");
    item.setValue("duration", 30);
    item.setValue("singer", "src=3&t=tok9&x=1");
    auto video = Video::videoWithManagedObject(item);
    EXPECT_EQ(video->img(), "http://h/p.jpg");
    EXPECT_EQ(video->bimg(), "http://h/p.jpg");
    EXPECT_EQ(video->duration(), "30");
    EXPECT_EQ(video->token(), "tok9");
    EXPECT_EQ(video->playURL(), "file://" + Tools::downloadFinishedPath() + "/vd_555.mp4");

    // The id becomes part of a file name, so one that would lead out of the download folder gives
    // no play address at all.
    item.setValue("flvid", "1/../../../escape");
    EXPECT_FALSE(Video::videoWithManagedObject(item)->playURL());
}

// An upload has no server id or length yet; both are empty text, not absent. The stored path is a
// bare file name and is resolved in the recordings folder when the record is made.
TEST_F(RecordTest, UploadRecordPlaysItsRecording) {
    VQUploadVideo upload;
    upload.setSubject("我的视频");
    upload.setLocal_path("20140301090507.mp4");
    auto video = Video::videoWithUploadVideo(upload);
    EXPECT_EQ(video->title(), "我的视频");
    EXPECT_EQ(video->vtype(), "5");
    EXPECT_EQ(video->duration(), "");
    EXPECT_EQ(video->flvid(), "");
    EXPECT_EQ(video->playURL(), "file://" + Tools::localVideoPath() + "/20140301090507.mp4");
}

// A pair with a second equals sign, as in "t=1=2", gives no token. No token and no query both give
// empty text, so callers have no absent case to handle.
TEST_F(RecordTest, TokenOfAQuery) {
    EXPECT_EQ(Video::getToken(std::string("a=1&t=xyz&b=2")), "xyz");
    EXPECT_EQ(Video::getToken(std::string("t=1=2")), "");
    EXPECT_EQ(Video::getToken(std::nullopt), "");
}

// A number counts as seconds since 1970: 1367452800 is the start of 2 May 2013 in UTC. A text of
// fourteen digits gives its date from the leading eight, and "2013" is too short, so there is no
// result.
TEST_F(RecordTest, InsertTime) {
    EXPECT_EQ(Video::insertTime(Dictionary{{"insert_time", 1367452800}}, "insert_time"), "2013.05.02");
    EXPECT_EQ(Video::insertTime(Dictionary{{"d", "20130502123000"}}, "d"), "2013.05.02");
    EXPECT_EQ(Video::insertTime(Dictionary{{"d", "2013"}}, "d"), std::nullopt);
}

// The text is compared whole, so the spelling "svaeTime" and the uneven blanks are part of what is
// kept. Unset texts print as (null), while the status prints as 0.
TEST_F(RecordTest, Description) {
    Video video;
    video.setFlvid("9");
    EXPECT_EQ(video.description(), "flvid = 9 title = (null);svaeTime =  (null);web_url = (null); video_status = 0");
}

TEST_F(RecordTest, ChannelsFromAnAnswer) {
    const auto channels = Channel::channelWithDictionarys(testing::loadFixture("services_channels.json"));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->cid(), "12");
    EXPECT_FALSE(channels[0]->cname());
    EXPECT_EQ(channels[0]->isImgPortrait2(), "0");
    EXPECT_EQ(channels[1]->cname(), "纪录片");
    // Unlike the video list factory, this one answers with an empty list for a missing value, so
    // callers can loop over the result without a check.
    EXPECT_TRUE(Channel::channelWithDictionarys(Value()).empty());
    EXPECT_TRUE(Channel::channelWithDictionarys(Value(platform::Array{})).empty());
}

// Of the streams in "rfiles" the last one of type qvga is used: "b" is replaced by "c", and the
// vga stream is passed over. Without "rfiles" the record has no address. The id and file size
// become text and "hd" a number, whichever way they came.
TEST_F(RecordTest, OlderDownloadRecordKeepsTheLastQvgaStream) {
    auto none = VideoCache::videoWithDictionary(Dictionary{{"vid", 3}, {"hd", "1"}});
    EXPECT_EQ(none->vid(), "3");
    EXPECT_EQ(none->hd(), 1);
    EXPECT_FALSE(none->url());
    platform::Array files{Dictionary{{"type", "vga"}, {"url", "a"}}, Dictionary{{"type", "qvga"}, {"url", "b"}},
                          Dictionary{{"type", "qvga"}, {"url", "c"}, {"filesize", 10}}};
    auto chosen = VideoCache::videoWithDictionary(Dictionary{{"rfiles", files}});
    EXPECT_EQ(chosen->url(), "c");
    EXPECT_EQ(chosen->filesize(), "10");
    EXPECT_EQ(chosen->type(), "qvga");
}

}  // namespace
}  // namespace tavo
