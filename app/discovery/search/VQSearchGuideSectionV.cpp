/*
 * Builds a 320-point-wide header with a title at the left and a clear button at the right, then
 * fills it for one section. The factory leaves the title empty, so updateUIWith has to follow
 * before the header is of use. The section number picks both the title and whether the button can
 * show.
 */
#include "app/discovery/search/VQSearchGuideSectionV.h"

#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/search/VQSearchHistory.h"
#include "app/discovery/tags/TagsTexts.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSearchGuideSectionV> VQSearchGuideSectionV::initSearchGuideV(const Point& origin) {
    auto header = make<VQSearchGuideSectionV>();
    header->setFrame({origin.x, origin.y, 320, kHeight});
    header->setBackgroundColor(Color::whiteColor());
    header->titleSectionL_ = make<Label>(Rect{15, 14, 200, 26});
    header->titleSectionL_->setFont(Font::boldSystemFont(14));
    header->titleSectionL_->setTextColor(Color::rgb255(92, 92, 92));
    header->addSubview(header->titleSectionL_);
    header->cleanSectionBtn_ = make<Button>(Rect{250, 14, 60, 26});
    header->cleanSectionBtn_->setTitle(search::kCleanTitle);
    header->cleanSectionBtn_->setFont(Font::systemFont(12));
    header->cleanSectionBtn_->setTitleColor(Color::rgb255(23, 158, 237));
    // The header holds the button, so a strong capture in the button's handler would tie the two
    // in a cycle.
    header->cleanSectionBtn_->addTarget(
        header.get(),
        [weak = header->weakFromThis<VQSearchGuideSectionV>()](Control&) {
            if (auto self = weak.lock()) self->didClickCleanBtn();
        },
        ControlEventTouchUpInside);
    header->addSubview(header->cleanSectionBtn_);
    return header;
}

void VQSearchGuideSectionV::updateUIWith(int section) {
    static const char* const kTitles[] = {search::kHistoryTitle, search::kHotSearchTitle, tags::kRecommendedTagsTitle};
    if (section < 0 || section > 2) return;
    titleSectionL_->setText(kTitles[section]);
    // Visibility is worked out at this call only: a word stored later does not bring the button
    // back until the header is updated or made again.
    cleanSectionBtn_->setHidden(section != 0 || VQSearchHistory::words().empty());
}

void VQSearchGuideSectionV::didClickCleanBtn() {
    // The store is emptied first, so a delegate that reads the history again finds nothing.
    VQSearchHistory::clear();
    if (auto delegate = delegate_.lock()) delegate->didClickCleanBtn();
}

}  // namespace tavo
