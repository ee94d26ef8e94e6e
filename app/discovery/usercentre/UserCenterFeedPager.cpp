/*
 * Asks for pages and merges the answers into the shared feed. The start position travels in the
 * request's userInfo and is read back in takeAnswer, which uses it to decide whether the page
 * replaces, extends or leaves the list.
 */
#include "app/discovery/usercentre/UserCenterFeedPager.h"

#include <string>

#include "app/discovery/usercentre/UserCenterTexts.h"

namespace tavo {

using namespace platform;

void UserCenterFeedPager::ask(ProtocolTools& protocol, std::size_t start) const {
    const std::string from = std::to_string(start);
    protocol.getSubscribeFeedWithStart(from, std::to_string(feed_->pageNum()),
                                       {{"protocol", usercenter::kFeedProtocol}, {"start", from}}, 0);
}

bool UserCenterFeedPager::takeAnswer(const Dictionary& result, const Dictionary& userInfo) {
    const Value& num = result.get("num");
    feed_->setTotalNum(num.isText() || num.isNumber() ? num.integerValue() : 0);
    const std::int64_t start = userInfo.get("start").integerValue();
    auto& list = feed_->videoList();
    if (feed_->totalNum() != 0) {
        if (start == 0) list.clear();
        // With 30 videos loaded, a page from 30 is added and makes, say, 60; a second answer from
        // 30 no longer matches and is dropped. After the clear above, a first page matches at 0.
        if (start == static_cast<std::int64_t>(list.size())) {
            for (auto& video :
                 Video::videosWithDictionary(result.get("data")).value_or(std::vector<std::shared_ptr<Video>>{}))
                list.push_back(std::move(video));
        }
    }
    // Depends on the start alone, so a dropped later page still counts as a load-more and its
    // loading flag can be cleared.
    return start != 0;
}

bool UserCenterFeedPager::offersMore() const {
    return static_cast<std::int64_t>(feed_->videoList().size()) < feed_->totalNum();
}

}  // namespace tavo
