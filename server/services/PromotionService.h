#pragma once
// The analytics vendor's app-promotion service as the featured-apps page reaches it:
// GET "/promotion/list?appkey=&page=&size=" answers one page of promoted applications,
// {"promoters": [{"title", "ad_words", "icon", "app_id"}], "all_loaded": bool}, or
// {"error": {"code", "message"}} with status 400 for a missing or unknown application key
// and a bad page. Pages count from 1. The stand-in's icons are drawn into the pictures
// folder ("/pic/promotion/<app_id>.png") when missing. Tests replace the promoters or fail
// the next request.

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"

namespace server {

class PromotionService {
public:
    explicit PromotionService(const std::filesystem::path& picturesFolder);

    void list(Exchange& exchange);

    // Tests: the promoters served from now on (the stand-in's own again after reset()).
    void setPromoters(platform::Array promoters);
    // Tests: the next request is answered with status 500 and an error body.
    void failNext();
    void reset();

    static platform::Array standInPromoters();

private:
    mutable std::mutex mutex_;  // worker threads and tests
    platform::Array promoters_;
    bool failNext_ = false;
};

}  // namespace server
