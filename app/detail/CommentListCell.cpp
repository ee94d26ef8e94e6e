/*
 * Builds a comment row from its interface file and tells how tall a row must be for its text.
 * `load` makes the cell first and passes it as the file's owner, so the parts arrive by name
 * through `setOutlet`. `initUI` needs those parts and is a separate call that `load` does not
 * make. `heightOfCell` is static, so a height can be had without a row.
 */
#include "app/detail/CommentListCell.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

CommentListCell::CommentListCell() : TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    outlets_.bind("rowView", rowView_);
    outlets_.bind("bgView", bgView_);
    outlets_.bind("nickLabel", nickLabel_);
    outlets_.bind("timeLabel", timeLabel_);
    outlets_.bind("replyIconButton", replyIconButton_);
    outlets_.bind("replyButton", replyButton_);
    outlets_.bind("contentLabel", contentLabel_);
    outlets_.bind("fromLabel", fromLabel_);
    outlets_.bind("lineView", lineView_);
}

bool CommentListCell::setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) {
    return outlets_.set(name, view);
}

std::shared_ptr<CommentListCell> CommentListCell::load() {
    // The file holds the row's parts on one view; the row owns the file's outlets.
    auto cell = platform::make<CommentListCell>();
    auto objects = platform::InterfaceLoader::load("CommentListCell", cell);
    // One missing part refuses the whole row, so code that gets a cell from here can use these
    // parts without null checks.
    if (!objects || objects->empty() || !cell->rowView_ || !cell->contentLabel_ || !cell->nickLabel_ ||
        !cell->timeLabel_ || !cell->fromLabel_ || !cell->replyButton_ || !cell->replyIconButton_ || !cell->bgView_ ||
        !cell->lineView_) {
        platform::logError("detail", "the comment row's interface file did not load whole");
        return nullptr;
    }
    cell->setFrame({0, 0, cell->rowView_->frame().width(), cell->rowView_->frame().height()});
    cell->contentView()->addSubview(cell->rowView_);
    return cell;
}

void CommentListCell::initUI() {
    // The label's frame counts in its superview's coordinates, so the text view goes into that
    // same superview to cover the label's place.
    ctview_ = platform::make<CTView>(contentLabel_->frame());
    contentLabel_->setHidden(true);
    if (auto row = contentLabel_->superview())
        row->addSubview(ctview_);
    else
        addSubview(ctview_);
    ctview_->setConstrained(true);
}

double CommentListCell::heightOfCell(const std::optional<std::string>& measuringText) {
    if (!measuringText) return kChrome;
    // A text that measures 30 points high gives a row of 75.
    return platform::TextLayout::measure(*measuringText, platform::Font::boldSystemFont(12), kMeasureWidth, 0,
                                         platform::LineBreakMode::CharWrap)
               .height +
           kChrome;
}

}  // namespace tavo
