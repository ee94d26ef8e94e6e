#pragma once

#include <cstdint>

namespace tavo {

class SectionHearderView;

// Hears the "more" button of a recommend-feed section header.
class SectionHearderViewDelegate {
public:
    virtual ~SectionHearderViewDelegate() = default;
    virtual void selectedAtIndex(SectionHearderView& header, std::uint32_t index) {}
};

}  // namespace tavo
