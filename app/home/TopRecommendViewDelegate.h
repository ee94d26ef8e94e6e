#pragma once
// Hears which banner video the user tapped.

#include <cstdint>

namespace tavo {

class TopRecommendView;

class TopRecommendViewDelegate {
public:
    virtual ~TopRecommendViewDelegate() = default;
    // `index` is into the videos the banner was given.
    virtual void selectedAtIndex(TopRecommendView& banner, std::uint32_t index) {}
};

}  // namespace tavo
