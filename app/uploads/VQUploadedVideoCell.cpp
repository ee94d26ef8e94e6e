/*
 * Turns one published video record into a table row. Binding resets the row, sets its title,
 * thumbnail, tap data and play count, and then lets the record's status choose between the play
 * button and a status text. A dequeued row still carries its former video, so the reset has to run
 * before the early returns for a bad index or an entry of another type. The thumbnail arrives
 * later, through a callback that must not count on the row still being there.
 */
#include "app/uploads/VQUploadedVideoCell.h"

#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kFadeDuration = 0.8;
constexpr const char* kFadeKey = "fade";
}  // namespace

VQUploadedVideoCell::VQUploadedVideoCell() : VQUploadListCell(kIdentifier) {}

void VQUploadedVideoCell::buildViews() {
    VQUploadListCell::buildViews();
    times_ = make<Label>(Rect{236, 48, 76, 20});
    times_->setFont(Font::systemFont(11));
    times_->setTextColor(Color::white(0.45));
    times_->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(times_);
}

std::shared_ptr<VQUploadedVideoCell> VQUploadedVideoCell::cellForTableView(TableView& table) {
    // The cast gives null both when the table has no spare row and when the spare is of another
    // type, and a new row is made in either case.
    if (auto reused =
            std::dynamic_pointer_cast<VQUploadedVideoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return cell();
}

void VQUploadedVideoCell::resetCell() {
    vErrorImageView()->setHidden(true);
    vStatusLabel()->setText("");
    vTitleLabel()->setText("");
    vPlayBtn()->setHidden(false);
    vPlayBtn()->setTag(VQUploadBaseTableView::kPlayButtonTag);
    times_->setText("");
    times_->setHidden(true);
    lineImageView()->setHidden(true);
}

std::string VQUploadedVideoCell::playCountText(const std::string& times) {
    // The count stays text throughout: "12" becomes 12 followed by the suffix, and just the exact
    // string "0" gets the no-plays wording.
    return times == "0" ? uploads::kNoPlays : times + uploads::kPlaysSuffix;
}

void VQUploadedVideoCell::bindCellWithVideo(const std::vector<std::shared_ptr<Object>>& videos, TableView& table,
                                            IndexPath path) {
    resetCell();
    if (path.row >= videos.size()) return;
    auto video = std::dynamic_pointer_cast<Video>(videos[path.row]);
    if (!video) return;
    bindCommon(video->title().value_or(""), table, path);
    std::weak_ptr<ImageView> weak = vImageView();
    ImageViewLoading::setImageWithURL(vImageView(), video->img().value_or(""), imageNamed(kPlaceholder),
                                      [weak](const ImageLoadResult& result) {
                                          auto shown = weak.lock();
                                          // A cached image appears at once; without this test it
                                          // would fade in again whenever the row is bound anew.
                                          if (!shown || !result.image || result.cacheType != ImageCacheType::None)
                                              return;
                                          auto fade = make<Transition>();
                                          fade->type = TransitionType::Fade;
                                          fade->duration = kFadeDuration;
                                          shown->layer()->addAnimation(fade, kFadeKey);
                                      });
    // The views carry the record itself, so a tap does not depend on an index path that may have
    // shifted since binding.
    const Value info = Dictionary{{VQUploadBaseTableView::kVideoKey, Value(video)}};
    vImageBackView()->setUserInfo(info);
    vPlayBtn()->setUserInfo(info);
    reportTapsToList(vPlayBtn());
    times_->setHidden(false);
    times_->setText(playCountText(video->times().value_or("")));

    const auto showState = [this](const char* text, bool error) {
        vStatusLabel()->setText(text);
        vErrorImageView()->setHidden(!error);
        vPlayBtn()->setHidden(true);
    };
    switch (video->video_status()) {
        case kTranscoding: showState(uploads::kTranscodingState, false); break;
        case kProcessing: showState(uploads::kProcessingState, false); break;
        // The edit mode is read at bind time, so a later change of mode reaches this button with
        // the next binding.
        case kPublished: vPlayBtn()->setHidden(table.isEditing()); break;
        case kTranscodingFailed: showState(uploads::kTranscodingFailedState, true); break;
        case kBlocked: showState(uploads::kBlockedState, true); break;
        case kRemoved: showState(uploads::kRemovedState, true); break;
        default: break;  // 21, 22 and unknown states: as reset, the play button shown
    }
}

}  // namespace tavo
