#pragma once
// The tag editor the publish form pushes: the user's tag list as a grid of two columns, of
// which up to five can be chosen ("拍客" always among them); new tags of at most 10
// characters are added from the input bar at the bottom, up to 15 in the grid; edit mode
// shows delete badges. The list changes in the user defaults at once (LocalTagsUtil); the
// chosen set goes back to the form's delegate only on finish, and the form pops the editor.
// The form's tags that are not in the list show for this editing only. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQBaseViewController.h"
#include "app/recording/publish/TagInputField.h"
#include "app/recording/publish/TagView.h"
#include "app/recording/publish/VideoTagsEditViewControllerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class VideoTagsEditViewController : public VQBaseViewController, public platform::TextFieldDelegate {
    TAVO_OBJECT(VideoTagsEditViewController, VQBaseViewController)
public:
    static constexpr int kMaxChosen = 5;
    static constexpr int kMaxTags = 15;
    static constexpr int kMaxTagLength = 10;    // whole characters, after trimming
    static constexpr int kMaxInputLength = 15;  // whole characters typed
    static constexpr int kFirstTagNumber = 10;  // tag number of the first tag view
    static constexpr int kCoverTag = 1000;
    static constexpr double kInputBarHeight = 70;
    static constexpr double kColumnStep = 154;
    static constexpr double kRowStep = 40;

    VideoTagsEditViewController();
    ~VideoTagsEditViewController() override;

    std::shared_ptr<VideoTagsEditViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VideoTagsEditViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The form's current tags; set before the view loads.
    const std::vector<std::string>& tags() const { return tags_; }
    void setTags(std::vector<std::string> tags) { tags_ = std::move(tags); }

    void viewDidLoad() override;

    // Kept for callers to come; nothing in the app calls it yet.
    const std::vector<std::shared_ptr<TagView>>& allTagViews() const { return allTagViews_; }
    int chosenCount() const { return chosenCount_; }
    bool editing() const { return editing_; }
    const std::shared_ptr<CustomNavigationBar>& navigationBar() const { return navigationBar_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ImageView>& inputBar() const { return inputBar_; }
    const std::shared_ptr<TagInputField>& inputField() const { return inputField_; }
    const std::shared_ptr<platform::Button>& sendButton() const { return sendButton_; }

    // The controls' actions.
    void finish();
    void toggleEditing();
    void addTag();
    void choose(const platform::Control& textButton);
    void deleteTag(const platform::Control& deleteButton);

    bool textFieldShouldBeginEditing(platform::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

private:
    void initNavigationBar();
    void initInputBar();
    void buildGrid();
    std::shared_ptr<TagView> makeTagView(const std::string& text);
    static platform::Rect frameForIndex(std::size_t index);
    void updateContentHeight();
    bool gridHolds(const std::string& text) const;
    void removeTagView(const std::shared_ptr<TagView>& view);
    void endEditing();
    void updateSendButton();
    void registerKeyboardEvents();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide();
    void removeCover();

    std::weak_ptr<VideoTagsEditViewControllerDelegate> delegate_;  // the form
    std::vector<std::string> tags_;
    std::vector<std::shared_ptr<TagView>> allTagViews_;   // grid order; owned by the scroll view too
    std::shared_ptr<CustomNavigationBar> navigationBar_;  // owned (subviews of the view, all below)
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::ImageView> inputBar_;
    std::shared_ptr<TagInputField> inputField_;
    std::shared_ptr<platform::Button> sendButton_;
    std::shared_ptr<platform::Control> cover_;  // made on the first keyboard, then kept
    platform::Subscriptions keyboardSubscriptions_;
    int chosenCount_ = 0;
    bool editing_ = false;
};

}  // namespace tavo
