/*
 * Builds a sample video site in memory from one seeded random sequence, writes it as JSON files
 * and returns the pictures and media sets they refer to. Data passes through the member arrays:
 * users come first because makeVideo draws an uploader from them, then the videos channel by
 * channel, then the index of listed videos, from which albums, home page, comments and tags
 * choose. The order of calls and of random draws is part of the result, since one draw more or
 * less shifts what follows. An object serves one generate call: its arrays keep growing and its
 * picture list is moved out at the end.
 */
#include "server/catalogue/CatalogueGenerator.h"

#include "platform/foundation/Text.h"
#include "server/support/JsonFile.h"
#include "server/catalogue/SampleWords.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace words = sample_words;

namespace {

// The home page takes the listed videos at positions 0, 7 and 14 for its top row; with 26 to a
// plain channel these all fall in the first channel.
constexpr int kPlainVideosPerChannel = 26;
// The topics are numbered 401 to 445, and the running round holds 401 to 406, the numbers that the
// banner and page links of earlier rounds point back to.
constexpr int kFirstTopicId = 401;
// More than one page of 30, so the topics tab's list pages and ends: the running round of
// topics, then earlier rounds of them.
constexpr std::size_t kListedTopics = 45;
// The starting figure for a collect topic's "cooperate" count; no videos are attached to the topic
// here.
constexpr std::size_t kVideosPerCollectTopic = 12;

// makeVideo takes entry id % 5, so neighbouring videos differ in what they offer. The first entry
// must stay the full set, because addPlainVideos gives it to the videos that show their own title.
const std::vector<std::vector<std::string>> kQualitySets = {{"wvga", "vga", "qvga", "qqvga"},
                                                            {"vga", "qvga", "qqvga"},
                                                            {"wvga", "vga", "qvga"},
                                                            {"qvga", "qqvga"},
                                                            {"wvga", "vga", "qvga", "qqvga"}};

void writeJson(const std::filesystem::path& file, const Value& value) { json_file::write(file, value); }

Array textArray(const std::vector<std::string>& items) {
    Array array;
    for (const std::string& item : items) array.emplace_back(item);
    return array;
}

// Counts in months of 28 days, so the result is a real date in every month. Day 0 gives 20130101,
// 28 gives 20130201 and 330, the largest day makeVideo draws, gives month 1 + 11 and day 1 + 22:
// 20131223. From 336 on the month would wrap round to January.
std::string dateText(int dayOfYear) {
    int month = 1 + (dayOfYear / 28) % 12;
    int day = 1 + dayOfYear % 28;
    return platform::format("2013%02d%02d", month, day);
}

}  // namespace

// The count is raised to at least 1 because clipSet divides by it. The members are initialised in
// the order the class declares them, so mediaSetCount_ must stay declared before sampleSets_,
// which is made from the raised value.
CatalogueGenerator::CatalogueGenerator(int mediaSetCount, std::string reviewOwner)
    : mediaSetCount_(std::max(1, mediaSetCount)),
      reviewOwner_(std::move(reviewOwner)),
      sampleSets_(MediaSpec::sets(mediaSetCount_)),
      lengthSets_(MediaSpec::lengths()) {
    // The order of this table counts: it decides the order of the videos and their numbers, the
    // order of the home page's sections, and which channel addReviewVideos finds at position 5.
    channels_ = {{"Tavo", "Tavo出品", "1", "2"}, {"1", "娱乐", "1", "1"},    {"4", "搞笑", "1", "1"},
                 {"2", "热点", "1", "1"},        {"41", "音乐", "1", "1"},   {"3", "原创", "1", "1"},
                 {"26", "游戏", "1", "1"},       {"35", "电视剧", "2", "2"}, {"25", "电影", "3", "2"},
                 {"45", "综艺", "2", "2"},       {"8", "动漫", "2", "2"},    {"57", "人气", "1", "1"}};
}

// The field is a C string, so it is made a std::string first; a bare == would compare addresses.
bool CatalogueGenerator::isPortrait(const ChannelSpec& channel) { return std::string(channel.portrait) == "2"; }

