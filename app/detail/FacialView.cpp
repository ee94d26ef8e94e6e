/*
 * An emoticon keyboard with three tabs, each with its own panel of buttons stacked in the same
 * place and one shown at a time. Tabs and swipes change the current tab and page, and both refill
 * the panel through the same method before it is shown or slid in. A tap on an emoticon sends its
 * text code to the delegate. The panels must exist and the name lists be filled before the first
 * page is built.
 */
#include "app/detail/FacialView.h"

#include <cairo.h>

#include "app/detail/Emoticons.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Button;
using platform::Color;
using platform::Rect;
using platform::View;

FacialView::FacialView() : FacialView(Rect{}) {}

// The size at creation is kept because the panels and tabs are laid out from it, not from the
// current bounds.
FacialView::FacialView(const Rect& frame) : View(frame), creationSize_(frame.size) {}

// The order matters: initFace needs the names from initData and the panel from initPanel, and
// without a panel it returns without adding a button.
void FacialView::assembleSubviews() {
    initGesture();
    initData();
    initPanel();
    initTab();
    initFace(kTabClass, 0);
}

void FacialView::draw(platform::GraphicsContext& context, const Rect& rect) {
    // "player_bg" tiled, as a pattern colour would fill the keyboard.
    auto tile = platform::BundleImages::shared()->find("player_bg");
    if (!tile || tile->isEmpty()) return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile->surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t scale;
    // The pattern matrix maps drawing units to picture pixels, so the scale multiplies. At scale 2
    // a tile 64 pixels wide covers 32 units before it repeats.
    cairo_matrix_init_scale(&scale, tile->scale(), tile->scale());
    cairo_pattern_set_matrix(pattern, &scale);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
    cairo_fill(cr);
    // Drops this function's reference; the context holds its own while the pattern is its source.
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void FacialView::initGesture() {
    auto weak = weakFromThis<FacialView>();
    // One recognizer for each direction, because didSwipe compares the direction for equality. The
    // handlers hold the view weakly, so a recognizer the view owns does not keep it alive.
    for (unsigned direction : {platform::SwipeDirectionRight, platform::SwipeDirectionLeft}) {
        auto swipe = platform::make<platform::SwipeGestureRecognizer>([weak](platform::GestureRecognizer& recognizer) {
            if (auto self = weak.lock()) self->didSwipe(static_cast<platform::SwipeGestureRecognizer&>(recognizer));
        });
        swipe->direction = direction;
        addGestureRecognizer(swipe);
    }
}

void FacialView::initData() {
    currentSelected_ = kTabClass;
    currentPage_ = 0;
    classA_ = Emoticons::entries();
    momoA_ = Emoticons::entries();
    monkeyA_ = Emoticons::entries();
}

void FacialView::initPanel() {
    // All three panels share this frame above the tab bar, so all but the current one must be
    // hidden.
    const Rect frame{0, 0, creationSize_.width, creationSize_.height - kTabBarHeight};
    for (auto* panel : {&panelClassV_, &panelMomoV_, &panelMonkeyV_}) {
        *panel = platform::make<View>(frame);
        addSubview(*panel);
    }
    panelMomoV_->setHidden(true);
    panelMonkeyV_->setHidden(true);
}

void FacialView::initTab() {
    const Color colours[] = {Color::rgb(1, 0, 0), Color::rgb(0, 1, 0), Color::rgb(0, 0, 1)};
    auto weak = weakFromThis<FacialView>();
    for (int i = 0; i < 3; ++i) {
        auto tab =
            platform::make<Button>(Rect{kTabWidth * i, creationSize_.height - kTabBarHeight, kTabWidth, kTabBarHeight});
        // The tag is the tab's id, which clickTabBtn passes on to initFace and panelOf. The three
        // ids must therefore be consecutive from kTabClass.
        tab->setTag(kTabClass + i);
        tab->setBackgroundColor(colours[i]);
        tab->addTarget(
            this,
            [weak](platform::Control& sender) {
                if (auto self = weak.lock()) self->clickTabBtn(static_cast<Button&>(sender));
            },
            platform::ControlEventTouchUpInside);
        addSubview(tab);
    }
}

const std::vector<std::string>* FacialView::namesOf(int tab) const {
    switch (tab) {
        case kTabClass: return &classA_;
        case kTabMomo: return &momoA_;
        case kTabMonkey: return &monkeyA_;
        default: return nullptr;
    }
}

std::shared_ptr<View> FacialView::panelOf(int tab) const {
    switch (tab) {
        case kTabClass: return panelClassV_;
        case kTabMomo: return panelMomoV_;
        case kTabMonkey: return panelMonkeyV_;
        default: return nullptr;
    }
}

// Replaces a panel's buttons with one page of names, filled row by row: button k goes to column k
// % kColumns and row k / kColumns. An unknown tab changes nothing, and a page past the last name
// leaves the panel empty.
void FacialView::initFace(int tab, int page) {
    const std::vector<std::string>* names = namesOf(tab);
    auto panel = panelOf(tab);
    if (!names || !panel) return;
    // Walks a copy, since each removal changes the panel's own list of subviews.
    for (auto& button : std::vector(panel->subviews())) button->removeFromSuperview();
    const double cellWidth = panel->frame().width() / kColumns, cellHeight = panel->frame().height() / kRows;
    auto weak = weakFromThis<FacialView>();
    const std::size_t first = std::size_t(page) * kPerPage;
    for (std::size_t k = 0; k < kPerPage && first + k < names->size(); ++k) {
        const std::vector<std::string> pieces = platform::split((*names)[first + k], "/");
        const std::string& picture = pieces.back();
        auto button = platform::make<Button>(
            Rect{cellWidth * double(k % kColumns), cellHeight * double(k / kColumns), cellWidth, cellHeight});
        if (auto image = platform::BundleImages::shared()->find(picture)) button->setImage(image);
        // Strips the four characters of ".png": "cute.png" is stored as "cute", the form codeFor
        // expects. A name of four characters or fewer is stored as "".
        button->setUserInfo(picture.size() > 4 ? picture.substr(0, picture.size() - 4) : std::string());
        button->addTarget(
            this,
            [weak](platform::Control& sender) {
                if (auto self = weak.lock()) self->selected(static_cast<Button&>(sender));
            },
            platform::ControlEventTouchUpInside);
        panel->addSubview(button);
    }
}

void FacialView::selected(Button& button) {
    // Keeps the view alive through the delegate call, in case the delegate lets go of the keyboard
    // there.
    auto self = sharedFromThis<FacialView>();
    if (auto d = delegate()) d->selectedFacialView(Emoticons::codeFor(button.userInfo().stringValue()));
}

// Needs the three panels from initPanel, as it uses each of them without a null check.
void FacialView::showOnly(int tab) {
    for (int t : {kTabClass, kTabMomo, kTabMonkey}) panelOf(t)->setHidden(t != tab);
}

// A tab opens on its first page, also when it is already the current one. Its panel is refilled
// before it is shown, so the page it was left on does not appear.
void FacialView::clickTabBtn(Button& button) {
    currentPage_ = 0;
    initFace(button.tag(), 0);
    if (!panelOf(button.tag())) return;
    showOnly(button.tag());
    currentSelected_ = button.tag();
}

void FacialView::slide(platform::TransitionDirection from) {
    auto panel = panelOf(currentSelected_);
    if (!panel) return;
    auto transition =
        AnimationTools::getCATransition(kSlideDuration, platform::TransitionType::MoveIn, from,
                                        std::static_pointer_cast<AnimationToolsDelegate>(sharedFromThis<FacialView>()));
    panel->layer()->addAnimation(transition, "show");
}

// There are two pages, 0 and 1. A swipe right goes to 0 and a swipe left to 1, and a swipe towards
// the page already shown does nothing. The panel is refilled before the slide, so the new page is
// what moves in.
void FacialView::didSwipe(platform::SwipeGestureRecognizer& recognizer) {
    if (recognizer.direction == platform::SwipeDirectionRight) {
        if (currentPage_ == 0) return;
        currentPage_ = 0;
        initFace(currentSelected_, 0);
        slide(platform::TransitionDirection::FromLeft);
    } else if (recognizer.direction == platform::SwipeDirectionLeft) {
        if (currentPage_ == 1) return;
        currentPage_ = 1;
        initFace(currentSelected_, 1);
        slide(platform::TransitionDirection::FromRight);
    }
}

// Uses the tab selected when the slide ends, which may differ from the one it began on if a tab
// was tapped meanwhile.
void FacialView::animationDidStop(platform::Animation&, bool) {
    if (panelOf(currentSelected_)) showOnly(currentSelected_);
}

}  // namespace tavo
