#pragma once
// The source side of a pipeline stage: its targets, each at a texture index of its own, and
// the hand-over of each rendered frame. Target changes run synchronously on the processing
// queue, so they never race a frame in flight.

#include <memory>
#include <vector>

#include "platform/gl/ImageInput.h"
#include "platform/gl/ProcessingContext.h"

namespace platform {

class ImageOutput {
public:
    explicit ImageOutput(std::shared_ptr<ProcessingContext> context) : context_(std::move(context)) {}
    virtual ~ImageOutput() = default;

    // At the target's next available texture index.
    void addTarget(const std::shared_ptr<ImageInput>& target);
    virtual void addTarget(const std::shared_ptr<ImageInput>& target, int textureIndex);
    virtual void removeTarget(const std::shared_ptr<ImageInput>& target);
    virtual void removeAllTargets();
    virtual std::vector<std::shared_ptr<ImageInput>> targets() const;

    const std::shared_ptr<ProcessingContext>& context() const { return context_; }

    struct Link {
        std::shared_ptr<ImageInput> target;
        int textureIndex;
    };

protected:
    // Hands `framebuffer` (of `size`) to every target that takes updates, then tells each that
    // the frame is ready. The caller keeps its own lock and drops it afterwards.
    void informTargets(const std::shared_ptr<Framebuffer>& framebuffer, GLSize size, FrameTime time);
    void endProcessingOfTargets();

    std::shared_ptr<ProcessingContext> context_;
    std::vector<Link> targets_;  // touched on the processing queue only
};

}  // namespace platform