// Notes a picture to be drawn later; nothing is drawn here. The path is relative to the pictures
// folder and has to agree with the link put in the JSON, which is "{base}/pic/" and the same path:
// "v/100001_m.jpg" is linked as "{base}/pic/v/100001_m.jpg".
void CatalogueGenerator::picture(PictureSpec::Kind kind, std::string path, int width, int height, int hue,
                                 std::string title, std::string caption) {
    generated_.pictures.push_back(
        PictureSpec{kind, std::move(path), width, height, hue, std::move(title), std::move(caption)});
}

// Sets the media and the length together so that the listed time is that of what plays. Callers
// use it again on a finished video to replace the set makeVideo chose.
void CatalogueGenerator::playsMedia(Dictionary& video, const MediaSpec& set) {
    video.set("_media", set.id);
    video.set("totaltime", set.totaltime());
}

const MediaSpec& CatalogueGenerator::clipSet(int id, int drawnSeconds, int shortest, int longest) const {
    // Where the length drawn for the site lies in its range picks the set, longer sets for
    // longer draws; the shortest quarter plays the 8-second samples.
    const std::size_t choices = lengthSets_.size() + 1;
    // Multiplying before dividing keeps the whole-number division exact enough to spread the draws
    // evenly. With three length sets there are four choices: for 30 to 600 seconds a draw of 172
    // gives 142 * 4 / 571 = 0, 173 gives 1 and 600 gives 2280 / 571 = 3. The + 1 in the divisor
    // keeps the longest draw below `choices`, so place - 1 stays inside lengthSets_. A draw under
    // `shortest` would wrap to a huge number.
    const auto place =
        static_cast<std::size_t>(drawnSeconds - shortest) * choices / static_cast<std::size_t>(longest - shortest + 1);
    // Consecutive ids go round the sample sets in turn, so this needs no further draw.
    if (place == 0) return sampleSets_[static_cast<std::size_t>(id % mediaSetCount_)];
    return lengthSets_[place - 1];
}

// Makes a listed, approved video with defaults that the add functions then overwrite, and notes
// its two pictures. It takes the next number and several random draws, even for values a caller
// replaces, so calling it in another order changes the videos that follow. The caller must append
// the result to videos_.
Dictionary CatalogueGenerator::makeVideo(const ChannelSpec& channel, const std::string& title) {
    int id = nextFlvid_++;
    std::string flvid = std::to_string(id);
    std::string textid = "tv" + flvid;
    // Gives a page folder from 11 to 98: id 100001 leaves 33, so its page lies under u44.
    int page = id % 88 + 11;
    // users_ must be filled by now, since the draw needs at least one user to choose from. The
    // reference holds because no user is added while videos are made.
    const Value& user = users_[random_.below(static_cast<std::uint32_t>(users_.size()))];
    // Steps of 37 degrees set neighbours apart in colour: 100001 gets hue 317 and 100002 gets 354.
    int hue = (id * 37) % 360;
    bool portrait = isPortrait(channel);
    picture(PictureSpec::Kind::Tile, "v/" + flvid + "_m.jpg", portrait ? 240 : 320, portrait ? 320 : 180, hue);
    // The big picture is 16:9 in every channel, the shape of the favourites' frames that show it.
    picture(PictureSpec::Kind::Tile, "v/" + flvid + "_b.jpg", 640, 360, hue);
    int day = random_.between(0, 330);
    // Derived from the id and not drawn, like the introduction and the download flag below, so
    // these could change without shifting the random sequence.
    const std::vector<std::string>& qualities = kQualitySets[id % kQualitySets.size()];

    Dictionary video;
    video.set("flvid", flvid);
    video.set("title", title);
    // "{base}" is stored as it stands, so the catalogue does not depend on the address the site is
    // served from.
    video.set("web_url", "{base}/u" + std::to_string(page) + "/v_" + textid + ".html");
    video.set("m_url", "{base}/m/v_" + textid + ".html");
    video.set("img", "{base}/pic/v/" + flvid + "_m.jpg");
    video.set("mimg", "{base}/pic/v/" + flvid + "_m.jpg");
    video.set("bimg", "{base}/pic/v/" + flvid + "_b.jpg");
    video.set("comment", static_cast<int>(random_.below(300)));  // numbers and texts both occur on the site
    video.set("times", static_cast<int>(random_.below(200000)));
    video.set("vote_times", std::to_string(random_.below(500)));
    video.set("share_times", std::to_string(random_.below(100)));
    video.set("votes", std::to_string(random_.below(900)));
    video.set("opera_id", "0");
    video.set("m_copyright", "y");
    video.set("need_token", "n");
    video.set("vtype", "0");
    video.set("v_title", std::string(channel.cname) + "频道推荐");
    // A clip of the channels: half a minute to ten minutes on the site.
    playsMedia(video, clipSet(id, random_.between(30, 600), 30, 600));
    video.set("introduce", title + "。" + words::kComments[id % words::kComments.size()]);
    video.set("tags", random_.pick(words::kTags) + "," + random_.pick(words::kTags));
    // The uploader's fields are copied into the video, so a later change to the user would not
    // reach it.
    video.set("user_id", user["user_id"]);
    video.set("nickname", user["nickname"]);
    video.set("photo", user["photo"]);
    video.set("savetime", dateText(day));
    video.set("upload_time", dateText(day) + "120000");
    video.set("video_status", 0);
    video.set("url_host", "{base}");
    video.set("cid", channel.cid);
    video.set("textid", textid);
    // One video in seven refuses downloads; 100002 is the first, as 7 * 14286.
    video.set("m_download", id % 7 == 0 ? "n" : "y");
    video.set("_qualities", textArray(qualities));
    // Decides whether the video enters listedVideoIndexes_. The add functions clear it for videos
    // that should be absent from lists but still be written to videos.json.
    video.set("_listed", true);
    video.set("_pre", "n");
    return video;
}

