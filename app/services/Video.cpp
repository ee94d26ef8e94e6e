#include "app/services/Video.h"

#include <array>

#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

namespace {

// A length the site did not give would stop progress bars and seeks at 0.
constexpr std::string_view kUnknownDuration = "100000";

// Whether a text reads as the number 0. Digits alone, as the site sends lengths, are
// decided here; the C library's reader, which every other text goes to, reads them the same.
bool readsAsZero(std::string_view text) {
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos)
        return text.find_first_not_of('0') == std::string_view::npos;
    return platform::doubleValueOfText(text) == 0;
}

void applyDurationRule(MaybeText& duration) {
    if (!duration || readsAsZero(*duration)) duration = std::string(kUnknownDuration);
}

// "更新至20130502期" → "更新至130502期": the note must fit under a tile. Shortened in place:
// every item of a list has one.
void applySeriesNoteRule(MaybeText& note) {
    if (!note || !platform::hasPrefix(*note, keys::kUpdateNotePrefix) ||
        platform::utf16Length(*note) <= static_cast<std::size_t>(keys::kUpdateNoteLongerThan))
        return;
    constexpr std::string_view kLong = keys::kUpdateNoteCentury, kShort = keys::kUpdateNoteShort;
    for (std::size_t at = note->find(kLong); at != std::string::npos; at = note->find(kLong, at + kShort.size()))
        note->replace(at, kLong.size(), kShort);
}

// The state read as the text `stringWithObject` gives. A text or a whole number reads the
// same without that text being made; a real goes through its decimal text, whose reading
// can differ from the real's own ("1e+20" reads as 1).
std::int32_t reviewState(const Value& value) {
    if (value.isReal()) return Value(value.stringValue()).intValue();
    return value.isText() || value.isNumber() ? value.intValue() : 0;
}

// `stringWithObject` into a field: a text is copied straight into it, with no text in between.
void assignText(MaybeText& field, const Value& value) {
    if (value.isText())
        field.emplace(value.text());
    else if (value.isNumber())
        field = value.stringValue();
    else
        field.reset();
}

const char* orNull(const MaybeText& text) { return text ? text->c_str() : "(null)"; }

MaybeText albumField(const Video& video, std::string_view key) {
    const Value& content = video.sub_content();
    if (!content.isDictionary()) return std::nullopt;
    return stringWithObject(content[key]);
}

}  // namespace

std::string Video::description() const {
    return platform::format("flvid = %s title = %s;svaeTime =  %s;web_url = %s; video_status = %d", orNull(flvid_),
                            orNull(title_), orNull(savetime_), orNull(web_url_), videoStatus_);
}

// The text fields an API item fills, by key: open addressing over a table four times the
// keys' number, placed by the key's length and three of its bytes, which tells these short
// keys apart at a fraction of the cost of hashing every byte.
class Video::ItemKeys {
public:
    using Field = MaybeText Video::*;

