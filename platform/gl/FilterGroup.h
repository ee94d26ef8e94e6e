#pragma once
// Stages run as one: frames that reach the group go to its initial stages, and the group's
// targets hang off its terminal stage. The group keeps its members alive in order.

#include "platform/gl/ImageOutput.h"

namespace platform {

class FilterGroup : public ImageOutput, public ImageInput {
public:
    using Stage = std::shared_ptr<ImageOutput>;

    explicit FilterGroup(std::shared_ptr<ProcessingContext> context) : ImageOutput(std::move(context)) {}

    void addFilter(Stage stage);
    Stage filterAtIndex(std::size_t index) const;
    std::size_t filterCount() const;
    void setInitialFilters(std::vector<std::shared_ptr<ImageInput>> filters);
    void setTerminalFilter(Stage filter);
    Stage terminalFilter() const;

    void setEnabled(bool enabled) { enabled_ = enabled; }

    // ImageOutput: targets belong to the terminal stage.
    using ImageOutput::addTarget;
    void addTarget(const std::shared_ptr<ImageInput>& target, int textureIndex) override;
    void removeTarget(const std::shared_ptr<ImageInput>& target) override;
    void removeAllTargets() override;
    std::vector<std::shared_ptr<ImageInput>> targets() const override;

    // ImageInput: everything goes to the initial stages.
    void setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) override;
    void setInputSize(GLSize size, int textureIndex) override;
    void setInputRotation(ImageRotation rotation, int textureIndex) override;
    void newFrameReadyAtTime(FrameTime time, int textureIndex) override;
    int nextAvailableTextureIndex() const override;
    void didConnectAtTextureIndex(int textureIndex) override;
    void endProcessing() override;
    bool enabled() const override { return enabled_; }
    bool wantsMonochromeInput() const override;
    void setCurrentlyReceivingMonochromeInput(bool monochrome) override;

private:
    std::vector<std::shared_ptr<ImageInput>> initialCopy() const;

    mutable std::mutex mutex_;  // members are set up from the main thread, used on the queue
    std::vector<Stage> filters_;
    std::vector<std::shared_ptr<ImageInput>> initial_;
    Stage terminal_;
    std::atomic<bool> enabled_{true};
};

}  // namespace platform
