/*
 * Builds the JSON list of playable files for a video id. A request enters through handle, which
 * uses a body preset with setAnswer if there is one and otherwise calls answer; that looks in the
 * catalogue and turns to uploadAnswer for ids the catalogue lacks. Success yields an "info"
 * dictionary, failure an "error" one. Addresses are built with "{base}", which is filled in only
 * when the reply is written. The mutex guards just the preset bodies.
 */
#include "server/media/PlayInfoService.h"

#include "platform/foundation/Crypto.h"
#include "server/exchange/Replies.h"

namespace server {
namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

std::string PlayInfoService::playToken(const std::string& flvid, const std::string& tag) {
    // Keeps the first 12 of the 32 hexadecimal digits. The tag is hashed too, so "vga" and "m_vga"
    // of one video get different tokens.
    return platform::md5Hex("play:" + flvid + ":" + tag).substr(0, 12);
}

namespace {

Dictionary noSuchVideo() { return Dictionary{{"error", Dictionary{{"code", 404}, {"msg", "视频不存在"}}}}; }

}  // namespace

Dictionary PlayInfoService::uploadAnswer(const std::string& flvid) const {
    // Calling an empty std::function would throw, so a service built without a lookup treats every
    // id as having no upload.
    const auto upload = uploads_ ? uploads_(flvid) : std::nullopt;
    if (!upload) return noSuchVideo();
    // The movie as its owner sent it: the recording's own size, not one of the site's four.
    Array files{Value(Dictionary{{"type", "vga"},
                                 {"url", "{base}" + upload->path + "?vid=" + flvid + "&t=" + playToken(flvid, "vga")},
                                 {"totaltime", upload->totaltime},
                                 {"filesize", static_cast<long long>(upload->size)}})};
    Dictionary info{{"rfiles", std::move(files)},
                    {"duration", upload->totaltime},
                    {"textid", ""},
                    {"user_id", upload->author},
                    {"m_download", "y"},
                    {"cid", ""},
                    {"img", upload->picture}};
    return Dictionary{{"info", std::move(info)}};
}

Dictionary PlayInfoService::answer(const std::string& flvid, const std::string& token) const {
    const Dictionary* video = catalogue_.video(flvid);
    if (!video) return uploadAnswer(flvid);
    std::int64_t status = video->get("video_status").integerValue();
    if (status == 21 || status == 22) {
        std::string expected = ownerToken_(video->get("_owner").stringValue());
        // An unknown owner gives an empty expected token; without the first test an empty token in
        // the request would match it.
        if (expected.empty() || token != expected) {
            return Dictionary{{"error", Dictionary{{"code", 403}, {"msg", "视频审核中"}}}};
        }
    }
    const std::string set = video->get("_media").stringValue();
    std::string totaltime = video->get("totaltime").stringValue();
    Array files;
    for (const Value& quality : video->get("_qualities").array()) {
        std::string tag = quality.text();
        std::error_code error;
        // The error_code overload keeps a missing file from throwing; its entry is still listed,
        // with a filesize of 0.
        auto size = fs::file_size(mediaFolder_ / set / (tag + ".mp4"), error);
        Dictionary progressive{
            {"type", tag},
            {"url", "{base}/media/" + set + "/" + tag + ".mp4?vid=" + flvid + "&t=" + playToken(flvid, tag)},
            {"totaltime", totaltime},
            {"filesize", error ? Value(0) : Value(static_cast<long long>(size))}};
        files.emplace_back(std::move(progressive));
        // Each quality gives two entries in a row: "vga" leads to vga.mp4, then "m_vga" to
        // m_vga/index.m3u8, the second without a filesize.
        std::string segmented = "m_" + tag;
        files.emplace_back(Dictionary{{"type", segmented},
                                      {"url", "{base}/media/" + set + "/" + segmented + "/index.m3u8?vid=" + flvid +
                                                  "&t=" + playToken(flvid, segmented)},
                                      {"totaltime", totaltime}});
    }
    Dictionary info{{"rfiles", std::move(files)},
                    {"duration", totaltime},
                    {"textid", video->get("textid")},
                    {"user_id", video->get("user_id")},
                    {"m_download", video->get("m_download")},
                    {"cid", video->get("cid")},
                    {"img", video->get("img")}};
    return Dictionary{{"info", std::move(info)}};
}

void PlayInfoService::handle(Exchange& exchange, const std::string& flvid) const {
    exchange.record.type = "play_info";
    if (exchange.param("src") != "3gapi") {
        replies::json(exchange.response, Dictionary{{"error", Dictionary{{"code", 400}, {"msg", "src"}}}});
        return;
    }
    // Copied out under the lock, so a concurrent setAnswer or clearAnswers cannot invalidate it
    // while the reply is written, and answer runs without holding the mutex.
    std::optional<Value> given;
    {
        std::lock_guard lock(mutex_);
        if (auto found = answers_.find(flvid); found != answers_.end()) given = found->second;
    }
    replies::json(exchange.response, given ? *given : Value(answer(flvid, exchange.param("token"))), exchange.baseUrl);
}

void PlayInfoService::setAnswer(const std::string& flvid, std::optional<Value> body) {
    std::lock_guard lock(mutex_);
    if (body) {
        // A second body for the same id replaces the first.
        answers_[flvid] = std::move(*body);
    } else {
        answers_.erase(flvid);
    }
}

void PlayInfoService::clearAnswers() {
    std::lock_guard lock(mutex_);
    answers_.clear();
}

}  // namespace server
