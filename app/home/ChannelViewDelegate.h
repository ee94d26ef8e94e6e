#pragma once
// Hears which entry of the channel grid the user touched.

#include <cstdint>

namespace tavo {

class ChannelView;

class ChannelViewDelegate {
public:
    virtual ~ChannelViewDelegate() = default;
    // `index` is into the list the grid was built from.
    virtual void selectedAtIndex(ChannelView& channelView, std::uint32_t index) {}
};

}  // namespace tavo
