#pragma once
// What the capture source tells an observer: each camera frame it is about to process, on
// the processing queue. Optional (the default does nothing).

#include "platform/media/CaptureSample.h"

namespace tavo {

class VexoVideoCameraDelegate {
public:
    virtual ~VexoVideoCameraDelegate() = default;
    virtual void willOutputSampleBuffer(const platform::CameraFrame& frame) {}
};

}  // namespace tavo