// Titles are put together from three drawn parts. The draw is made even where a sample set's title
// replaces it, so the number of draws does not depend on the media set count.
void CatalogueGenerator::addPlainVideos(const ChannelSpec& channel, int count) {
    bool original = std::string(channel.cid) == "Tavo";
    for (int i = 0; i < count; ++i) {
        std::string title = random_.pick(words::kTitlePrefixes) + random_.pick(words::kTitleSubjects) +
                            random_.pick(words::kTitleSuffixes);
        // The originals channel opens with the videos whose media shows their own title.
        bool realMedia = original && i < mediaSetCount_;
        // The index stays inside sampleSets_ because realMedia asks for i below mediaSetCount_.
        // With more sets than `count`, the later ones get no video of this kind.
        if (realMedia) title = sampleSets_[static_cast<std::size_t>(i)].title;
        Dictionary video = makeVideo(channel, title);
        if (realMedia) {
            // Replaces the set clipSet chose, so that title and picture content agree.
            playsMedia(video, sampleSets_[static_cast<std::size_t>(i)]);
            video.set("_qualities", textArray(kQualitySets[0]));
        }
        // A few items of the hot channel may only be watched on the web.
        if (std::string(channel.cid) == "2" && i % 11 == 5) video.set("m_copyright", "n");
        videos_.emplace_back(std::move(video));
    }
}

