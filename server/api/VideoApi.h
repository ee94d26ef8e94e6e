#pragma once
// Request types about one video: details, episode and album lists, praise ("top_video"),
// first comments, and the related-videos page ("/u66/relate_m.phtml", unsigned).

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/exchange/Exchange.h"
#include "server/api/ApiRouter.h"
#include "server/api/CommentApi.h"
#include "server/catalogue/Catalogue.h"

namespace server {

class VideoApi {
public:
    VideoApi(const Catalogue& catalogue, const CommentApi& comments) : catalogue_(catalogue), comments_(comments) {}
    void addTo(ApiRouter& router);
    void relatedPage(Exchange& exchange) const;
    // Tests: the related list of a video the catalogue does not hold (one a test answers
    // itself); the catalogue's videos keep their own.
    void setRelated(const std::string& flvid, std::vector<std::string> related);
    // Tests: the detail record of such a video, answered as the catalogue's are.
    void setDetail(const std::string& flvid, platform::Dictionary record);

private:
    platform::Value detail(const ApiRequest& request) const;
    platform::Value seriesDetail(const platform::Dictionary& series) const;
    platform::Value videoList(const ApiRequest& request) const;
    platform::Value praise(const ApiRequest& request);
    platform::Value firstComments(const ApiRequest& request) const;

    const Catalogue& catalogue_;
    const CommentApi& comments_;                               // the threads the first comments come from
    mutable std::mutex mutex_;                                 // guards praises_, related_ and details_; worker threads
    std::map<std::string, std::int64_t> praises_;              // praises since the start, by video
    std::map<std::string, std::vector<std::string>> related_;  // set by tests, by video
    std::map<std::string, platform::Dictionary> details_;      // set by tests, by video
};

}  // namespace server
