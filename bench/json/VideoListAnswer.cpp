/*
 * Builds the JSON texts that the JSON benchmark parses: a list of video records in an answer
 * envelope, and one flat object with many integer members. Both are assembled as platform values
 * and serialised by platform::json::write. Everything derives from the record or key index, with
 * no clock or random source, so the same count describes the same data on every run.
 */
#include "VideoListAnswer.h"

#include "platform/foundation/Json.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

const char* const kTitles[] = {"城市夜景延时摄影", "家常红烧肉的做法", "小猫第一次见到雪", "周末骑行去海边",
                               "老街里的手艺人",   "三分钟学会折纸鹤", "球场上的绝杀瞬间", "山顶看日出"};

// Numbers and flags are stored as text too, so a record exercises strings rather than number
// parsing. The index varies the values and leaves some fields empty. i must stay at or below
// 17394, or the product in "hits" overflows int.
Value video(int i) {
    // Gives nine-digit ids spaced 7919 apart: i = 1 yields 100007919.
    std::string id = std::to_string(100'000'000 + i * 7919);
    std::string title = kTitles[i % 8];
    std::string picture = "http://img.tavo.example/pic/" + id;
    Dictionary d;
    d.set("flvid", id);
    d.set("opera_id", std::to_string(5000 + i));
    d.set("title", title + "（第" + std::to_string(i + 1) + "集）");
    d.set("sub_title", "精选推荐 · " + title);
    d.set("img", picture + "_s.jpg");
    d.set("mimg", picture + "_m.jpg");
    d.set("bimg", picture + "_b.jpg");
    d.set("duration", std::to_string(60 + i * 37));
    d.set("vtype", std::to_string(i % 3));
    d.set("sub_type", std::to_string(i % 5));
    d.set("sub_content", i % 4 == 0 ? "专题" : "");
    d.set("web_url", "http://m.tavo.example/v/" + id + ".html");
    d.set("m_copyright", i % 2 ? "1" : "0");
    d.set("m_download", "1");
    d.set("token", "");
    d.set("video_status", "42");
    d.set("play_time", "0");
    d.set("hits", std::to_string(1000 + i * 123457));
    d.set("comments", std::to_string(i * 13));
    d.set("favorites", std::to_string(i * 7));
    d.set("diggs", std::to_string(i * 29));
    d.set("user_id", std::to_string(880000 + i));
    d.set("user_name", "用户" + std::to_string(i));
    d.set("user_img", "http://img.tavo.example/face/" + std::to_string(i) + ".jpg");
    d.set("description", "这是一段关于" + title + "的视频简介，记录了生活中的美好瞬间，欢迎大家观看和分享。");
    d.set("tags", "生活,旅行,美食");
    d.set("cid", std::to_string(i % 12));
    d.set("cname", "综合");
    // The day runs from 10 to 27, so it always has two digits and is a valid day in May.
    d.set("create_time", "2014-05-" + std::to_string(10 + i % 18) + " 12:30:00");
    d.set("update_time", "2014-05-28 08:00:00");
    d.set("episode", std::to_string(i + 1));
    d.set("total_episode", "30");
    d.set("area", "内地");
    d.set("year", "2014");
    d.set("director", "导演" + std::to_string(i % 4));
    d.set("actor", "演员甲,演员乙");
    d.set("score", "8." + std::to_string(i % 10));
    d.set("is_hd", "1");
    d.set("is_vip", "0");
    d.set("is_series", i % 3 == 0 ? "1" : "0");
    d.set("series_name", i % 3 == 0 ? title : "");
    d.set("source", "tavo");
    d.set("share_url", "http://www.tavo.example/share/" + id);
    d.set("img_land", picture + "_l.jpg");
    d.set("img_port", picture + "_p.jpg");
    d.set("topic_id", "");
    d.set("ad_tag", "0");
    d.set("recommend_reason", "根据你的观看记录推荐");
    return Value(std::move(d));
}

}  // namespace

std::string videoListAnswer(int videos) {
    Array data;
    for (int i = 0; i < videos; ++i) data.push_back(video(i));
    // "num" is a fixed figure and does not follow the length of "data".
    Value answer(Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}}, {"data", std::move(data)}, {"num", 1275}});
    return platform::json::write(answer);
}

// keys must not be negative: the cast to size_t would turn it into an enormous reservation.
std::string manyKeysObject(int keys) {
    Dictionary object;
    object.reserve(static_cast<std::size_t>(keys));
    // No key repeats, since each i is used once, so the object really holds `keys` members.
    for (int i = 0; i < keys; ++i) object.appendUnchecked("key" + std::to_string(i), Value(i));
    return platform::json::write(Value(std::move(object)));
}
