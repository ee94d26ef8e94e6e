/*
 * Serves a list of promoted applications page by page and draws their icons at construction.
 * list() checks in a fixed order: a pending failure first, then the application key, then the page
 * numbers, and only then does it cut the slice. The promoters and the failure flag are shared
 * between requests and the setters, so both are touched under mutex_.
 */
#include "server/services/PromotionService.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/foundation/Config.h"
#include "platform/foundation/Text.h"
#include "server/exchange/Replies.h"
#include "server/catalogue/PictureWriter.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// A larger size is refused, not cut down to this.
constexpr std::int64_t kMaxPageSize = 50;
constexpr int kIconPixels = 120;

struct StandInApp {
    const char* title;
    const char* words;
};

// The position in this table decides an application's id: the first is 700000101, the twelfth
// 700000112. Reordering the entries gives existing icon files to other applications.
constexpr StandInApp kStandInApps[] = {
    {"趣拍相机", "随手拍下身边的精彩，一键分享"},   {"轻听音乐", "海量正版曲库，无损音质随心听"},
    {"掌上天气", "精准到小时的天气预报"},           {"趣味拼图", "上千张高清图片，越拼越上瘾"},
    {"记账小管家", "三秒记一笔，月底不再迷糊"},     {"阅读时光", "百万好书免费读"},
    {"跑步达人", "记录每一公里，和朋友一起跑"},     {"美食菜谱", "家常菜到宴客菜，步骤清清楚楚"},
    {"单词速记", "每天十分钟，轻松背单词"},         {"旅行地图", "离线地图与当地攻略"},
    {"相册管家", "自动整理照片，重复照片一键清理"}, {"口袋象棋", "和全国棋友实时对弈"},
};

// Accepts the text only when all of it is a number of at least 1. Empty text and overflow fail by
// the error code, "12a" because the end is not reached, and "0" or "-3" by the range.
std::optional<std::int64_t> positiveNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

void refuse(Exchange& exchange, int status, const std::string& code, const std::string& message) {
    exchange.response.status = status;
    replies::json(exchange.response, Dictionary{{"error", Dictionary{{"code", code}, {"message", message}}}});
}

}  // namespace

// The icon paths are built from the same table and the same numbering as in standInPromoters();
// the two have to change together, or the listed icons would point at files that were not drawn.
PromotionService::PromotionService(const std::filesystem::path& picturesFolder) : promoters_(standInPromoters()) {
    int index = 0;
    for (const StandInApp& app : kStandInApps) {
        PictureSpec icon{PictureSpec::Kind::AppIcon,
                         "promotion/" + std::to_string(700000101 + index) + ".png",
                         kIconPixels,
                         kIconPixels,
                         (index * 67) % 360,
                         platform::utf16Prefix(app.title, 1),
                         ""};
        // An icon already in the folder is kept, so a changed drawing shows only after the old
        // file is removed.
        if (!std::filesystem::exists(picturesFolder / icon.path)) PictureWriter::write(icon, picturesFolder);
        ++index;
    }
}

Array PromotionService::standInPromoters() {
    Array promoters;
    int index = 0;
    for (const StandInApp& app : kStandInApps) {
        promoters.push_back(Dictionary{{"title", app.title},
                                       {"ad_words", app.words},
                                       {"icon", "{base}/pic/promotion/" + std::to_string(700000101 + index) + ".png"},
                                       {"app_id", std::to_string(700000101 + index)}});
        ++index;
    }
    return promoters;
}

void PromotionService::list(Exchange& exchange) {
    {
        // The flag is used up by the next request whatever its parameters, as this comes before
        // the other checks. The block ends the lock, because the same mutex is taken again below
        // and is not recursive.
        std::lock_guard lock(mutex_);
        if (failNext_) {
            failNext_ = false;
            refuse(exchange, 500, "internal", "service unavailable");
            return;
        }
    }
    if (exchange.param("appkey") != platform::Config::shared().text("keys.analytics")) {
        refuse(exchange, 400, "invalid_appkey", "unknown application key");
        return;
    }
    const auto page = positiveNumber(exchange.param("page"));
    const auto size = positiveNumber(exchange.param("size"));
    if (!page || !size || *size > kMaxPageSize) {
        refuse(exchange, 400, "invalid_page", "page and size must be positive numbers");
        return;
    }
    std::lock_guard lock(mutex_);
    const auto total = static_cast<std::int64_t>(promoters_.size());
    // With 12 promoters and a size of 5, page 2 covers 5 to 10 and page 3 covers 10 to 12 with
    // "all_loaded" true. Page 4 would start at 15, is held at 12 and gives an empty slice, also
    // marked as loaded.
    const std::int64_t first = std::min(total, (*page - 1) * *size);
    const std::int64_t last = std::min(total, first + *size);
    Array slice(promoters_.begin() + first, promoters_.begin() + last);
    replies::json(exchange.response, Dictionary{{"promoters", std::move(slice)}, {"all_loaded", last >= total}},
                  exchange.baseUrl);
}

void PromotionService::setPromoters(Array promoters) {
    std::lock_guard lock(mutex_);
    promoters_ = std::move(promoters);
}

void PromotionService::failNext() {
    std::lock_guard lock(mutex_);
    failNext_ = true;
}

// Also drops a failure that was asked for but not yet used.
void PromotionService::reset() {
    std::lock_guard lock(mutex_);
    promoters_ = standInPromoters();
    failNext_ = false;
}

}  // namespace server
