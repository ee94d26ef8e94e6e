#pragma once
// The user centre's profile header, 142 points high: the user's picture and nickname (or
// the signed-out placeholder), the region the site places the user in, and the relocate
// button that turns while the region is asked. Taps on the region and on the button go to
// the two actions its owner sets. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class UserCenterHeaderView : public platform::View {
    TAVO_OBJECT(UserCenterHeaderView, platform::View)
public:
    static constexpr double kHeight = 142;

    static std::shared_ptr<UserCenterHeaderView> headerViewWithFrame(const platform::Rect& frame);

    // Signed in: the stored nickname and picture; otherwise the placeholders.
    void freshUI(bool signedIn);
    void startButtonAnimation();
    void endButtonAnimation();
    // The region label shows `text`, as wide as the text; the button follows it.
    void refreshUIWithLocation(const std::string& text);

    void setLocationAction(std::function<void()> action) { locationAction_ = std::move(action); }
    void setLocateAction(std::function<void()> action) { locateAction_ = std::move(action); }
    // `view`, shown elsewhere on the screen, moved onto the header where it shows now.
    void carry(const std::shared_ptr<platform::View>& view);

    const std::shared_ptr<platform::ImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<platform::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<platform::Label>& userLocationLabel() const { return userLocationLabel_; }
    const std::shared_ptr<platform::Button>& startLocateButton() const { return startLocateButton_; }

private:
    std::shared_ptr<platform::ImageView> photoImageView_;  // owned by the view; main thread
    std::shared_ptr<platform::Label> userNameLabel_;
    std::shared_ptr<platform::Label> userLocationLabel_;
    std::shared_ptr<platform::Button> startLocateButton_;
    std::function<void()> locationAction_;  // the region text was tapped
    std::function<void()> locateAction_;    // the relocate button was tapped
};

}  // namespace tavo
