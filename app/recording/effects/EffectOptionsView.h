#pragma once
// The strip of square effect thumbnails above the camera's bottom bar. It knows nothing of
// filters or stickers: it shows a list of pictures, marks one as chosen, scrolls the chosen
// one into sight, and tells its delegate of a tap on an item and of the wish to fold it away
// (a tap on the handle bar, or a downward swipe on it). Items are kept and reused as the
// owner switches lists. Main thread only.

#include <memory>
#include <vector>

#include "app/recording/effects/EffectItemView.h"
#include "app/recording/effects/EffectOptionsViewDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavo {

class EffectOptionsView : public platform::View {
    TAVO_OBJECT(EffectOptionsView, platform::View)
public:
    // Items are tagged from here on, so that tag 0 of a plain view never reads as item 0.
    static constexpr int kFirstItemTag = 10;
    static constexpr double kItemStep = 59;
    static constexpr double kItemInset = 5;
    static constexpr double kBarHeight = 20;
    static constexpr double kStripHeight = 64;

    explicit EffectOptionsView(const platform::Rect& frame);
    ~EffectOptionsView() override;

    std::shared_ptr<EffectOptionsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<EffectOptionsViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::ImageView>& bar() const { return bar_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    int itemCount() const { return itemCount_; }
    int selectedIndex() const { return selectedIndex_; }
    int direction() const { return direction_; }

    void setImages(const std::vector<std::shared_ptr<platform::Image>>& images);
    // −1 chooses none.
    void setSelectedIndex(int index);
    void setContentOffsetBySelectedIndex();
    void setDirection(int direction);
    // The item of index `i`, found among the strip's items; null when there is none.
    std::shared_ptr<EffectItemView> itemAt(int index) const;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<EffectItemView> itemViewForIndex(int index);
    void itemViewAction(platform::Control& sender);
    void barTapped(platform::GestureRecognizer& tap);
    void barPanned(platform::GestureRecognizer& pan);
    void askToFold();

    std::shared_ptr<platform::ImageView> bar_;  // owned (subviews, these three)
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::TapGestureRecognizer> tap_;  // owned by the bar while the strip lives
    std::shared_ptr<platform::PanGestureRecognizer> pan_;
    std::weak_ptr<EffectOptionsViewDelegate> delegate_;
    int itemCount_ = 0;
    int selectedIndex_ = -1;
    int direction_ = 1;
};

}  // namespace tavo
