/*
 * Keeps a source's list of targets and passes frames and the end of processing on to them. Changes
 * and reads from outside go through the context's sync, whereas informTargets and
 * endProcessingOfTargets read the list directly and so must already run on the processing queue.
 */
#include "platform/gl/ImageOutput.h"

#include <algorithm>

namespace platform {

void ImageOutput::addTarget(const std::shared_ptr<ImageInput>& target) {
    addTarget(target, target->nextAvailableTextureIndex());
}

void ImageOutput::addTarget(const std::shared_ptr<ImageInput>& target, int textureIndex) {
    context_->sync([&] {
        // A target is linked once per source: adding it again does nothing, even at another index.
        for (const auto& link : targets_)
            if (link.target == target) return;
        targets_.push_back({target, textureIndex});
        target->didConnectAtTextureIndex(textureIndex);
    });
}

void ImageOutput::removeTarget(const std::shared_ptr<ImageInput>& target) {
    context_->sync([&] {
        auto found = std::find_if(targets_.begin(), targets_.end(), [&](const Link& l) { return l.target == target; });
        if (found == targets_.end()) return;
        // An empty size frees the index for the next source.
        found->target->setInputSize({}, found->textureIndex);
        // Resets the rotation so the next source at this index does not inherit it.
        found->target->setInputRotation(ImageRotation::None, found->textureIndex);
        targets_.erase(found);
    });
}

void ImageOutput::removeAllTargets() {
    // Walks the copy that targets() returns, since removeTarget erases from the list itself.
    for (const auto& target : targets()) removeTarget(target);
}

std::vector<std::shared_ptr<ImageInput>> ImageOutput::targets() const {
    std::vector<std::shared_ptr<ImageInput>> list;
    context_->sync([&] {
        for (const auto& link : targets_) list.push_back(link.target);
    });
    return list;
}

void ImageOutput::informTargets(const std::shared_ptr<Framebuffer>& framebuffer, GLSize size, FrameTime time) {
    // A target may change the list while it draws: work on a copy.
    auto links = targets_;
    std::vector<Link> updated;
    for (const auto& link : links) {
        if (!link.target->enabled() || link.target->shouldIgnoreUpdatesToThisTarget()) continue;
        link.target->setInputSize(size, link.textureIndex);
        link.target->setInputFramebuffer(framebuffer, link.textureIndex);
        updated.push_back(link);
    }
    // A separate round, so that every target taking this frame has its size and framebuffer before
    // the first one is told to draw. Using the recorded links keeps the calls paired even if a
    // target's enabled() changes in between.
    for (const auto& link : updated) link.target->newFrameReadyAtTime(time, link.textureIndex);
}

void ImageOutput::endProcessingOfTargets() {
    auto links = targets_;
    for (const auto& link : links) link.target->endProcessing();
}

}  // namespace platform