// Makes one video for each episode and one series_ entry that names them by flvid in episode
// order. `dated` names episodes by broadcast date and not by number.
void CatalogueGenerator::addSeries(const ChannelSpec& channel, const std::vector<std::string>& names, const char* vtype,
                                   bool dated) {
    for (const std::string& name : names) {
        // Counts on from the series already made, so the numbers stay distinct over the three
        // calls that share series_.
        std::string operaId = std::to_string(5001 + series_.size());
        int episodes = random_.between(8, 20);
        bool finished = random_.below(2) == 0;
        Array episodeIds;
        for (int n = 1; n <= episodes; ++n) {
            // Episodes are a week apart: number 1 is day 47, 20130220, and number 20 is day 180,
            // 20130713. update_info below uses the same sum and must be changed with it.
            std::string episodeName = dated ? dateText(40 + n * 7) + "期" : "第" + std::to_string(n) + "集";
            Dictionary video = makeVideo(channel, name + " " + episodeName);
            video.set("vtype", vtype);
            video.set("opera_id", operaId);
            video.set("opera_title", name);
            video.set("index", std::to_string(n));
            video.set("vid_sum", std::to_string(episodes));
            video.set("finished", finished ? "y" : "n");
            // The site lists an episode twenty to forty-five minutes long; here it plays the
            // longest set. The draw stays: every later one, and so the rest of the sample
            // site (titles, users, dates), follows from it.
            random_.between(1200, 2700);
            playsMedia(video, lengthSets_.back());
            video.set("update_info",
                      dated ? "更新至" + dateText(40 + n * 7) + "期" : "更新至第" + std::to_string(n) + "集");
            video.set("_listed", false);
            // Must come before the move on the next line, which gives the video's contents away.
            episodeIds.emplace_back(video.get("flvid"));
            videos_.emplace_back(std::move(video));
        }
        // The channel lists each series once, by its newest episode.
        videos_.back().mutableDictionary().set("_listed", true);
        // The entry's "finished" repeats what was put on each episode, both from the one draw made
        // for the series.
        series_.emplace_back(Dictionary{{"opera_id", operaId},
                                        {"title", name},
                                        {"cid", channel.cid},
                                        {"finished", finished ? "y" : "n"},
                                        {"episodes", std::move(episodeIds)}});
    }
}

// Lists the films first and then trailers for ten of them. The home page takes the first listed
// videos of a channel, so its film section shows films and not trailers.
void CatalogueGenerator::addMovies(const ChannelSpec& channel) {
    for (const std::string& name : words::kMovies) {
        Dictionary film = makeVideo(channel, name);
        random_.between(85, 130);  // a film's minutes on the site; the draw stays, as an episode's
        playsMedia(film, lengthSets_.back());
        videos_.emplace_back(std::move(film));
    }
    // Needs at least ten names in kMovies, as the index is not checked.
    for (std::size_t i = 0; i < 10; ++i) {
        Dictionary trailer = makeVideo(channel, words::kMovies[i] + " 预告片");
        // The id is read back from the text makeVideo stored, because clipSet works with the
        // number. Over 60 to 180 seconds and with three length sets, draws up to 90 play a sample
        // set and 91 is the first to play a length set.
        const int id = static_cast<int>(trailer.get("flvid").integerValue());
        playsMedia(trailer, clipSet(id, random_.between(60, 180), 60, 180));
        trailer.set("_pre", "y");
        videos_.emplace_back(std::move(trailer));
    }
}

// Runs after the channels are filled, so these three take the last video numbers and leave those
// of the other videos alone.
void CatalogueGenerator::addReviewVideos() {
    // The demo account's own uploads: two under review (played only with its token), one approved.
    const ChannelSpec& original = channels_[5];
    // Each status goes into both the title and the video_status field, so the three can be told
    // apart on screen.
    for (int status : {21, 22, 42}) {
        Dictionary video = makeVideo(original, "我的上传 审核状态" + std::to_string(status));
        video.set("user_id", reviewOwner_);
        video.set("nickname", reviewOwner_);
        video.set("video_status", status);
        // Kept out of the index, so no album, home section, comment list or tag picks one of
        // these, the approved one included.
        video.set("_listed", false);
        video.set("_owner", reviewOwner_);
        videos_.emplace_back(std::move(video));
    }
}

// Goes through the nicknames twice, adding "2" on the second pass, so there are two users to each
// name, with ids running on from 20001. It draws nothing from the random sequence.
void CatalogueGenerator::addUsers() {
    for (std::size_t i = 0; i < words::kNicknames.size() * 2; ++i) {
        std::string userId = std::to_string(20001 + i);
        std::string nickname =
            words::kNicknames[i % words::kNicknames.size()] + (i >= words::kNicknames.size() ? "2" : "");
        // The avatar shows the first UTF-16 unit of the nickname, on a hue that steps by 53
        // degrees and wraps: user 7 gets 371 % 360 = 11.
        picture(PictureSpec::Kind::Avatar, "u/" + userId + ".png", 100, 100, static_cast<int>(i * 53 % 360),
                platform::utf16Prefix(nickname, 1));
        users_.emplace_back(
            Dictionary{{"user_id", userId}, {"nickname", nickname}, {"photo", "{base}/pic/u/" + userId + ".png"}});
    }
}