    ItemKeys() {
#define TAVO_VIDEO_KEY(name, Name, key) \
    if (key[0] != '\0') add(key, &Video::name##_);
        TAVO_VIDEO_TEXT_FIELDS(TAVO_VIDEO_KEY)
#undef TAVO_VIDEO_KEY
    }

    // The field of `key`, or null when it fills none.
    Field find(std::string_view key) const {
        for (std::size_t slot = place(key);; slot = (slot + 1) % kSlots) {
            const Entry& entry = slots_[slot];
            if (!entry.field) return nullptr;
            if (entry.key == key) return entry.field;
        }
    }

private:
    struct Entry {
        std::string_view key;
        Field field = nullptr;
    };
    static constexpr std::size_t kSlots = 128;

    static std::size_t place(std::string_view key) {
        if (key.empty()) return 0;
        auto byte = [&key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        return (key.size() * 37 + byte(0) * 11 + byte(key.size() / 2) * 5 + byte(key.size() - 1)) % kSlots;
    }

    void add(std::string_view key, Field field) {
        std::size_t slot = place(key);
        while (slots_[slot].field) slot = (slot + 1) % kSlots;
        slots_[slot] = Entry{key, field};
    }

    std::array<Entry, kSlots> slots_{};
};

// What a key of an API item fills: a text field, the album's content, the review state, or
// nothing.
struct Video::KeyUse {
    enum class Other : std::uint8_t { Nothing, SubContent, ReviewState };
    ItemKeys::Field text = nullptr;
    Other other = Other::Nothing;
};

Video::KeyUse Video::useOfKey(std::string_view key) {
    static const ItemKeys fieldsByKey;
    if (const ItemKeys::Field field = fieldsByKey.find(key)) return {field};
    if (key == "sub_content") return {nullptr, KeyUse::Other::SubContent};
    if (key == "video_status") return {nullptr, KeyUse::Other::ReviewState};
    return {};
}

// The items of a page share their keys, in the same order: what each place fills is found
// for the first item of a shape and kept for the items after it.
class Video::PageShape {
public:
    // The use of each of `item`'s keys by place, or null when the item's shape is unknown.
    const std::vector<KeyUse>* usesOf(const Dictionary& item) {
        const void* shape = item.shape();
        if (!shape) return nullptr;
        if (shape != shape_) {
            shape_ = shape;
            uses_.clear();
            uses_.reserve(item.size());
            for (const auto& entry : item) uses_.push_back(useOfKey(entry.first));
        }
        return &uses_;
    }

private:
    const void* shape_ = nullptr;  // an item of the page, alive for as long as this
    std::vector<KeyUse> uses_;
};

void Video::take(const KeyUse& use, const Value& value) {
    if (use.text)
        assignText(this->*use.text, value);
    else if (use.other == KeyUse::Other::SubContent)
        subContent_ = value;
    else if (use.other == KeyUse::Other::ReviewState)
        videoStatus_ = reviewState(value);
}

std::shared_ptr<Video> Video::videoWithDictionary(const Dictionary& item) { return videoWithItem(item, nullptr); }

std::shared_ptr<Video> Video::videoWithItem(const Dictionary& item, PageShape* page) {
    // One pass over the item: lists are parsed a page of 30 items at a time.
    auto video = platform::make<Video>();
    const std::vector<KeyUse>* uses = page ? page->usesOf(item) : nullptr;
    std::size_t place = 0;
    for (const auto& [key, value] : item) video->take(uses ? (*uses)[place++] : useOfKey(key), value);
    applyDurationRule(video->duration_);
    applySeriesNoteRule(video->update_info_);
    for (MaybeText* count : {&video->comment_, &video->times_, &video->praise_times_})
        if (!*count) *count = "0";
    return video;
}

std::optional<std::vector<std::shared_ptr<Video>>> Video::videosWithDictionary(const Value& items) {
    PageShape page;
    return recordsOfArray<Video>(items, [&page](const Dictionary& item) { return videoWithItem(item, &page); });
}

void Video::fillCommonPushFields(const Dictionary& aps) {
    for (auto [field, key] : std::initializer_list<std::pair<MaybeText*, const char*>>{{&m_url_, "m_url"},
                                                                                       {&img_, "img"},
                                                                                       {&mimg_, "mimg"},
                                                                                       {&bimg_, "bimg"},
                                                                                       {&finished_, "finished"},
                                                                                       {&vid_sum_, "vid_sum"},
                                                                                       {&comment_, "comment"},
                                                                                       {&times_, "times"},
                                                                                       {&need_token_, "need_token"},
                                                                                       {&v_title_, "v_title"},
                                                                                       {&introduce_, "introduce"},
                                                                                       {&tags_, "tags"},
                                                                                       {&index_, "index"},
                                                                                       {&user_id_, "user_id"},
                                                                                       {&savetime_, "savetime"},
                                                                                       {&url_host_, "url_host"},
                                                                                       {&play_time_, "play_time"},
                                                                                       {&referer_, "referer"},
                                                                                       {&duration_, "totaltime"},
                                                                                       {&update_info_, "update_info"}})
        *field = tavo::stringWithObject(aps.get(key));
    applyDurationRule(duration_);
    applySeriesNoteRule(update_info_);
    videoStatus_ = reviewState(aps.get("video_status"));
}

std::shared_ptr<Video> Video::videoWithPushDictionary(const Dictionary& aps) {
    if (!aps.contains("m")) return nullptr;
    const Value& m = aps.get("m");
    auto video = platform::make<Video>();
    video->title_ = video->titleShort_ = tavo::stringWithObject(aps.get("alert"));
    switch (aps.get("t").intValue()) {
        case 2:  // a video
            video->m_copyright_ = "y";
            video->vtype_ = m["t"].isNil() ? "0" : m["t"].stringValue();
            video->flvid_ = m["n"].stringValue();
            video->opera_id_ = m["o"].stringValue();
            video->web_url_ = m["u"].stringValue();
            if (video->web_url_->empty()) video->web_url_ = Tools::weburlWithID(video->flvid_);
            break;
        case 3:  // a web page
            video->m_copyright_ = "n";
            video->web_url_ = m["u"].stringValue();
            break;
        case 5:  // an album
            video->m_copyright_ = "y";
            video->vtype_ = "4";
            video->sub_type_ = "20";
            video->flvid_ = m["n"].stringValue();
            video->subContent_ = Dictionary{{"aid", m["a"].stringValue()}};
            break;
        default: break;
    }
    video->fillCommonPushFields(aps);
    return video;
}

MaybeText Video::insertTime(const Dictionary& dictionary, std::string_view key) {
    const MaybeText value = tavo::stringWithObject(dictionary.get(key));
    if (key == "insert_time") {
        const auto seconds = value ? platform::integerValueOfText(*value) : 0;
        return platform::formatDate(platform::Date::fromSeconds(static_cast<double>(seconds)), "yyyy.MM.dd",
                                    /*utc=*/true);
    }
    if (!value || platform::utf16Length(*value) < 8) return std::nullopt;
    return platform::utf16Substring(*value, 0, 4) + "." + platform::utf16Substring(*value, 4, 2) + "." +
           platform::utf16Substring(*value, 6, 2);
}

bool Video::checkVideoisDelete(const Video& video) { return !video.title_ && !video.mimg_; }

bool Video::isAblumType(const Video& video) { return video.vtype_ == "4" && video.sub_type_ == "20"; }

std::string Video::getAlbumID(const Video& video) { return albumField(video, "aid").value_or(""); }
std::string Video::getAlbumTitle(const Video& video) { return albumField(video, "title").value_or(""); }
std::string Video::getAlbumImg(const Video& video) { return albumField(video, "img").value_or(""); }
std::string Video::getAlbumNum(const Video& video) { return albumField(video, "num").value_or("0"); }

std::string Video::getToken(const MaybeText& query) {
    if (!query) return {};
    for (const std::string& piece : platform::split(*query, "&")) {
        const auto parts = platform::split(piece, "=");
        if (parts.size() == 2 && parts[0] == "t") return parts[1];
    }
    return {};
}

}  // namespace tavo
