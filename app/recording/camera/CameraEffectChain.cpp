/*
 * Builds the filter graph that camera frames pass on their way to the preview and the movie
 * writer. build() takes the old graph off the camera, links the new stages one behind the other
 * with the crop last, and only then attaches the finished group. When neither the chosen type nor
 * type 0 gives stages, or no crop can be made, it stops early with the camera feeding nothing.
 * moveCrop() shifts the last stage of a standing graph, and drop() takes the graph down.
 */
#include "app/recording/camera/CameraEffectChain.h"

#include "app/recording/VexoVideoCamera.h"
#include "app/recording/VexoView.h"
#include "app/recording/VQMovieWriter.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "app/recording/effects/VQFilterConfig.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "app/recording/VQBaseCameraViewController.h"
#include "platform/foundation/MainThread.h"

namespace tavo {

namespace {

constexpr double kTallScreenHeight = 500;  // points between the 480- and 568-point screens

}  // namespace

platform::CropRegion CameraEffectChain::cropRegion(int captureMode, double screenHeight, int orientation, double zoom) {
    if (captureMode == VQCaptureModeProtocol::kLongClip) {
        const float z = static_cast<float>(zoom);
        // The zoom is the side of a centred region: 0.5 keeps {0.25, 0.25, 0.5, 0.5} and 1 keeps
        // the whole frame.
        return {(1 - z) / 2, (1 - z) / 2, z, z};
    }
    const int down = VQBaseCameraViewController::kSidewaysXDown;
    const int up = VQBaseCameraViewController::kSidewaysXUp;
    if (screenHeight > kTallScreenHeight) {
        if (orientation == down) return {0.295775f, 0.1244135f, 0.56338f, 0.751173f};
        // Mirrors the region above along x: 1 - 0.56338 - 0.140845 = 0.295775.
        if (orientation == up) return {0.140845f, 0.1244135f, 0.56338f, 0.751173f};
        // On a 3:4 frame such as 480x640 both sides come to about 360.6 pixels, a square.
        return {0.1244135f, 0.140845f, 0.751173f, 0.56338f};
    }
    // The square the preview shows on the short screen, square in pixels as well, so the
    // movie's 480x480 frames keep the picture's shape.
    if (orientation == down || orientation == up) return {0.1666667f, 0.0555555f, 0.6666667f, 0.888889f};
    return {0.0555555f, 0.1666667f, 0.888889f, 0.6666667f};
}

void CameraEffectChain::build(VexoVideoCamera& camera, const std::shared_ptr<VexoView>& preview,
                              const std::shared_ptr<VQMovieWriter>& writer, const Effect& effect) {
    TAVO_ASSERT_MAIN_THREAD();
    camera.removeAllTargets();
    if (filterGroup_) {
        filterGroup_->removeTarget(preview);
        if (writer) filterGroup_->removeTarget(writer);
        filterGroup_.reset();
    }
    auto context = camera.context();
    auto group = std::make_shared<platform::FilterGroup>(context);
    auto stages = VQFilterConfig::filterWithType(effect.filterType);
    if (!stages || stages->empty()) stages = VQFilterConfig::filterWithType(0);
    if (!stages || stages->empty()) return;
    // Stays set through later builds, so a clip that used a filter for part of its length still
    // counts.
    if (effect.filterType != 0) filterUsed_ = true;
    stickerPicture_.reset();
    if (effect.burnSticker) {
        stickerUsed_ = true;
        auto blend = platform::Filter::make<VQOverlayBlendFilter>(context);
        if (effect.sticker && blend) {
            stages->back().addTarget(platform::ChainStage(*blend));
            stages->push_back(platform::ChainStage(*blend));
            // The picture joins as the blend's other input and is processed after that, so the
            // blend is already its target when the image goes out.
            effect.sticker->addTarget(*blend);
            effect.sticker->processImage();
            stickerPicture_ = effect.sticker;
        }
    }
    auto crop = platform::Filter::make<platform::CropFilter>(context, effect.crop);
    if (!crop) return;
    cropFilter_ = *crop;
    stages->back().addTarget(platform::ChainStage(cropFilter_));
    stages->push_back(platform::ChainStage(cropFilter_));
    for (const auto& stage : *stages) group->addFilter(stage.output);
    group->setInitialFilters({stages->front().input});
    group->setTerminalFilter(cropFilter_);
    camera.addTarget(group);
    group->addTarget(preview);
    // The writer of the clip being prepared or recorded; a finished or failed one takes nothing.
    if (writer && writer->assetWriter()) {
        const auto status = writer->assetWriter()->status();
        if (status == platform::MovieWriter::Status::Unknown || status == platform::MovieWriter::Status::Writing)
            group->addTarget(writer);
    }
    filterGroup_ = std::move(group);
}

// The targets come off before the pointer goes: another holder of the group could otherwise keep
// feeding the preview and the writer.
void CameraEffectChain::drop() {
    TAVO_ASSERT_MAIN_THREAD();
    if (filterGroup_) filterGroup_->removeAllTargets();
    filterGroup_.reset();
    cropFilter_.reset();
    stickerPicture_.reset();
}

// Lasts until the next build(), which brings its own crop; without a chain it does nothing.
void CameraEffectChain::moveCrop(const platform::CropRegion& region) {
    if (cropFilter_) cropFilter_->setCropRegion(region);
}

}  // namespace tavo
