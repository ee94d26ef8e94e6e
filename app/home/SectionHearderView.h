#pragma once
// The header of one recommend-feed section: the channel's name over a button that covers
// the whole header and reports the section (its tag) to the delegate.

#include <memory>
#include <string>

#include "app/home/SectionHearderViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class SectionHearderView : public platform::View {
    TAVO_OBJECT(SectionHearderView, platform::View)
public:
    static constexpr double kHeight = 35;

    SectionHearderView() = default;
    static std::shared_ptr<SectionHearderView> initWithFrame(const platform::Rect& frame);

    void setTitle(std::string title);
    // Tags the header and its button alike: the tag is the section index.
    void setTag(int tag) override;
    void action(platform::Control& sender);

    void setDelegate(std::weak_ptr<SectionHearderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Button>& bgBtn() const { return bgBtn_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<platform::Button> bgBtn_;             // owned subview
    std::shared_ptr<platform::Label> titleLabel_;         // owned subview, above the button
    std::weak_ptr<SectionHearderViewDelegate> delegate_;  // the feed screen
};

}  // namespace tavo
