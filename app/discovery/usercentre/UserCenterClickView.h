#pragma once
// One counter of the user centre: a number over its caption, with a selection picture that
// stays hidden (a touch neither shows nor keeps it). The view's tag says which page it
// opens; its owner listens for touch-up-inside.

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class UserCenterClickView : public platform::Control {
    TAVO_OBJECT(UserCenterClickView, platform::Control)
public:
    static std::shared_ptr<UserCenterClickView> clickViewWithFrame(const platform::Rect& frame,
                                                                   const std::string& caption, int tag);

    const std::shared_ptr<platform::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<platform::Label>& captionLabel() const { return captionLabel_; }
    const std::shared_ptr<platform::ImageView>& selectImageView() const { return selectImageView_; }

protected:
    bool beginTracking(const platform::Touch& touch, const platform::Event& event) override;
    void endTracking(const platform::Touch* touch, const platform::Event* event) override;

private:
    std::shared_ptr<platform::Label> numberLabel_;  // owned by the view; main thread
    std::shared_ptr<platform::Label> captionLabel_;
    std::shared_ptr<platform::ImageView> selectImageView_;
};

}  // namespace tavo
