/*
 * Lays a flat list of videos out two to a row and turns a tap back into a list index. The table
 * asks for a cell, which is reused or loaded, then `configureCell` fills one or both halves. Each
 * button carries its video's index as its tag, and `playVideo` reads that tag to find the video
 * for the delegate. Rows and tags both depend on `videoList_`, so the table needs a reload after
 * the list changes.
 */
#include "app/discovery/usercentre/UserSubScriptionViewDataSource.h"

#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/services/Tools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"

namespace tavo {

using namespace platform;

namespace {
const Rect kFirstPicture{8.5, 8.5, 146, 95};
const Rect kSecondPicture{4.5, 9.5, 146, 95};
}  // namespace

std::size_t UserSubScriptionViewDataSource::numberOfRowsInSection(TableView&, std::size_t) {
    // Rounds up so that an odd last video gets its own row: 5 videos make 3 rows, and none make 0.
    return (videoList_.size() + 1) / 2;
}

std::shared_ptr<TableViewCell> UserSubScriptionViewDataSource::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<UserSubCell>(table.dequeueReusableCellWithIdentifier(UserSubCell::kReuseIdentifier));
    if (!cell) cell = UserSubCell::load();
    // The table still gets a cell, though a blank one, when the interface file fails to load.
    if (!cell) return make<TableViewCell>(TableViewCellStyle::Default, "");
    configureCell(*cell, path);
    return cell;
}

void UserSubScriptionViewDataSource::fillHalf(Label& label, Button& button, bool first, UserSubCell& cell,
                                              std::size_t index) {
    const Video& video = *videoList_[index];
    label.setText(video.title().value_or(""));
    auto& picture = first ? cell.firstPicImage() : cell.secondPicImage();
    if (Video::checkVideoisDelete(video)) {
        // A reused row may still be loading its previous video's picture, which could otherwise
        // arrive late and replace the placeholder.
        ImageViewLoading::cancelCurrentImageLoad(*picture);
        picture->setImage(imageNamed(usercenter::kDeletedVideoImage));
        label.setText(usercenter::kDeletedVideoText);
    } else if (first) {
        cell.setFirstImageWithURL(video.mimg().value_or(""));
    } else {
        cell.setSecondImageWithURL(video.mimg().value_or(""));
    }
    button.setFrame(first ? kFirstPicture : kSecondPicture);
    // Measured only now, because a deleted video has changed the text above; the label keeps its
    // origin.
    const Rect frame = label.frame();
    const Size size = Tools::getStringSize(label.text());
    label.setFrame({frame.x(), frame.y(), size.width, size.height});
    button.setTag(static_cast<int>(index));
    // A reused button still has its earlier handler, so that goes before the new one is added.
    button.removeTarget(this);
    button.addTarget(
        this,
        [weak = weakFromThis<UserSubScriptionViewDataSource>()](Control& sender) {
            if (auto self = weak.lock()) self->playVideo(sender);
        },
        ControlEventTouchUpInside);
}

void UserSubScriptionViewDataSource::configureCell(UserSubCell& cell, IndexPath path) {
    // Row 2 shows videos 4 and 5; with 5 videos in the list, index 5 does not exist and the second
    // half is hidden.
    const std::size_t first = path.row * 2;
    if (first >= videoList_.size()) return;
    fillHalf(*cell.firstLabel(), *cell.firstPicButton(), true, cell, first);
    const bool hasSecond = first + 1 < videoList_.size();
    // Set in both cases, since a reused row may come with this half hidden.
    cell.secondView()->setHidden(!hasSecond);
    if (hasSecond) fillHalf(*cell.secondLabel(), *cell.secondPicButton(), false, cell, first + 1);
}

void UserSubScriptionViewDataSource::playVideo(const View& button) {
    if (button.tag() < 0 || static_cast<std::size_t>(button.tag()) >= videoList_.size()) return;
    const auto index = static_cast<std::size_t>(button.tag());
    if (auto delegate = delegate_.lock(); delegate && delegate->respondsToGoToPlayVC())
        delegate->goToPlayVCWithVideo(videoList_[index], index);
}

}  // namespace tavo