// Fills two arrays in step: albums_ holds the album with its videos, albumItems_ the entry that
// the home page shows for it.
void CatalogueGenerator::addAlbums() {
    for (int a = 0; a < 5; ++a) {
        std::string aid = std::to_string(301 + a);
        std::string title = "精选专辑：" + words::kTitleSubjects[(a * 3) % words::kTitleSubjects.size()];
        Array members;
        int count = random_.between(6, 9);
        // Each member is drawn on its own, so an album may hold the same video twice; "num" below
        // counts such repeats as well.
        for (int k = 0; k < count; ++k) {
            std::size_t index =
                listedVideoIndexes_[random_.below(static_cast<std::uint32_t>(listedVideoIndexes_.size()))];
            members.emplace_back(videos_[index]["flvid"]);
        }
        picture(PictureSpec::Kind::Tile, "album/" + aid + "_m.jpg", 320, 180, 200 + a * 20);
        picture(PictureSpec::Kind::Banner, "album/" + aid + "_b.jpg", 640, 402, 200 + a * 20);
        std::string img = "{base}/pic/album/" + aid + "_m.jpg";
        albums_.emplace_back(Dictionary{{"aid", aid}, {"title", title}, {"img", img}, {"videos", members}});
        Dictionary item{
            {"vtype", "4"},
            {"sub_type", "20"},
            {"sub_content", Dictionary{{"aid", aid}, {"title", title}, {"img", img}, {"num", std::to_string(count)}}},
            {"title", title},
            {"img", img},
            {"mimg", img},
            {"bimg", "{base}/pic/album/" + aid + "_b.jpg"},
            {"web_url", "{base}/album/" + aid + ".html"}};
        albumItems_.emplace_back(std::move(item));
    }
}

// Six topics make a round, collect and discussion by turns, and t / 2 finds the name within its
// kind. For i = 13 the round is 2 and t is 1: topic 414, the first discussion name with round 2 in
// its title, and banner and pages from 402.
void CatalogueGenerator::addTopics() {
    const std::vector<std::string> collect = {"拍出你的城市", "我家的萌宠", "一分钟美食"};
    const std::vector<std::string> discussion = {"你最喜欢的电影是？", "周末去哪儿玩", "童年的味道"};
    const std::size_t perRound = collect.size() + discussion.size();
    for (std::size_t i = 0; i < kListedTopics; ++i) {
        const std::size_t round = i / perRound;
        const std::size_t t = i % perRound;
        const bool isCollect = t % 2 == 0;
        const std::string topicId = std::to_string(kFirstTopicId + i);
        // An earlier round shares the running round's banner and pages.
        const std::string roundId = std::to_string(kFirstTopicId + t);
        const std::string name = isCollect ? collect[t / 2] : discussion[t / 2];
        const std::string title = round == 0 ? name : name + "（往期" + std::to_string(round) + "）";
        const int hue = 30 + static_cast<int>(t) * 45;
        // The banner sits under a title the client draws (the list's first row, the topic's
        // header), in their 2:1 frames; the wide picture fills the smaller rows, which show
        // no title, so it carries its own.
        if (round == 0) picture(PictureSpec::Kind::Banner, "topic/" + topicId + ".jpg", 640, 320, hue);
        picture(PictureSpec::Kind::TitledBanner, "topic/" + topicId + "_land.jpg", 392, 174,
                hue + static_cast<int>(round) * 20, title);
        // Earlier rounds gathered more over time.
        const std::size_t count = (isCollect ? kVideosPerCollectTopic : 3) + round * 17 + i % 5;
        // For that topic 414 the count is 3 + 2 * 17 + 13 % 5 = 40. The description takes the
        // plain name, without the round.
        Dictionary topic{{"topic_id", topicId},
                         {"title", title},
                         {"cooperate", std::to_string(count)},
                         {"img", "{base}/pic/topic/" + roundId + ".jpg"},
                         {"img_land", "{base}/pic/topic/" + topicId + "_land.jpg"},
                         {"description", "参与话题“" + name + "”，分享你的故事。"},
                         {"web_url", "{base}/topic/" + roundId + ".html"},
                         {"luckey_url", "{base}/topic/" + roundId + "/lucky.html"},
                         {"topic_type", isCollect ? "1" : "2"}};
        // Just the running round yields items for the home page, six in all. The topic is copied
        // into the item here, so the move into topics_ has to stay after this block.
        if (round == 0) {
            topicItems_.emplace_back(Dictionary{{"vtype", "4"},
                                                {"sub_type", "10"},
                                                {"sub_content", topic},
                                                {"title", title},
                                                {"img", topic.get("img")},
                                                {"mimg", topic.get("img")},
                                                {"bimg", topic.get("img")},
                                                {"web_url", topic.get("web_url")}});
        }
        topics_.emplace_back(std::move(topic));
    }
}

