#pragma once
// The paging of the user centre's subscription feed, without its views: pages of 30 asked
// by "start" through the centre's request object, and the answers applied to the feed's
// data source (its `videoList` and `totalNum`). Main thread only.
//
// A first page replaces the list; a later page is added only where it follows the list
// (its "start" equals the videos loaded), so a page asked again after a failure, answered
// twice, or overtaken by a refresh never repeats videos or leaves a gap. An answer whose
// total is 0 (or no number) leaves the list as it is.

#include <memory>

#include "app/discovery/usercentre/UserSubScriptionViewDataSource.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Value.h"

namespace tavo {

class UserCenterFeedPager {
public:
    explicit UserCenterFeedPager(std::shared_ptr<UserSubScriptionViewDataSource> feed) : feed_(std::move(feed)) {}

    // The first page, or the page after the videos loaded.
    void askFirstPage(ProtocolTools& protocol) const { ask(protocol, 0); }
    void askNextPage(ProtocolTools& protocol) const { ask(protocol, feed_->videoList().size()); }
    // Applies a feed answer; true when it answered a later page (a load-more).
    bool takeAnswer(const platform::Dictionary& result, const platform::Dictionary& userInfo);
    // Fewer videos loaded than the feed's total.
    bool offersMore() const;

private:
    void ask(ProtocolTools& protocol, std::size_t start) const;

    std::shared_ptr<UserSubScriptionViewDataSource> feed_;  // shared with the centre's table
};

}  // namespace tavo
