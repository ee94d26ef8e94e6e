/*
 * Builds a feed row from its interface file and starts the picture loads for its halves. The
 * constructor binds outlet names to fields, so that `setOutlet` can fill them when `load` hands
 * the new cell to the loader as owner. Both picture setters share one helper and differ only in
 * the image view they pass.
 */
#include "app/discovery/usercentre/UserSubCell.h"

#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/kit/FadeInPicture.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kFadeDuration = 1.3;
}  // namespace

UserSubCell::UserSubCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    outlets_.bind("rowView", rowView_);
    outlets_.bind("firstView", firstView_);
    outlets_.bind("secondView", secondView_);
    outlets_.bind("firstPicButton", firstPicButton_);
    outlets_.bind("firstPicImage", firstPicImage_);
    outlets_.bind("firstLabel", firstLabel_);
    outlets_.bind("secondPicButton", secondPicButton_);
    outlets_.bind("secondPicImage", secondPicImage_);
    outlets_.bind("secondLabel", secondLabel_);
}

bool UserSubCell::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

std::shared_ptr<UserSubCell> UserSubCell::load() {
    auto cell = make<UserSubCell>();
    auto objects = InterfaceLoader::load("UserSubCell", cell);
    // Requiring all nine outlets here lets the data source dereference the labels, buttons and
    // pictures of a loaded row without null checks.
    if (!objects || !cell->rowView_ || !cell->firstView_ || !cell->secondView_ || !cell->firstPicButton_ ||
        !cell->firstPicImage_ || !cell->firstLabel_ || !cell->secondPicButton_ || !cell->secondPicImage_ ||
        !cell->secondLabel_) {
        logError("discovery", "the subscription feed row's interface file did not load whole");
        return nullptr;
    }
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // The width comes from the interface file's view, while the height is fixed.
    cell->setFrame({0, 0, cell->rowView_->frame().width(), kHeight});
    cell->contentView()->addSubview(cell->rowView_);
    return cell;
}

void UserSubCell::setFirstImageWithURL(const std::string& url) { setImageWithURL(firstPicImage_, url); }

void UserSubCell::setSecondImageWithURL(const std::string& url) { setImageWithURL(secondPicImage_, url); }

void UserSubCell::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url) {
    // Aspect fill can draw past the view's edges, so clipping goes with it: a 200 by 100 picture
    // in a 100 by 100 view is drawn 200 wide.
    view->setContentMode(ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    FadeInPicture::setImageWithURL(view, url, imageNamed(usercenter::kListPlaceholder), kFadeDuration);
}

}  // namespace tavo
