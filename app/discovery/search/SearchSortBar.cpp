/*
 * Builds the sort bar and keeps its highlight in step with the sort in force. showSort only
 * updates the bar's sort and its buttons, while chooseSort goes through the bar's click handler,
 * so a choice made elsewhere takes the path of a tap.
 */
#include "app/discovery/search/SearchSortBar.h"

#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"

namespace tavo {

using namespace platform;

namespace {
const Color kBrand = Color::rgb255(23, 158, 237);

const char* sortEvent(int sort) {
    switch (sort) {
        case VQNormalSectionV::kHot: return "hottestButtonPressed";
        case VQNormalSectionV::kFresh: return "latestButtonPressed";
        case VQNormalSectionV::kDuration: return "durationButtonPressed";
        // "All" has no event, and the null makes changeSortBtnState skip the analytics call.
        default: return nullptr;
    }
}
}  // namespace

SearchSortBar::SearchSortBar(std::weak_ptr<VQNormalSectionVDelegate> delegate)
    : normalSectionV_(VQNormalSectionV::fromInterface()) {
    normalSectionV_->setDelegate(std::move(delegate));
    normalSectionV_->initUI();
}

void SearchSortBar::changeSortBtnState(int sort) {
    for (int code = VQNormalSectionV::kAll; code <= VQNormalSectionV::kDuration; ++code) {
        const auto button = normalSectionV_->buttonForSort(code);
        // Each pass also resets the buttons that do not match, so the earlier highlight goes
        // without being remembered.
        button->setBackgroundImage(code == sort ? imageNamed("menu_pressed.png") : nullptr, ControlStateNormal);
        button->setSelected(code == sort);
        button->setTitleColor(kBrand, ControlStateSelected);
    }
    if (const char* event = sortEvent(sort)) Analytics::sharedInstance()->event(event);
}

void SearchSortBar::showSort(int sort) {
    normalSectionV_->setCurrentSort(sort);
    changeSortBtnState(sort);
}

void SearchSortBar::chooseSort(int sort) {
    // Set first, because the click call below gets no button to tell the sort from.
    normalSectionV_->setCurrentSort(sort);
    normalSectionV_->didClickSortBtn(nullptr);
}

}  // namespace tavo
