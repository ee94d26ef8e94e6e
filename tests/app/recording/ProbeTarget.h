#pragma once
// A stage at the end of a chain that notes what it is handed: the rotations, the sizes and
// the times of the frames, from the processing queue.

#include <mutex>
#include <vector>

#include "platform/gl/ImageInput.h"

namespace tavo::testing {

class ProbeTarget : public platform::ImageInput {
public:
    void setInputFramebuffer(std::shared_ptr<platform::Framebuffer>, int) override {}
    void setInputSize(platform::GLSize size, int) override {
        std::lock_guard lock(mutex_);
        if (!size.empty()) lastSize_ = size;
    }
    void setInputRotation(platform::ImageRotation rotation, int) override {
        std::lock_guard lock(mutex_);
        rotations_.push_back(rotation);
    }
    void newFrameReadyAtTime(platform::FrameTime time, int) override {
        std::lock_guard lock(mutex_);
        times_.push_back(time);
    }

    std::vector<platform::ImageRotation> rotations() const {
        std::lock_guard lock(mutex_);
        return rotations_;
    }
    std::vector<platform::FrameTime> times() const {
        std::lock_guard lock(mutex_);
        return times_;
    }
    std::size_t frameCount() const {
        std::lock_guard lock(mutex_);
        return times_.size();
    }
    platform::GLSize lastSize() const {
        std::lock_guard lock(mutex_);
        return lastSize_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<platform::ImageRotation> rotations_;
    std::vector<platform::FrameTime> times_;
    platform::GLSize lastSize_;
};

}  // namespace tavo::testing
