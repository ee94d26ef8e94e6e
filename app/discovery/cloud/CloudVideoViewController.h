#pragma once
// The cloud-play screen: two tabs over two pages, the watch history (PlayRecordViewController,
// made with the screen) and the on-demand list (VODListViewController, made on the first
// switch to it). The title bar's right button puts the history in edit mode; it takes
// touches only while the history holds records, and a long press on a history tile enters
// edit mode too. While nobody is signed in a prompt over both pages offers to sign in.
// Main thread.

#include <memory>
#include <vector>

#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"

namespace tavo {

class PlayRecordViewController;
class VODListViewController;

class CloudVideoViewController : public VQBaseViewController {
    TAVO_OBJECT(CloudVideoViewController, VQBaseViewController)
public:
    static constexpr int kHistoryTabTag = 101;
    static constexpr int kOnDemandTabTag = 102;
    static constexpr double kTabBarHeight = 49;

    CloudVideoViewController() = default;
    ~CloudVideoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initNavBar();
    void initSelection();
    void switchTag(platform::Button& sender);
    void setRecordsVCEditing(bool editing);
    void rightButtonAction();
    void leftButtonAction();
    void videoItemViewLongPressBegan();
    void login();

    int tag() const { return tag_; }
    bool recordsVCEditing() const { return recordsVCEditing_; }
    const std::shared_ptr<PlayRecordViewController>& recordsVC() const { return recordsVC_; }
    const std::shared_ptr<VODListViewController>& vodListVC() const { return vodListVC_; }
    const std::shared_ptr<platform::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<platform::View>& selectionForMovieView() const { return selectionForMovieView_; }
    const std::shared_ptr<platform::Button>& loginPromptView() const { return loginPromptView_; }

protected:
    // Both pages hear the screen's appearances: the history reloads on the way back from a
    // video it opened, the on-demand list from its first page.
    std::vector<std::shared_ptr<platform::ViewController>> appearanceChildren() const override;

private:
    void canEditChanged(bool canEdit);
    std::shared_ptr<platform::Button> tabButton(int tag) const;
    platform::Control::Action action(void (CloudVideoViewController::*method)());

    int tag_ = 0;  // the tab shown: 0 history, 1 on-demand list
    bool recordsVCEditing_ = false;
    std::shared_ptr<CustomNavigationBar> navBar_;            // owned subview
    std::shared_ptr<platform::Button> rightButton_;          // the bar's edit button
    std::shared_ptr<platform::View> selectionForMovieView_;  // owned subview: the two tabs
    std::shared_ptr<platform::Button> loginPromptView_;      // owned; in the view while signed out
    std::shared_ptr<PlayRecordViewController> recordsVC_;    // child controller
    std::shared_ptr<VODListViewController> vodListVC_;       // child controller, made on first switch
    std::vector<platform::Subscription> watches_;            // the tiles' long press
};

}  // namespace tavo
