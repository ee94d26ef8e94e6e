#pragma once
// The emoticon keyboard: the custom input view a comment composer shows in place of the
// keyboard. Two pages of 18 emoticons (6 columns, 3 rows) in each of three tabs (100, 101,
// 102, a bar of three coloured buttons along the bottom 40 points); a swipe left shows
// page 1 and a swipe right page 0, each sliding in. A tap hands the emoticon's code to
// the delegate. Panels, grid and tab bar keep the geometry of the frame the keyboard was
// made with, whatever frame the keyboard's host gives it later. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/AnimationTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavo {

class FacialViewDelegate {
public:
    virtual ~FacialViewDelegate() = default;
    virtual void selectedFacialView(const std::string& code) {}
};

class FacialView : public platform::View, public AnimationToolsDelegate {
    TAVO_OBJECT(FacialView, platform::View)
public:
    static constexpr int kTabClass = 100, kTabMomo = 101, kTabMonkey = 102;
    static constexpr int kColumns = 6, kRows = 3, kPerPage = kColumns * kRows;
    static constexpr double kTabBarHeight = 40, kTabWidth = 100;
    static constexpr double kSlideDuration = 0.5;

    FacialView();
    explicit FacialView(const platform::Rect& frame);

    std::shared_ptr<FacialViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FacialViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tapped emoticon button: its code goes to the delegate.
    void selected(platform::Button& button);
    // Shows page 0 or 1 of a tab; another tab value shows nothing.
    void initFace(int tab, int page);
    void clickTabBtn(platform::Button& button);
    void didSwipe(platform::SwipeGestureRecognizer& recognizer);
    void animationDidStop(platform::Animation& animation, bool finished) override;

    int currentSelected() const { return currentSelected_; }
    int currentPage() const { return currentPage_; }
    const std::shared_ptr<platform::View>& panelClassV() const { return panelClassV_; }
    const std::shared_ptr<platform::View>& panelMomoV() const { return panelMomoV_; }
    const std::shared_ptr<platform::View>& panelMonkeyV() const { return panelMonkeyV_; }
    const std::vector<std::string>& classA() const { return classA_; }
    const std::vector<std::string>& momoA() const { return momoA_; }
    const std::vector<std::string>& monkeyA() const { return monkeyA_; }
    // The panel of a tab; null for another value.
    std::shared_ptr<platform::View> panelOf(int tab) const;

    void draw(platform::GraphicsContext& context, const platform::Rect& rect) override;

protected:
    void assembleSubviews() override;

private:
    void initTab();
    void initGesture();
    void initPanel();
    void initData();
    const std::vector<std::string>* namesOf(int tab) const;
    void showOnly(int tab);
    void slide(platform::TransitionDirection from);

    std::shared_ptr<platform::View> panelClassV_, panelMomoV_, panelMonkeyV_;  // owned (subviews)
    std::vector<std::string> classA_, momoA_, monkeyA_;
    int currentSelected_ = kTabClass;
    int currentPage_ = 0;
    std::weak_ptr<FacialViewDelegate> delegate_;
    platform::Size creationSize_;  // the geometry the keyboard keeps
};

}  // namespace tavo
