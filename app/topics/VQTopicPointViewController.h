#pragma once
// The points of one discussion topic as speech bubbles: a tap agrees with a point, and a
// signed-in user posts a point of at most 10 characters from the input bar at the bottom
// (signed out, the login screen comes first). Agreements and new points show at once and
// are sent afterwards. A new point the site refuses or fails to take leaves the list again,
// with a toast saying so. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQBaseViewController.h"
#include "app/records/VQTopicPoint.h"
#include "app/services/ProtocolTools.h"
#include "app/services/RecordValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class VQTopicPointViewController : public VQBaseViewController,
                                   public ProtocolToolsDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public platform::TextFieldDelegate,
                                   public platform::GestureRecognizerDelegate {
    TAVO_OBJECT(VQTopicPointViewController, VQBaseViewController)
public:
    using PointList = std::vector<std::shared_ptr<VQTopicPoint>>;

    static constexpr std::size_t kMaxPointLength = 10;  // whole characters
    static constexpr double kInputBarHeight = 39;
    static constexpr double kRowHeight = 56;
    static constexpr double kSectionHeight = 20;
    static constexpr int kOverViewTag = 1000;
    static constexpr const char* kPointsProtocol = "get_topic_points";
    static constexpr const char* kAddProtocol = "add_point";
    static constexpr const char* kAgreeProtocol = "agree_point";

    VQTopicPointViewController();
    ~VQTopicPointViewController() override;

    // The characters a user sees in `text` (code points), which the limit counts.
    static std::size_t characterCount(std::string_view text);

    void viewDidLoad() override;
    void initNavBar();
    void leftButtonAction();
    // The bubble picture of a row that is not agreed: pink, blue, yellow in turn.
    static std::shared_ptr<platform::Image> imageForIndex(std::size_t index);
    void login();
    void initGesture();
    void handleSwipeGestureRecognizer(platform::GestureRecognizer& recognizer);
    // Typing: the send button is enabled while the field holds text (emptying the field
    // after a send is no typing, and leaves it enabled).
    void textChenged();
    // The send button.
    void releasePoint();
    // A bubble's tap: agrees with the point of the row `tag`.
    void pointCellAction(int tag);
    void touchRefreshData();
    void registerKeyboardEvent();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide();
    void removeOverView();

    // Table.
    double heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) override { return kRowHeight; }
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    double heightForHeaderInSection(platform::TableView&, std::size_t) override { return kSectionHeight; }
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    // Text field.
    bool textFieldShouldBeginEditing(platform::TextField&) override { return true; }
    bool textFieldShouldReturn(platform::TextField& field) override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const MaybeText& topicId() const { return topicId_; }
    void setTopicId(MaybeText topicId) { topicId_ = std::move(topicId); }
    const MaybeText& cooperate() const { return cooperate_; }
    void setCooperate(MaybeText cooperate) { cooperate_ = std::move(cooperate); }
    // Shared with the opener (the topic detail hands over its own list).
    const std::shared_ptr<PointList>& pointArray() const { return pointArray_; }
    void setPointArray(std::shared_ptr<PointList> points) { pointArray_ = std::move(points); }
    const std::shared_ptr<platform::ImageView>& textFieldBG() const { return textFieldBG_; }
    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ProtocolTools>& protocol() const { return protocol_; }
    const std::shared_ptr<platform::View>& sectionView() const { return sectionView_; }

private:
    void requestPoints();
    void showLoading();
    // Takes a new point the site did not keep out of the list again.
    void withdrawPoint(const platform::Dictionary& userInfo);
    std::optional<std::size_t> rowOf(const std::shared_ptr<VQTopicPoint>& point) const;

    MaybeText topicId_;
    MaybeText cooperate_;
    std::shared_ptr<PointList> pointArray_ = std::make_shared<PointList>();
    std::shared_ptr<platform::ImageView> textFieldBG_;               // owned by the view
    std::shared_ptr<platform::TextField> textField_;                 // inside the bar
    std::shared_ptr<platform::Button> sendButton_;                   // at the bar's right end
    std::shared_ptr<platform::TableView> tableView_;                 // owned by the view
    std::shared_ptr<ProtocolTools> protocol_;                        // made when the view loads
    std::shared_ptr<platform::View> sectionView_;                    // made once
    std::shared_ptr<CustomNavigationBar> navBar_;                    // owned by the view
    std::shared_ptr<platform::Control> overView_;                    // the dimming over the list while typing
    std::map<std::int64_t, std::shared_ptr<VQTopicPoint>> posting_;  // new points awaiting their answer
    std::int64_t nextPost_ = 1;
    platform::Subscriptions keyboardSubscriptions_;
};

}  // namespace tavo
