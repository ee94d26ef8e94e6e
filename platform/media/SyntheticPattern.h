#pragma once
// The pictures and the sound of the built-in stand-ins for a camera and a microphone:
// a moving pattern (colour bands, a scrolling grain that gives an encoder real work, a
// square going round and the frame number in large digits) and a steady tone. Pure
// functions of the frame or sample index, so a test can rebuild any picture it expects.

#include <cstdint>
#include <vector>

#include "platform/media/CaptureSample.h"

namespace platform {

struct SyntheticPattern {
    // The NV12 planes of frame `index` (width and height even).
    static std::vector<std::uint8_t> frame(int width, int height, std::int64_t index, bool fullRange, int variant = 0);
    // `count` mono samples of a sine at `frequency` Hz, starting at sample `first`.
    static std::vector<std::int16_t> tone(int sampleRate, double frequency, std::int64_t first, int count);
};

}  // namespace platform
