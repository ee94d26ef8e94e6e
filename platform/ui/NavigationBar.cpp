/*
 * Builds a bar from a background picture, a title label and a back label. The three are null until
 * assembleSubviews() has run, so the setters that touch them call assembleIfNeeded() first. New
 * items or a new title offset only ask for layout; layoutSubviews() then works out the frames.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform {
namespace {
const Color kBarFill = Color::rgb255(248, 248, 248);
const Color kHairline = Color::rgb255(178, 178, 178);
const Color kTint = Color::rgb255(0, 122, 255);
}  // namespace

NavigationBar::NavigationBar() : View(Rect{0, 0, Screen::bounds().width(), Screen::statusBarHeight() + kHeight}) {
    setBackgroundColor(kBarFill);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
}

void NavigationBar::assembleSubviews() {
    background_ = make<ImageView>(bounds());
    background_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(background_);
    title_ = make<Label>();
    title_->setFont(Font::boldSystemFont(17));
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    back_ = make<Label>();
    back_->setFont(Font::systemFont(17));
    back_->setTextColor(kTint);
    back_->setUserInteractionEnabled(true);
    back_->addGestureRecognizer(make<TapGestureRecognizer>([this](GestureRecognizer&) {
        // Looked up at the tap, so the action may be set or replaced after the label is made.
        if (backAction_) backAction_();
    }));
    addSubview(back_);
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image) {
    assembleIfNeeded();
    // With a picture the fill turns clear, so it does not show through transparent parts; a null
    // image brings the fill back.
    setBackgroundColor(image ? Color::clear() : kBarFill);
    background_->setImage(std::move(image));
    setNeedsDisplay();
}

void NavigationBar::setTitleVerticalOffset(double offset) {
    titleOffset_ = offset;
    setNeedsLayout();
}

void NavigationBar::setItems(const std::string& title, const std::string& backTitle) {
    assembleIfNeeded();
    title_->setText(title);
    // backTitle() returns this text, the leading mark included.
    back_->setText(backTitle.empty() ? "" : "\u2039 " + backTitle);
    back_->setHidden(backTitle.empty());
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    assembleIfNeeded();
    // Measured up from the bottom edge, so the items stay in the lowest 44 points whatever the
    // bar's height.
    double top = bounds().height() - kHeight;
    double width = bounds().width();
    Size backSize = back_->sizeThatFits({0, 0});
    double backWidth = std::min(backSize.width, width / 3 - 8);
    back_->setFrame({8, top, backWidth, kHeight});
    // The same margin on both sides keeps the title centred. At a width of 320 the back item gets
    // at most about 98.7, the margin is then 114.7 and the title keeps 90.7.
    double side = std::max(backWidth + 16, 60.0);
    title_->setFrame({side, top + titleOffset_, width - 2 * side, kHeight});
}

void NavigationBar::draw(GraphicsContext& context, const Rect& rect) {
    if (background_ && background_->image()) return;
    context.fillRect({0, bounds().height() - 0.5, bounds().width(), 0.5}, kHairline);
}

}  // namespace platform
