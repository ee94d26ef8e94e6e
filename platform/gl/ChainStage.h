#pragma once
// One link of a chain as its neighbours see it: where frames go in and where they come out.
// A filter is both ends itself; a group takes frames at its initial stages and hands them on
// from its terminal stage. Lists of such links (an effect of several stages, a camera chain
// being assembled) connect and group them without asking what each one is.

#include <memory>

#include "platform/gl/ImageInput.h"
#include "platform/gl/ImageOutput.h"

namespace platform {

struct ChainStage {
    std::shared_ptr<ImageInput> input;
    std::shared_ptr<ImageOutput> output;

    ChainStage() = default;
    // From a filter or a group, both ends being the stage itself.
    template <class Stage>
    ChainStage(std::shared_ptr<Stage> stage) : input(stage), output(std::move(stage)) {}

    explicit operator bool() const { return input && output; }
    // Frames of this stage go on to `next` (at its next free input).
    void addTarget(const ChainStage& next) const { output->addTarget(next.input); }
};

}  // namespace platform
