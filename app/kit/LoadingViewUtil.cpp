/*
 * Builds a row of a spinner and an optional label, centres it horizontally in a view and marks it
 * with kTag. showLoadingViewForView and the web variant without y add the row to the view, while
 * the variant with y leaves that to the caller. dismissLoadingViewForView needs no pointer to the
 * row because it searches by the tag.
 */
#include "app/kit/LoadingViewUtil.h"

#include <cmath>

#include "app/kit/ControlsUtil.h"
#include "app/kit/VQLoadingView.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kTextGap = 9;
constexpr double kTextX = 42;
}  // namespace

std::shared_ptr<View> LoadingViewUtil::indicator(View& view, const std::optional<std::string>& text, float y) {
    auto indicator = make<View>(Rect{0, 0, view.frame().width(), VQLoadingView::kSide});
    indicator->setBackgroundColor(Color::clear());
    auto spinner = VQLoadingView::initWithPiont({0, 0});
    spinner->startAnimating();
    indicator->addSubview(spinner);
    double w = VQLoadingView::kSide;
    double h = VQLoadingView::kSide;
    if (text) {
        Font font = Font::boldSystemFont(12);
        // Rounded up so that a fractional width, such as 40.2, gets a label of 41 and the text is
        // not cut.
        double textWidth = std::ceil(TextLayout::measure(*text, font).width);
        indicator->addSubview(ControlsUtil::labelWithFrame({kTextX, 11, textWidth, 12}, *text, Color::white(92 / 255.0),
                                                           font, Color::clear()));
        w += textWidth + kTextGap;
    }
    double top = y;
    // NaN needs its own test because NaN < 0 is false.
    if (std::isnan(y) || y < 0) top = (view.bounds().height() - h) / 2;
    // The final frame waits until w is known: a row 100 wide in a view 320 wide starts at x 110.
    indicator->setFrame({(view.bounds().width() - w) / 2, top, w, h});
    indicator->setTag(kTag);
    return indicator;
}

std::shared_ptr<View> LoadingViewUtil::showLoadingViewForView(View& view, const std::optional<std::string>& text,
                                                              float y) {
    auto shown = indicator(view, text, y);
    view.addSubview(shown);
    return shown;
}

std::shared_ptr<View> LoadingViewUtil::showLoadingViewForWebView(View& view, const std::optional<std::string>& text) {
    return showLoadingViewForView(view, text);
}

std::shared_ptr<View> LoadingViewUtil::showLoadingViewForWebView(View& view, const std::optional<std::string>& text,
                                                                 float y) {
    return indicator(view, text, y);
}

void LoadingViewUtil::dismissLoadingViewForView(View& view) {
    // Takes away one tagged view a call, and does nothing when there is none.
    if (auto tagged = view.viewWithTag(kTag)) tagged->removeFromSuperview();
}

}  // namespace tavo
