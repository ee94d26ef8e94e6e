/*
 * Builds and fills one list row. load() makes the cell, the interface loader hands it the parts by
 * name through setOutlet and the table filled in the constructor, and the loaded row view then
 * moves into the content view. From there the caller fills the row: setTitleLabelText also picks
 * the title's height, and setImageWithURL starts a load that may end later. The setters rely on a
 * cell that came from load().
 */
#include "app/offline/OfflineLongCell.h"

#include "app/services/Tools.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

namespace {

constexpr double kOneLineHeight = 15, kTwoLinesHeight = 31;
// The title wraps when, measured in a 220-point box, it is wider than this.
constexpr double kTitleMeasureWidth = 220, kOneLineWidth = 208;
constexpr double kFadeInDuration = 1.3;
constexpr const char* kPlaceholder = "pic_list_horizontal.png";

}  // namespace

OfflineLongCell::OfflineLongCell() : TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    outlets_.bind("rowView", rowView_);
    outlets_.bind("picImageView", picImageView_);
    outlets_.bind("titleLabel", titleLabel_);
    outlets_.bind("downLoadedSizeLabel", downLoadedSizeLabel_);
    outlets_.bind("totalSizeLabel", totalSizeLabel_);
    outlets_.bind("statusView", statusView_);
    outlets_.bind("downloadingFlagLabel", downloadingFlagLabel_);
    outlets_.bind("slantLineLabel", slantLineLabel_);
    outlets_.bind("maskView", maskView_);
}

bool OfflineLongCell::setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) {
    return outlets_.set(name, view);
}

std::shared_ptr<OfflineLongCell> OfflineLongCell::load() {
    auto cell = platform::make<OfflineLongCell>();
    auto objects = platform::InterfaceLoader::load("OfflineLongCell", cell);
    // All nine parts are tested once here, because the setters and the users of the accessors take
    // them without a null check.
    if (!objects || !cell->rowView_ || !cell->picImageView_ || !cell->titleLabel_ || !cell->downLoadedSizeLabel_ ||
        !cell->totalSizeLabel_ || !cell->statusView_ || !cell->downloadingFlagLabel_ || !cell->slantLineLabel_ ||
        !cell->maskView_) {
        platform::logError("transfer", "the offline row's interface file did not load whole");
        return nullptr;
    }
    cell->setFrame({0, 0, cell->rowView_->frame().width(), kHeight});
    // The content view takes the cell's size first, so the row follows it when the
    // delete controls of edit mode narrow it instead of keeping its width and sliding off.
    cell->layoutIfNeeded();
    cell->rowView_->setFrame(cell->contentView()->bounds());
    cell->contentView()->addSubview(cell->rowView_);
    return cell;
}

void OfflineLongCell::setTitleLabelText(const std::string& text) {
    titleLabel_->setText(text);
    // A measured width of exactly 208 still counts as one line and gives 15 points; 209 gives 31.
    // Only the height changes, the label's origin and width stay.
    const double width = platform::TextLayout::measure(text, platform::Font::systemFont(12), kTitleMeasureWidth, 0,
                                                       platform::LineBreakMode::WordWrap)
                             .width;
    auto frame = titleLabel_->frame();
    titleLabel_->setFrame(
        {frame.x(), frame.y(), frame.width(), width > kOneLineWidth ? kTwoLinesHeight : kOneLineHeight});
}

void OfflineLongCell::setImageWithURL(const std::string& url) {
    // The load may end after the cell is gone, so the callback holds the picture view weakly and
    // does not keep it alive.
    std::weak_ptr<platform::ImageView> weak = picImageView_;
    platform::ImageViewLoading::setImageWithURL(
        picImageView_, url, platform::imageNamed(kPlaceholder), [weak](const platform::ImageLoadResult& result) {
            auto view = weak.lock();
            // A picture from the cache shows at once, which avoids a fade on each reload of the
            // table; a load without a picture leaves the view as it is.
            if (!view || !result.image || result.cacheType != platform::ImageCacheType::None) return;
            view->setAlpha(0);
            platform::View::animate(kFadeInDuration, [&] { view->setAlpha(1); });
        });
}

platform::Size OfflineLongCell::getStringSize(const std::string& text) { return Tools::getStringSize(text); }

}  // namespace tavo
