/*
 * Shows one upload record as a row, with its state, its sizes and a dark mask over the unsent part
 * of the thumbnail. The record holds its sizes as text, so binding parses them, passes the ratio
 * to the mask and takes the wording from a static function that touches no views. buildViews has
 * to run before a reset or a bind, since both use the views it makes. Binding also puts the record
 * on the tappable views, from where the list picks it up.
 */
#include "app/uploads/VQUploadingVideoCell.h"

#include <cmath>
#include <cstdio>

#include "app/services/CacheTools.h"
#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {

// Missing or unreadable text counts as 0, so a bad size does not stop the row from being drawn.
// Reading ends at the first character that does not fit: "12abc" gives 12.
double number(const MaybeText& text) {
    if (!text) return 0;
    try {
        return std::stod(*text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The pattern must hold exactly one %s. A result longer than 63 bytes is cut.
std::string format(const char* pattern, const std::string& value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

}  // namespace

VQUploadingVideoCell::VQUploadingVideoCell() : VQUploadListCell(kIdentifier) {}

void VQUploadingVideoCell::buildViews() {
    VQUploadListCell::buildViews();
    const auto& content = contentView();
    const Rect thumbnail = vImageView()->frame();
    progressMaskView_ = make<View>(thumbnail);
    progressMaskView_->setBackgroundColor(Color::rgb(0, 0, 0, 0.55));
    // The mask goes below the play button, so the button is neither dimmed nor covered.
    content->insertSubviewBelow(progressMaskView_, vPlayBtn().get());
    progressLabel_ = make<Label>(Rect{236, 48, 76, 20});
    progressLabel_->setFont(Font::systemFont(11));
    progressLabel_->setTextColor(Color::white(0.45));
    progressLabel_->setTextAlignment(TextAlignment::Right);
    content->addSubview(progressLabel_);
    // Over the row's texts, so a tap there changes the upload's state.
    vStausMaskBtn_ = make<Button>();
    vStausMaskBtn_->setFrame({116, 0, 204, getDefaultHeight()});
    content->addSubview(vStausMaskBtn_);
}

std::shared_ptr<VQUploadingVideoCell> VQUploadingVideoCell::cellForTableView(TableView& table) {
    if (auto reused =
            std::dynamic_pointer_cast<VQUploadingVideoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return cell();
}

void VQUploadingVideoCell::resetCell() {
    vErrorImageView()->setHidden(true);
    vStatusLabel()->setText("");
    progressLabel_->setText("");
    progressLabel_->setHidden(true);
    vTitleLabel()->setText("");
    // The list's tap handler tells the two buttons apart by these tags.
    vStausMaskBtn_->setTag(VQUploadBaseTableView::kStatusButtonTag);
    vPlayBtn()->setTag(VQUploadBaseTableView::kPlayButtonTag);
}

std::string VQUploadingVideoCell::percentText(double progress) {
    if (std::isnan(progress) || std::isinf(progress)) return "0";
    char text[64];
    // Printing the decimals and cutting at the point drops the fraction instead of rounding: 0.999
    // prints as 99.900000 and gives "99", so a nearly finished upload does not read as 100.
    std::snprintf(text, sizeof text, "%f", progress * 100);
    const std::string whole = text;
    return whole.substr(0, whole.find('.'));
}

std::string VQUploadingVideoCell::megabytesText(double bytes) {
    char text[64];
    // A megabyte here is 1024 times 1024 bytes, so 1572864 gives "1.5".
    std::snprintf(text, sizeof text, "%.1f", std::fabs(bytes / 1024 / 1024));
    return text;
}

VQUploadingVideoCell::Texts VQUploadingVideoCell::textsForVideo(const VQUploadVideo& video) {
    const double uploaded = number(video.uploaded_size());
    const double total = number(video.filesize());
    // With 5242880 of 10485760 bytes sent, the percent is "50" and the sizes read "5.0M/10.0M". A
    // total of 0 makes the ratio infinite or not a number, which percentText turns into "0".
    const std::string percent = percentText(std::fabs(uploaded / total));
    const std::string sizes = megabytesText(uploaded) + "M/" + megabytesText(total) + "M";
    switch (video.status()) {
        case VQUploadVideo::kUploading: return {format(uploads::kUploadingFormat, percent), sizes, true, false};
        case VQUploadVideo::kUploaded: return {uploads::kUploadedState, "", false, false};
        case VQUploadVideo::kFailed: return {uploads::kUploadFailedState, sizes, true, true};
        case VQUploadVideo::kPausedByUser:
        case VQUploadVideo::kPausedByNetwork: return {format(uploads::kPausedFormat, percent), sizes, true, false};
        case VQUploadVideo::kWaiting: {
            // A record whose file is all sent waits only for its information steps.
            const bool allSent = std::stoll(percent) > 99;
            // The percent has already lost its fraction, so 99.9 still counts as unfinished and
            // keeps its sizes on show.
            return {uploads::kWaitingState, allSent ? "" : sizes, !allSent, false};
        }
        case VQUploadVideo::kUnqueued: return {uploads::kUnqueuedState, sizes, true, false};
        case VQUploadVideo::kSaving: return {uploads::kSavingState, sizes, true, false};
        // An unknown status gives empty texts and hides both the progress label and the error
        // mark.
        default: return {};
    }
}

void VQUploadingVideoCell::bindCellWithVideo(const std::vector<std::shared_ptr<Object>>& videos, IndexPath path,
                                             TableView& table) {
    resetCell();
    if (path.row >= videos.size()) return;
    auto video = std::dynamic_pointer_cast<VQUploadVideo>(videos[path.row]);
    if (!video) return;
    bindCommon(video->subject().value_or(""), table, path);
    const std::string key = video->image_url().value_or("");
    auto thumbnail = key.empty() ? nullptr : CacheTools::sharedCacheTools()->imageFromKey(key, true);
    // A movie without a first frame (or its picture gone from the cache) shows the list's
    // placeholder, not an empty box.
    vImageView()->setImage(thumbnail ? thumbnail : imageNamed(kPlaceholder));
    const Value info = Dictionary{{VQUploadBaseTableView::kVideoKey, Value(video)}};
    for (const auto& view :
         std::initializer_list<std::shared_ptr<View>>{vImageBackView(), progressMaskView_, vStausMaskBtn_, vPlayBtn()})
        view->setUserInfo(info);
    vImageBackView()->setUserInteractionEnabled(true);
    progressMaskView_->setUserInteractionEnabled(true);
    reportTapsToList(vStausMaskBtn_);
    reportTapsToList(vPlayBtn());

    const double uploaded = number(video->uploaded_size());
    const double total = number(video->filesize());
    setProgress(static_cast<float>(std::fabs(uploaded / total)));
    vPlayBtn()->setHidden(table.isEditing());
    const Texts texts = textsForVideo(*video);
    vStatusLabel()->setText(texts.status);
    progressLabel_->setText(texts.progress);
    progressLabel_->setHidden(!texts.showsProgress);
    vErrorImageView()->setHidden(!texts.showsError);
    // While the table is editing, the status button takes no taps, so a touch cannot start or
    // pause an upload. The mode is read here once, which is why the list reloads its rows after
    // changing it.
    vStausMaskBtn_->setUserInteractionEnabled(!table.isEditing());
}

void VQUploadingVideoCell::setProgress(float progress) {
    if (std::isnan(progress)) return;
    if (progress >= 1) {
        progressMaskView_->setHidden(true);
        return;
    }
    const Rect thumbnail = vImageView()->frame();
    // The mask keeps to the right edge and shrinks as the upload advances. For a thumbnail 100
    // wide at progress 0.3 it is 70 wide and starts 30 from the left edge.
    const double width = (1 - progress) * thumbnail.width();
    // A reused row may still have its mask hidden from a finished upload.
    progressMaskView_->setHidden(false);
    progressMaskView_->setFrame({thumbnail.x() + thumbnail.width() - width, thumbnail.y(), width, thumbnail.height()});
}

}  // namespace tavo
