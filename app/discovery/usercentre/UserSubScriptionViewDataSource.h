#pragma once
// The table data source of a subscription-feed list: its videos two to a row in
// `UserSubCell`s, a deleted video shown by a placeholder, and a tapped picture reported to
// the delegate with the video's index. The owner fills `videoList` and `totalNum` from its
// own requests. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/discovery/usercentre/UserSubCell.h"
#include "app/discovery/usercentre/UserSubScriptionViewDataSourceDelegate.h"
#include "app/services/Video.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

namespace tavo {

class UserSubScriptionViewDataSource : public platform::Object, public platform::TableViewDataSource {
    TAVO_OBJECT(UserSubScriptionViewDataSource, platform::Object)
public:
    static constexpr std::int64_t kPageNum = 30;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void configureCell(UserSubCell& cell, platform::IndexPath path);
    // The video at the button's tag goes to the delegate.
    void playVideo(const platform::View& button);

    std::vector<std::shared_ptr<Video>>& videoList() { return videoList_; }
    const std::vector<std::shared_ptr<Video>>& videoList() const { return videoList_; }
    std::int64_t pageNum() const { return pageNum_; }
    std::int64_t totalNum() const { return totalNum_; }
    void setTotalNum(std::int64_t total) { totalNum_ = total; }
    std::shared_ptr<UserSubScriptionViewDataSourceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UserSubScriptionViewDataSourceDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

private:
    // One half of a row: its title, picture and button for the video at `index`.
    void fillHalf(platform::Label& label, platform::Button& button, bool first, UserSubCell& cell, std::size_t index);

    std::vector<std::shared_ptr<Video>> videoList_;  // owned; main thread
    std::int64_t pageNum_ = kPageNum;
    std::int64_t totalNum_ = 0;
    std::weak_ptr<UserSubScriptionViewDataSourceDelegate> delegate_;
};

}  // namespace tavo
