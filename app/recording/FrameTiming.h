#pragma once
// The optional timing of the camera's frame processing, logged per frame: the first frames
// of a capture settle the pipeline and are not timed. Used on the processing queue only.

namespace tavo {

class FrameTiming {
public:
    static constexpr int kInitialFramesToIgnore = 5;

    // Counts a processed frame that took `milliseconds`; past the settling frames, adds it to
    // the total and logs the average and the frame's own time.
    void addFrame(double milliseconds);
    // Milliseconds per timed frame; 0 before any.
    double averageMilliseconds() const;
    void reset();

private:
    int numberOfFramesCaptured_ = 0;
    double totalFrameTimeDuringCapture_ = 0;
};

}  // namespace tavo
