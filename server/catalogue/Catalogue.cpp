/*
 * Loads nine JSON files into lookup maps and lists, then answers queries from them without
 * changing them. Videos, series and albums are indexed by id, while videoOrder_ keeps the order of
 * the video file for listings. Two forms of a video come out: video() gives the stored entry with
 * its internal fields, and record() builds the copy meant for answers. The related list is built
 * on the channel list, and records() on record().
 */
#include "server/catalogue/Catalogue.h"

#include "server/support/JsonFile.h"

namespace server {
namespace {

std::optional<platform::Value> readJson(const std::filesystem::path& file) { return json_file::read(file); }

// Where two items share a key, the later one replaces the earlier. The map sorts by key, so the
// order of the file is lost here.
std::map<std::string, platform::Dictionary> indexBy(const platform::Value& list, const char* key) {
    std::map<std::string, platform::Dictionary> index;
    for (const platform::Value& item : list.array()) index[item[key].stringValue()] = item.dictionary();
    return index;
}

}  // namespace

std::optional<Catalogue> Catalogue::load(const std::filesystem::path& folder) {
    auto channels = readJson(folder / "channels.json");
    auto videos = readJson(folder / "videos.json");
    auto series = readJson(folder / "series.json");
    auto albums = readJson(folder / "albums.json");
    auto comments = readJson(folder / "comments.json");
    auto home = readJson(folder / "home.json");
    auto topics = readJson(folder / "topics.json");
    auto tags = readJson(folder / "tags.json");
    auto users = readJson(folder / "users.json");
    // One unreadable file fails the whole load. The catalogue is filled only after the checks, so
    // no partly loaded one is returned.
    if (!channels || !videos || !series || !albums || !comments || !home || !topics || !tags || !users) {
        return std::nullopt;
    }
    if (!channels->isDictionary() || !videos->isArray() || !home->isDictionary()) return std::nullopt;

    Catalogue catalogue;
    catalogue.channelList_ = channels->dictionary();
    catalogue.videos_ = indexBy(*videos, "flvid");
    // Filled from the same items and key as videos_, so an id in it is also in the map;
    // channelVideos relies on this when it calls at(). A duplicate id in the file would be listed
    // twice.
    for (const platform::Value& item : videos->array()) catalogue.videoOrder_.push_back(item["flvid"].stringValue());
    catalogue.series_ = indexBy(*series, "opera_id");
    catalogue.albums_ = indexBy(*albums, "aid");
    catalogue.comments_ = comments->dictionary();
    catalogue.home_ = home->dictionary();
    catalogue.topics_ = topics->array();
    catalogue.tags_ = tags->array();
    catalogue.users_ = users->array();
    return catalogue;
}

const platform::Array& Catalogue::channels() const { return channelList_.get("data").array(); }

// The pointer leads into the map, so it must not be used after the catalogue is gone.
const platform::Dictionary* Catalogue::video(const std::string& flvid) const {
    auto it = videos_.find(flvid);
    return it == videos_.end() ? nullptr : &it->second;
}

platform::Value Catalogue::record(const std::string& flvid) const {
    const platform::Dictionary* entry = video(flvid);
    if (!entry) return {};
    platform::Dictionary record;
    for (const auto& [key, value] : *entry) {
        // The fields are filtered into a new dictionary rather than erased, because channelVideos
        // and relatedVideos still read "_listed" and "_pre" from the stored entry.
        if (!key.empty() && key[0] != '_') record.appendUnchecked(key, value);
    }
    // The count is of the comments the video is served with (a number or a text, as the
    // generated record has it): a screen that shows the count above them shows the same.
    const auto served = static_cast<std::int64_t>(comments(flvid).size());
    // Over 12 served comments, a stored text "57" becomes the text "12" and a stored number 57 the
    // number 12. A record without the field gets a number.
    if (record.get("comment").isText())
        record.set("comment", std::to_string(served));
    else
        record.set("comment", served);
    return platform::Value(std::move(record));
}

platform::Array Catalogue::records(const std::vector<std::string>& flvids) const {
    platform::Array list;
    // Keeps the order asked for and skips unknown ids, so the result may be shorter than the
    // input.
    for (const std::string& flvid : flvids) {
        if (platform::Value item = record(flvid); !item.isNil()) list.push_back(std::move(item));
    }
    return list;
}

std::vector<std::string> Catalogue::channelVideos(const std::string& cid, const std::string& isPre) const {
    std::vector<std::string> found;
    // Anything but "y", an empty text included, selects the entries marked "n".
    std::string pre = isPre == "y" ? "y" : "n";
    for (const std::string& flvid : videoOrder_) {
        const platform::Dictionary& entry = videos_.at(flvid);
        if (entry.get("_listed").boolValue() && entry.get("cid").stringValue() == cid &&
            entry.get("_pre").stringValue() == pre) {
            found.push_back(flvid);
        }
    }
    return found;
}

std::vector<std::string> Catalogue::relatedVideos(const std::string& flvid) const {
    const platform::Dictionary* entry = video(flvid);
    if (!entry) return {};
    std::vector<std::string> related;
    // Related means listed in the same channel with the same "_pre" mark, so a trailer gets other
    // trailers. The video itself need not be listed to have related ones.
    for (const std::string& other : channelVideos(entry->get("cid").stringValue(), entry->get("_pre").stringValue())) {
        if (other != flvid) related.push_back(other);
    }
    return related;
}

const platform::Dictionary* Catalogue::series(const std::string& operaId) const {
    auto it = series_.find(operaId);
    return it == series_.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalogue::seriesIds() const {
    std::vector<std::string> found;
    // The order is that of the map's text keys, by which "10" comes before "9".
    for (const auto& [operaId, entry] : series_) found.push_back(operaId);
    return found;
}

const platform::Dictionary* Catalogue::album(const std::string& aid) const {
    auto it = albums_.find(aid);
    return it == albums_.end() ? nullptr : &it->second;
}

platform::Array Catalogue::comments(const std::string& flvid) const { return comments_.get(flvid).array(); }

// Keeps order and duplicates and does not check that the ids exist; callers find that out when
// they look them up.
std::vector<std::string> Catalogue::ids(const platform::Value& list) {
    std::vector<std::string> found;
    for (const platform::Value& item : list.array()) found.push_back(item.stringValue());
    return found;
}

}  // namespace server
