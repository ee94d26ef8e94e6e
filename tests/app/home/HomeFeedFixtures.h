#pragma once
// Answers of the two feed requests built in code, and stored as the response cache keeps
// them for the next start.

#include <string>

#include "app/services/CacheTools.h"
#include "app/services/ServiceKeys.h"
#include "platform/foundation/Value.h"

namespace tavo::testing::feeds {

using platform::Array;
using platform::Dictionary;

inline Dictionary answer(Array data, int code = 0) {
    auto count = static_cast<std::int64_t>(data.size());
    return Dictionary{{"error", Dictionary{{"code", code}, {"msg", ""}}}, {"data", std::move(data)}, {"num", count}};
}

inline Dictionary video(const std::string& id, const std::string& title, const std::string& note = "") {
    Dictionary item{{"flvid", id}, {"title", title}, {"img", ""}, {"mimg", ""}};
    if (!note.empty()) item.set("update_info", note);
    return item;
}

inline Dictionary section(const std::string& cid, const std::string& name, Array videos) {
    return Dictionary{
        {"value",
         Dictionary{{"cid", cid}, {"cname", name}, {"ctype", "1"}, {"is_img_portrait", "1"}, {"is_img_portrait2", ""}}},
        {"data", std::move(videos)}};
}

// The stored answers of an anonymous user.
inline void store(const Dictionary& banner, const Dictionary& sections) {
    auto cache = CacheTools::sharedCacheTools();
    Dictionary params{{std::string(keys::kType), "get_top_recommend"},
                      {std::string(keys::kProductType), keys::kProductTavo}};
    cache->storeWithProtocolParams(params, banner);
    params.set(std::string(keys::kType), "get_recommend_videos");
    params.set(std::string(keys::kUserHex), "");
    cache->storeWithProtocolParams(params, sections);
}

// A small feed from an earlier run: one banner video, one section.
inline constexpr const char* kOldSection = "旧的栏目";
inline void storeOld() {
    store(answer({video("900001", "旧的推荐")}),
          answer({section("4", kOldSection, {video("900002", "旧视频一"), video("900003", "旧视频二")})}));
}

}  // namespace tavo::testing::feeds
