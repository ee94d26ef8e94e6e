/*
 * Lays out four sort buttons and turns a tap into a sort text and code for the delegate. The
 * button's tag carries the code: fromInterface sets it, didClickSortBtn reads it back and sortText
 * translates it. initUI needs the buttons from fromInterface and attaches the taps.
 */
#include "app/discovery/search/VQNormalSectionV.h"

#include "app/discovery/search/SearchTexts.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQNormalSectionV> VQNormalSectionV::fromInterface() {
    auto bar = make<VQNormalSectionV>();
    bar->setFrame({0, 0, 320, kHeight});
    bar->setBackgroundColor(Color::rgb255(245, 246, 247));
    const char* titles[] = {search::kSortAllTitle, search::kSortHotTitle, search::kSortFreshTitle,
                            search::kSortDurationTitle};
    // Titles, buttons and codes share one order: entry i gets tag kAll + i, so the third is
    // kFresh, 102. Reordering one list alone would send the wrong sort.
    std::shared_ptr<Button>* buttons[] = {&bar->allBtn_, &bar->hotBtn_, &bar->freshBtn_, &bar->durationBtn_};
    for (int i = 0; i < 4; ++i) {
        // The left edges are 8, 84, 160 and 236, so the last button ends at 312 of the 320.
        auto button = make<Button>(Rect{8.0 + i * 76.0, 7, 76, 31});
        button->setTitle(titles[i]);
        button->setFont(Font::boldSystemFont(13));
        button->setTitleColor(Color::rgb255(92, 92, 92));
        button->setTag(kAll + i);
        bar->addSubview(button);
        *buttons[i] = button;
    }
    return bar;
}

std::string VQNormalSectionV::sortText(int code) {
    switch (code) {
        case kAll: return "all";
        case kHot: return "times";
        case kFresh: return "save_time";
        case kDuration: return "totaltime";
        default: return "";
    }
}

void VQNormalSectionV::initUI() {
    // Returns to the first sort without telling the delegate.
    currentSort_ = kAll;
    for (const auto& button : {allBtn_, hotBtn_, freshBtn_, durationBtn_}) {
        button->removeTarget(nullptr, ControlEventTouchUpInside);
        button->addTarget(
            this,
            [weak = weakFromThis<VQNormalSectionV>()](Control& sender) {
                if (auto self = weak.lock()) self->didClickSortBtn(static_cast<Button*>(&sender));
            },
            ControlEventTouchUpInside);
    }
}

void VQNormalSectionV::didClickSortBtn(Button* sender) {
    // A null sender sends the current sort again. An unknown code is still stored, but its empty
    // text stops the call to the delegate.
    if (sender) currentSort_ = sender->tag();
    const std::string text = sortText(currentSort_);
    if (text.empty()) return;
    if (auto delegate = delegate_.lock()) delegate->onClickSortBtn(text, currentSort_);
}

std::shared_ptr<Button> VQNormalSectionV::buttonForSort(int code) const {
    switch (code) {
        case kAll: return allBtn_;
        case kHot: return hotBtn_;
        case kFresh: return freshBtn_;
        case kDuration: return durationBtn_;
        default: return nullptr;
    }
}

}  // namespace tavo
