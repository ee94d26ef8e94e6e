#pragma once
// What the topic detail data manager needs of the detail table it serves: which list is
// shown, its full-screen status view, and the redraws. The detail table implements it and
// binds itself to its manager.

#include <memory>
#include <string>

namespace tavo {

class VQStatusView;

class TopicDetailInfoTable {
public:
    virtual ~TopicDetailInfoTable() = default;

    // 10001 collect topic, 10002 discussion topic.
    virtual int topicVideoType() const = 0;
    // The sort tab of the video table: 10001 "new", 10004 "hot".
    virtual int videoTableViewTabType() const = 0;
    virtual std::shared_ptr<VQStatusView> statusVFullScreen() const = 0;

    virtual void initHeaderView() = 0;
    virtual void viewWillAppear() = 0;
    // Sends the screen's requests again.
    virtual void refreshData() = 0;
    virtual void refreshLocalData() = 0;
    virtual void refreshPlayer() = 0;
    virtual void cancelTableViewRefreshLoading() = 0;
    virtual void refreshHeaderData() = 0;
    virtual void removeFooterViewWhenFinishedLoading() = 0;
    // The text in the header's participants or points area.
    virtual void setTableViewHeaderOfUserListOrPointViewShowWithText(const std::string& text) = 0;
};

}  // namespace tavo