// Keeps the order of channels_, on which homePage relies when it looks up an entry by position.
Value CatalogueGenerator::channelList() const {
    Array data;
    for (const ChannelSpec& channel : channels_) {
        data.emplace_back(Dictionary{{"cid", channel.cid},
                                     {"cname", channel.cname},
                                     {"ctype", channel.ctype},
                                     {"is_img_portrait", channel.portrait},
                                     {"is_img_portrait2", ""}});
    }
    // The icons that generate notes lie under icons/, the folder icon_url names.
    return Dictionary{{"version_code", "2"},
                      {"config", Dictionary{{"icon_url", "{base}/pic/icons/"}, {"icon_version", "1"}}},
                      {"data", std::move(data)}};
}

// Videos are given by flvid alone, while albums and topics are put in whole. It needs the listed
// index and at least two album items and three topic items, so addAlbums and addTopics come first.
Value CatalogueGenerator::homePage() {
    Array top;
    for (std::size_t i = 0; i < 3; ++i) top.emplace_back(videos_[listedVideoIndexes_[i * 7]]["flvid"]);
    top.push_back(albumItems_[0]);
    top.push_back(topicItems_[0]);

    Array sections;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        const ChannelSpec& channel = channels_[c];
        // Six items for portrait channels and four for the others; a channel with fewer listed
        // videos gets a shorter section.
        std::size_t wanted = isPortrait(channel) ? 6 : 4;
        Array items;
        for (std::size_t index : listedVideoIndexes_) {
            if (items.size() == wanted) break;
            if (videos_[index]["cid"].text() == channel.cid) items.push_back(videos_[index]["flvid"]);
        }
        // The originals section carries the special items: an album and a topic of each kind.
        if (std::string(channel.cid) == "Tavo") {
            // This channel is a portrait one and has collected six videos; three make room for the
            // three special items, so the section still has six.
            items.resize(3);
            items.push_back(albumItems_[1]);
            items.push_back(topicItems_[1]);
            items.push_back(topicItems_[2]);
        }
        sections.emplace_back(Dictionary{{"value", channelList()["data"].at(c)}, {"data", std::move(items)}});
    }
    // Noted while the page is built, so homePage has to run before generate hands the picture list
    // over.
    picture(PictureSpec::Kind::Launch, "start/launch.jpg", 640, 1136, 210, "Tavo视频", "拍你所爱");
    return Dictionary{{"top", std::move(top)},
                      {"sections", std::move(sections)},
                      {"start_pic", Dictionary{{"img", "{base}/pic/start/launch.jpg"}, {"title", "Tavo视频"}}}};
}

// Gives each listed video an entry keyed by flvid, an empty list when it drew no comments. Videos
// outside the index have no entry.
Value CatalogueGenerator::commentsOfVideos() {
    Dictionary comments;
    int nextId = 900001;
    for (std::size_t index : listedVideoIndexes_) {
        std::string flvid = videos_[index]["flvid"].text();
        Array list;
        int count = random_.between(0, 6);
        for (int k = 0; k < count; ++k) {
            const Value& user = users_[random_.below(static_cast<std::uint32_t>(users_.size()))];
            // The values in braces are evaluated from left to right, so the content is drawn
            // before the time. Moving these fields would change the comments.
            list.emplace_back(Dictionary{{"cmt_id", std::to_string(nextId++)},
                                         {"flvid", flvid},
                                         {"content", random_.pick(words::kComments)},
                                         {"user_id", user["user_id"]},
                                         {"nickname", user["nickname"]},
                                         {"photo", user["photo"]},
                                         {"time", 1383000000 + static_cast<int>(random_.below(2000000))}});
        }
        comments.set(flvid, std::move(list));
    }
    return comments;
}

