#pragma once
// The topics tab: a title bar (from the interface file "TopicViewController") with the
// search screen and the cloud-play page, over the topic list. The list reloads from its
// first page each time the tab shows, except on the way back from a screen the user opened
// from here (search, cloud play, a topic), which keeps it as it was.

#include <memory>

#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/VQBaseViewController.h"
#include "app/topics/VQTopicTableView.h"

namespace tavo {

class TopicViewController : public VQBaseViewController, public ContainerSizeObserver {
    TAVO_OBJECT(TopicViewController, VQBaseViewController)
public:
    static constexpr const char* kInterface = "TopicViewController";

    TopicViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The tab container announces a tab switch with will-appear alone, and the way back
    // from a pushed screen with did-appear alone: either one shows the tab.
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Reloads the list from its first page (the shell's jump to the topics tab calls it).
    void getNetworkData();
    void goToSearchVC();
    void goToCloudVC();
    // The tab container's "containerSizeHeight": the view takes the height.
    void containerSizeHeightChanged(float height) override;

    const std::shared_ptr<VQTopicTableView>& topicTableView() const { return topicTableView_; }
    // 1 while the user is away on a screen opened from this tab, so that coming back does
    // not reload.
    int action() const { return action_; }
    void setAction(int action) { action_ = action; }

private:
    void initData();
    // What showing the tab does: reload, unless coming back from a screen opened here.
    void tabWillShow();

    std::shared_ptr<VQTopicTableView> topicTableView_;  // owned; made when the view loads
    int action_ = 0;
    bool shown_ = false;  // the tab has been told it shows since it last went
};

}  // namespace tavo
