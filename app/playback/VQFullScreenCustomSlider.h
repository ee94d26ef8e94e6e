#pragma once
// The full-screen bottom bar's progress slider: the embedded slider's twin with its own
// pictures, a 2-point buffered bar level with the thumb's top, a start value of 0, and a
// delegate told of each drag's start, moves and end.

#include <memory>

#include "app/playback/ScrubbingSlider.h"
#include "app/playback/VQFullScreenCustomSliderDelete.h"

namespace tavo {

class VQFullScreenCustomSlider : public ScrubbingSlider {
    TAVO_OBJECT(VQFullScreenCustomSlider, ScrubbingSlider)
public:
    explicit VQFullScreenCustomSlider(const platform::Rect& frame);

    // Held weakly: the bottom bar owns the slider.
    std::shared_ptr<VQFullScreenCustomSliderDelete> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<VQFullScreenCustomSliderDelete>& delegate) { delegate_ = delegate; }

    void viewDidAppear() {}

protected:
    platform::Rect cacheFrame() const override;
    void didBeginScrubbing() override;
    void didScrub() override;
    void didEndScrubbing() override;

private:
    std::weak_ptr<VQFullScreenCustomSliderDelete> delegate_;
};

}  // namespace tavo