// Makes one entry for each word in kTags. The video count is drawn and is not a count of the
// videos that carry the tag.
Value CatalogueGenerator::tagList() {
    Array tags;
    for (std::size_t i = 0; i < words::kTags.size(); ++i) {
        // Takes each fifth listed video for the tag's picture and starts again at the front when
        // the index runs out; the index must not be empty.
        std::size_t index = listedVideoIndexes_[(i * 5) % listedVideoIndexes_.size()];
        tags.emplace_back(Dictionary{{"tag_id", std::to_string(601 + i)},
                                     {"tag_name", words::kTags[i]},
                                     {"img", videos_[index]["mimg"]},
                                     {"video_count", static_cast<int>(random_.between(10, 900))}});
    }
    return tags;
}

// The steps up to addTopics fill the arrays and the writes then read them. Making the site twice
// takes two objects, since a second call would append to the same arrays and go on from where the
// random sequence stopped.
CatalogueGenerator::Generated CatalogueGenerator::generate(const std::filesystem::path& catalogueFolder) {
    std::filesystem::create_directories(catalogueFolder);
    generated_.media = MediaSpec::catalogueSets(mediaSetCount_);
    // Before the channels, as makeVideo draws from these users.
    addUsers();
    for (const ChannelSpec& channel : channels_) {
        std::string cid = channel.cid;
        if (cid == "35") {
            addSeries(channel, words::kTvSeries, "2", false);
        } else if (cid == "45") {
            addSeries(channel, words::kVarietyShows, "3", true);
        } else if (cid == "8") {
            addSeries(channel, words::kCartoons, "2", false);
        } else if (cid == "25") {
            addMovies(channel);
        } else {
            addPlainVideos(channel, kPlainVideosPerChannel);
        }
        // The two icon states differ in kind and path; the label is the first UTF-16 unit of the
        // channel's name.
        picture(PictureSpec::Kind::Icon, "icons/ios/icon_" + cid + "_normal.png", 82, 82, 0,
                platform::utf16Prefix(channel.cname, 1));
        picture(PictureSpec::Kind::IconPressed, "icons/ios/icon_" + cid + "_pressed.png", 82, 82, 0,
                platform::utf16Prefix(channel.cname, 1));
    }
    // Home has no entry in channels_, so the loop did not make its icons.
    picture(PictureSpec::Kind::Icon, "icons/ios/icon_home_normal.png", 82, 82, 0, "首");
    picture(PictureSpec::Kind::IconPressed, "icons/ios/icon_home_pressed.png", 82, 82, 0, "首");
    addReviewVideos();
    // Positions are kept and not references, and videos_ must not change after this. It waits
    // until all videos exist because addSeries sets the flag of a last episode late.
    for (std::size_t i = 0; i < videos_.size(); ++i) {
        if (videos_[i]["_listed"].boolValue()) listedVideoIndexes_.push_back(i);
    }
    addAlbums();
    addTopics();

    // channelList and homePage draw nothing at random, but comments and tags do, so exchanging
    // those two would change both files.
    writeJson(catalogueFolder / "channels.json", channelList());
    writeJson(catalogueFolder / "home.json", homePage());
    writeJson(catalogueFolder / "comments.json", commentsOfVideos());
    writeJson(catalogueFolder / "tags.json", tagList());
    writeJson(catalogueFolder / "videos.json", videos_);
    writeJson(catalogueFolder / "series.json", series_);
    writeJson(catalogueFolder / "albums.json", albums_);
    writeJson(catalogueFolder / "topics.json", topics_);
    writeJson(catalogueFolder / "users.json", users_);
    return std::move(generated_);
}

}  // namespace server
