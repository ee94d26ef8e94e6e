/*
 * Lays out and fills the parts of a row that both kinds of upload list have in common. buildViews
 * creates the views once, at fixed places in a 320 by 76 row. bindCommon runs for each video shown
 * and sets again what depends on the title or on the row's place in its section. Taps travel from
 * a button through the cell to the list found above it, so the cell keeps no pointer to the list.
 */
#include "app/uploads/VQUploadListCell.h"

#include "app/kit/VQBaseViewController.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

namespace {
const Rect kThumbnail{8, 8, 100, 60};
// Thumbnail left 8, plus its width 100, plus a gap of 8 gives 116; 116 + 196 ends at 312, which
// leaves 8 points at the right of a 320-point row.
constexpr double kTextLeft = 116;
constexpr double kTextWidth = 196;
const char* const kTitleFont = "Helvetica-Bold";
constexpr double kTitleFontSize = 12;
}  // namespace

VQUploadListCell::VQUploadListCell(std::string reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setFrame({0, 0, 320, getDefaultHeight()});
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VQUploadListCell::buildViews() {
    const auto& content = contentView();
    vImageBackView_ = make<View>(kThumbnail);
    vImageBackView_->setBackgroundColor(Color::white(0.93));
    vImageView_ = make<ImageView>(kThumbnail);
    vImageView_->setContentMode(ContentMode::ScaleAspectFill);
    vImageView_->setClipsToBounds(true);
    vPlayBtn_ = make<Button>();
    vPlayBtn_->setImage(imageNamed("preview_play_normal"), ControlStateNormal);
    vPlayBtn_->setImage(imageNamed("preview_play_press"), ControlStateHighlighted);
    // Centres a 36-point button on the thumbnail: x = 8 + 50 - 18 = 40 and y = 8 + 30 - 18 = 20.
    vPlayBtn_->setFrame(
        {kThumbnail.x() + kThumbnail.width() / 2 - 18, kThumbnail.y() + kThumbnail.height() / 2 - 18, 36, 36});
    vTitleLabel_ = make<Label>(Rect{kTextLeft, 8, kTextWidth, kTitleOneLine});
    vTitleLabel_->setFont(Font::named(kTitleFont, kTitleFontSize));
    vTitleLabel_->setNumberOfLines(2);
    vStatusLabel_ = make<Label>(Rect{kTextLeft, 40, 120, 30});
    vStatusLabel_->setFont(Font::systemFont(11));
    vStatusLabel_->setTextColor(Color::white(0.45));
    vStatusLabel_->setNumberOfLines(2);
    // Placed below a title of two lines whatever the title's real height: y = 8 + 29 + 4 = 41, and
    // x = 116 + 196 - 20 = 292.
    vErrorImageView_ = make<ImageView>(Rect{kTextLeft + kTextWidth - 20, 8 + kTitleTwoLines + 4, 18, 18});
    vErrorImageView_->setImage(imageNamed("play_ic_failed"));
    vErrorImageView_->setContentMode(ContentMode::ScaleAspectFit);
    // Half a point high at 75.5, so the line ends exactly at the row's height of 76.
    lineImageView_ = make<ImageView>(Rect{8, 75.5, 320, 0.5});
    lineImageView_->setImage(imageNamed("mine_line.png"));
    lineImageView_->setBackgroundColor(Color::white(229 / 255.0));
    // Later views lie over earlier ones: the grey back view has to come before the picture, and
    // the play button after it.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
             vImageBackView_, vImageView_, vPlayBtn_, vTitleLabel_, vStatusLabel_, vErrorImageView_, lineImageView_})
        content->addSubview(view);
}

double VQUploadListCell::titleHeightFor(const std::string& title, double labelWidth) {
    // Measures with the font the label draws with; another font here would give wrong heights.
    // With 196 points of room, a width of 196 gives 14.5 and a width of 197 gives 29. Longer
    // titles stay at 29, since the label stops at two lines.
    const double oneLine = TextLayout::measure(title, Font::named(kTitleFont, kTitleFontSize)).width;
    return oneLine <= labelWidth ? kTitleOneLine : kTitleTwoLines;
}

void VQUploadListCell::bindCommon(const std::string& title, TableView& table, IndexPath path) {
    // In a section of 3 rows only row 2 passes, as 2 + 1 == 3.
    const bool lastOfSection = path.row + 1 == table.numberOfRowsInSection(path.section);
    lineImageView_->setHidden(!(VQBaseViewController::isSevenOrLater() && lastOfSection));
    vImageView_->setBorderWidth(0.5);
    vImageView_->setBorderColor(Color::white(229 / 255.0));
    vTitleLabel_->setText(title);
    Rect frame = vTitleLabel_->frame();
    // Set on each bind, because a reused cell still has the height of its previous title.
    vTitleLabel_->setFrame({frame.x(), frame.y(), frame.width(), titleHeightFor(title, frame.width())});
}

void VQUploadListCell::reportTapsToList(const std::shared_ptr<Button>& button) {
    // Clears this cell's earlier handler first, so that calling this again for the same button
    // does not make one tap report twice.
    button->removeTarget(this);
    button->addTarget(
        this,
        [weak = weakFromThis<VQUploadListCell>()](Control& sender) {
            auto self = weak.lock();
            if (auto list = self ? self->enclosingList() : nullptr) list->cellItemClickWithButton(sender);
        },
        ControlEventTouchUpInside);
}

std::shared_ptr<VQUploadBaseTableView> VQUploadListCell::enclosingList() const {
    // Climbs the whole chain instead of taking the direct parent, as the table may put views of
    // its own between. A cell outside a list gets null, and its taps are dropped.
    for (auto view = superview(); view; view = view->superview())
        if (auto list = std::dynamic_pointer_cast<VQUploadBaseTableView>(view)) return list;
    return nullptr;
}

void VQUploadListCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    if (const auto& button = deleteConfirmationButton())
        if (auto parent = button->superview()) parent->bringSubviewToFront(button.get());
}

}  // namespace tavo
