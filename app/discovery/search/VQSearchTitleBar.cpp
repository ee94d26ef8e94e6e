/*
 * Lays out a back button, a text field with its clear button, and a button that serves for both
 * search and cancel. The bar decides nothing itself: wireTo sends each control's event to the
 * delegate, which in turn switches the images and updates the clear button. titleBarWithFrame is
 * the way in, because the other methods use controls that build makes.
 */
#include "app/discovery/search/VQSearchTitleBar.h"

#include "app/discovery/search/SearchTexts.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {
const Color kFieldText = Color::rgb255(92, 92, 92);
const Color kUnderline = Color::rgb255(23, 158, 237);

void showImages(Button& button, const char* normal, const char* pressed) {
    button.setImage(imageNamed(normal), ControlStateNormal);
    button.setImage(imageNamed(pressed), ControlStateHighlighted);
}
}  // namespace

std::shared_ptr<VQSearchTitleBar> VQSearchTitleBar::titleBarWithFrame(double y, double width) {
    auto bar = make<VQSearchTitleBar>();
    bar->setFrame({0, y, width, kHeight});
    // The frame has to be set first, since build takes its widths from the bounds once.
    bar->build();
    return bar;
}

void VQSearchTitleBar::build() {
    const double width = bounds().width();
    setBackgroundColor(Color::rgb255(250, 251, 252));
    auto underline = make<View>(Rect{0, kHeight - 2, width, 2});
    underline->setBackgroundColor(kUnderline);
    addSubview(underline);
    backBtn_ = make<Button>(Rect{0, 0, 44, kHeight});
    showImages(*backBtn_, "actionbar_ic_back_normal.png", "actionbar_ic_back_pressed.png");
    // The 44 on the left are for the back button and the 56 on the right for the search button. At
    // a width of 320 the field's background runs from 44 to 264, and the search button from 268 to
    // 316.
    auto fieldBack = make<View>(Rect{44, 7, width - 44 - 56, 30});
    fieldBack->setBackgroundColor(Color::rgb255(236, 238, 241));
    fieldBack->setCornerRadius(4);
    // Inset by 8 on the left and short by the clear button's 28 on the right, so the text does not
    // run under it: 184 wide in a background of 220.
    searchTF_ = make<TextField>(Rect{8, 0, fieldBack->bounds().width() - 8 - 28, 30});
    searchTF_->setFont(Font::systemFont(14));
    searchTF_->setTextColor(kFieldText);
    searchTF_->setPlaceholder(search::kSearchPlaceholder);
    searchTF_->setReturnKeyType(ReturnKeyType::Search);
    clearInputBtn_ = make<Button>(Rect{fieldBack->bounds().width() - 28, 1, 28, 28});
    clearInputBtn_->setImage(imageNamed("search_clear.png"), ControlStateNormal);
    // Hidden at first because the field starts empty.
    clearInputBtn_->setHidden(true);
    fieldBack->addSubview(searchTF_);
    fieldBack->addSubview(clearInputBtn_);
    searchCancelBtn_ = make<Button>(Rect{width - 52, 7, 48, 30});
    showSearchImages();
    addSubview(backBtn_);
    addSubview(fieldBack);
    addSubview(searchCancelBtn_);
}

// Changes the look only: a tap calls didClickSearchCancelBtn in both states, so the delegate must
// know which one is showing.
void VQSearchTitleBar::showSearchImages() { showImages(*searchCancelBtn_, "btn_search", "btn_search_pressed"); }

void VQSearchTitleBar::showCancelImages() { showImages(*searchCancelBtn_, "btn_cancel", "btn_cancel_pressed"); }

// Follows the text as it is at this call, so it has to be called again after the text changes.
void VQSearchTitleBar::updateClearButton() { clearInputBtn_->setHidden(searchTF_->text().empty()); }

void VQSearchTitleBar::wireTo(const std::weak_ptr<VQSearchTitleBarDelegate>& delegate) {
    // The helper may refer to the caller's delegate because it is used only within this method.
    // The handler outlives the method, so it captures its own copy of the weak pointer, and an
    // event does nothing once the delegate is gone.
    auto wire = [this, &delegate](platform::Control& control, unsigned events,
                                  void (VQSearchTitleBarDelegate::*action)()) {
        control.addTarget(
            this,
            [delegate, action](platform::Control&) {
                if (auto target = delegate.lock()) (target.get()->*action)();
            },
            events);
    };
    wire(*backBtn_, platform::ControlEventTouchUpInside, &VQSearchTitleBarDelegate::didClickBackBtn);
    // The field reports each edit rather than a tap, so the delegate can follow the text as it is
    // typed.
    wire(*searchTF_, platform::ControlEventEditingChanged, &VQSearchTitleBarDelegate::textChanged);
    wire(*clearInputBtn_, platform::ControlEventTouchUpInside, &VQSearchTitleBarDelegate::didClearInput);
    wire(*searchCancelBtn_, platform::ControlEventTouchUpInside, &VQSearchTitleBarDelegate::didClickSearchCancelBtn);
}

}  // namespace tavo
