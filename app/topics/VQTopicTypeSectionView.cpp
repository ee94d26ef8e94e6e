/*
 * Switches between two sort tabs and reports the choice through one block. Each tab's tag holds
 * its sort value, which links a touch, the selected look and the reported number. Setting the sort
 * from outside lays the tabs out once, selects the matching one and reports it; a touch enters at
 * pageControlIndexChange and shares the selecting step.
 */
#include "app/topics/VQTopicTypeSectionView.h"

#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

namespace {
const Color kSelectedTitle = Color::rgb255(92, 92, 92);
const Color kTitle = Color::rgb255(144, 144, 144);
constexpr double kTabWidth = 151;
}  // namespace

// The names must be bound before the interface file is loaded, since setOutlet passes its views on
// to this table.
VQTopicTypeSectionView::VQTopicTypeSectionView() {
    outlets_.bind("latestBtn", latestBtn_);
    outlets_.bind("mostCommentBtn", mostCommentBtn_);
}

// A loaded view counts only if both tabs were connected, because the layout and selection code
// uses them without null checks. The fallback's tabs get their frames and colours later, in
// layoutPageControlView.
std::shared_ptr<VQTopicTypeSectionView> VQTopicTypeSectionView::topicTypeSectionView() {
    if (auto objects = InterfaceLoader::load("VQTopicTypeSectionView", nullptr); objects && !objects->empty())
        if (auto view = std::dynamic_pointer_cast<VQTopicTypeSectionView>(objects->front());
            view && view->latestBtn_ && view->mostCommentBtn_)
            return view;
    auto view = make<VQTopicTypeSectionView>();
    view->setFrame({0, 0, 320, getSectionViewHeight()});
    view->latestBtn_ = make<Button>();
    view->mostCommentBtn_ = make<Button>();
    view->addSubview(view->latestBtn_);
    view->addSubview(view->mostCommentBtn_);
    return view;
}

// Also calls the block with (sortType, false), so a block that answers every such report by
// calling this again would recurse without end.
void VQTopicTypeSectionView::setVideoSortType(unsigned sortType) {
    videoSortType_ = sortType;
    changeSortTypeUI();
}

void VQTopicTypeSectionView::changeSortTypeUI() {
    layoutPageControlView();
    changeTopicVideoSortType(videoSortType_);
}

void VQTopicTypeSectionView::layoutPageControlView() {
    // The tag set at the end doubles as the mark that layout is done; without this check each sort
    // change would add the touch handlers again.
    if (latestBtn_->tag() == static_cast<int>(kSortLatest)) return;
    Rect frame = this->frame();
    setFrame({frame.x(), frame.y(), frame.width(), getSectionViewHeight()});
    latestBtn_->setFrame({9, 0, kTabWidth, getSectionViewHeight()});
    // Starts where the first tab ends: 9 + 151 = 160.
    mostCommentBtn_->setFrame({9 + kTabWidth, 0, kTabWidth, getSectionViewHeight()});
    for (const auto& tab : {latestBtn_, mostCommentBtn_}) {
        tab->setBackgroundImage(imageNamed("tab_bg_pressed@2x"), ControlStateSelected);
        tab->setTitleColor(kSelectedTitle, ControlStateSelected);
        tab->setTitleColor(kTitle, ControlStateNormal);
        tab->titleLabel()->setFont(Font::named("Helvetica-Bold", 14));
        tab->addTarget(
            this,
            [this](Control& sender) {
                if (auto* button = dynamic_cast<Button*>(&sender)) pageControlIndexChange(*button);
            },
            ControlEventTouchDown);
    }
    latestBtn_->setTag(static_cast<int>(kSortLatest));
    mostCommentBtn_->setTag(static_cast<int>(kSortMostComment));
}

// A touch on the selected tab reports videoSortType_, the value last given to setVideoSortType,
// which a touch on the other tab does not change.
void VQTopicTypeSectionView::pageControlIndexChange(Button& tab) {
    if (!tab.isSelected()) {
        changeTopicVideoSortType(static_cast<unsigned>(tab.tag()));
        return;
    }
    if (sortTypeChangeBlock_) sortTypeChangeBlock_(videoSortType_, true);
}

// Both tabs are cleared first so that at most one ends up selected. A value matching neither tag,
// such as 0, leaves both unselected but is still reported.
void VQTopicTypeSectionView::changeTopicVideoSortType(unsigned sortType) {
    latestBtn_->setSelected(false);
    mostCommentBtn_->setSelected(false);
    for (const auto& tab : {latestBtn_, mostCommentBtn_})
        if (tab->tag() == static_cast<int>(sortType)) tab->setSelected(true);
    if (sortTypeChangeBlock_) sortTypeChangeBlock_(sortType, false);
}

}  // namespace tavo
