/*
 * Lays channels out as a scrolling grid whose entries are made on demand, and tracks which one is
 * selected. The selected index lives in the view and not in the entries, since an entry may not
 * exist when the selection changes; a new entry takes its look from that index. A touch travels
 * from the entry's button to the view, which recovers the index from the tag, moves the selection
 * and tells the delegate.
 */
#include "app/home/ChannelView.h"

#include "app/home/ChannelItemView.h"
#include "app/home/HomeKeys.h"
#include "app/home/ChannelUIConfig.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {

// <icon_url>ios/icon_<id><file>?icon_verion=<version>; the server-given id and version are
// percent-encoded so that neither can leave the icon folder or add a query pair.
std::optional<std::string> iconAddress(const std::string& channelId, const char* file) {
    Value base = StorageTools::valueForKey(home::kIconUrlKey);
    Value version = StorageTools::valueForKey(home::kIconVersionKey);
    // Both values must have been stored; otherwise there is no address and the entry keeps its
    // bundle pictures.
    if (base.isNilOrNull() || version.isNilOrNull()) return std::nullopt;
    std::string id = channelId == home::kHomeChannelId ? home::kHomeIconId : percentEncode(channelId);
    // For id 41 and version 3 the base is followed by ios/icon_41_normal.png?icon_verion=3. No
    // separator is inserted, so the base must bring its own final slash.
    return base.stringValue() + home::kIconPathPrefix + id + file + home::kIconVersionQuery +
           percentEncode(version.stringValue());
}

}  // namespace

std::shared_ptr<ChannelView> ChannelView::initWithFrame(const Rect& frame,
                                                        const std::vector<std::shared_ptr<Channel>>& channels) {
    auto view = make<ChannelView>();
    view->setFrame(frame);
    view->build(channels);
    return view;
}

void ChannelView::build(const std::vector<std::shared_ptr<Channel>>& channels) {
    setBackgroundColor(Color::rgb255(45, 45, 45));
    channelCount_ = static_cast<std::uint32_t>(channels.size());

    scrollView_ = make<ItemGridScrollView>(Rect{0, 0, bounds().width(), bounds().height()});
    scrollView_->setBackgroundColor(Color::clear());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView_);

    // Items are made as they scroll into range: a server's list of any length costs a few
    // screens of icons.
    std::size_t rows = (channels.size() + kColumns - 1) / kColumns;
    const ItemGrid grid{{kFirstX, kFirstY}, {kColumnStep, kRowStep}, {kItemWidth, kItemHeight}, kColumns};
    // The maker runs after build has returned, so it holds its own copy of the channel handles.
    // The view owns the scroll view that keeps the maker, and a strong handle to the view here
    // would keep both alive.
    scrollView_->setItems(channels.size(), grid,
                          [weak = weakFromThis<ChannelView>(), channels](std::size_t j, const Rect& frame) {
                              auto self = weak.lock();
                              return self ? self->makeItem(*channels[j], j, frame) : nullptr;
                          });
    // The first entry starts out selected, without a call to the delegate.
    setSeletedIndex(0);
    // The row count is rounded up: 12 channels give 3 rows and 13 give 4. Three rows make a height
    // of 3 * 86 + 20 = 278.
    scrollView_->setContentSize({scrollView_->bounds().width(), static_cast<double>(rows) * kRowStep + kFirstY});
}

std::shared_ptr<View> ChannelView::makeItem(const Channel& channel, std::size_t j, const Rect& frame) {
    auto item = ChannelItemView::initWithFrame(frame);
    item->setTag(static_cast<int>(j) + 1);
    std::string cid = channel.cid().value_or("");
    std::string icon = ChannelUIConfig::imageNameWithChannelId(cid);
    item->setImageNormal(
        imageNamed(icon + home::kIconNormalSuffix), imageNamed(icon + home::kIconPressedSuffix), this,
        [weak = weakFromThis<ChannelView>()](Control& button) {
            if (auto self = weak.lock()) self->checked(button);
        },
        getImageNormal(cid), getImagePressed(cid));
    item->setText(channel.cname().value_or(""));
    // An entry made after the selection moved shows the right state from the start.
    item->setIsSeleted(j == seletedIndex_);
    return item;
}

// Records the selection even when the old or new entry is not in the scroll view at the moment;
// makeItem applies it once the entry is made. Passing kNoSelection only clears the old mark.
void ChannelView::setSeletedIndex(std::uint32_t index) {
    if (index == seletedIndex_) return;
    if (seletedIndex_ != kNoSelection) {
        // Tags are one higher than indexes, so index 4 is looked up as tag 5.
        if (auto item = objectCast<ChannelItemView>(scrollView_->viewWithTag(static_cast<int>(seletedIndex_) + 1)))
            item->setIsSeleted(false);
    }
    seletedIndex_ = index;
    if (index == kNoSelection) return;
    if (auto item = objectCast<ChannelItemView>(scrollView_->viewWithTag(static_cast<int>(index) + 1)))
        item->setIsSeleted(true);
}

std::optional<std::string> ChannelView::getImageNormal(const std::string& channelId) {
    return iconAddress(channelId, home::kIconNormalFile);
}

std::optional<std::string> ChannelView::getImagePressed(const std::string& channelId) {
    return iconAddress(channelId, home::kIconPressedFile);
}

void ChannelView::checked(Control& button) {
    // Touching the selected entry again changes nothing here, yet the delegate is still told.
    // Selections made through setSeletedIndex alone do not reach it.
    setSeletedIndex(static_cast<std::uint32_t>(button.tag() - 1));
    if (auto delegate = delegate_.lock()) delegate->selectedAtIndex(*this, seletedIndex_);
}

}  // namespace tavo
