#pragma once
// The navigator: a four-column grid of channel icons on the dark strip under the home
// title bar, with one selected entry. Built once from a channel list (a changed list needs
// a new grid); entry j carries tag j + 1, so tag 0 never names an entry. An entry's icon
// exists only while it is within a grid's height of what shows (ItemGridScrollView).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/home/ChannelViewDelegate.h"
#include "app/services/Channel.h"
#include "app/kit/ItemGridScrollView.h"
#include "platform/ui/Button.h"

namespace tavo {

class ChannelView : public platform::View {
    TAVO_OBJECT(ChannelView, platform::View)
public:
    static constexpr std::uint32_t kNoSelection = UINT32_MAX;
    static constexpr int kColumns = 4;
    static constexpr double kFirstX = 34, kColumnStep = 71;
    static constexpr double kFirstY = 20, kRowStep = 86;
    static constexpr double kItemWidth = 41, kItemHeight = 56;

    ChannelView() = default;
    ChannelView(const ChannelView&) = delete;  // its icons' actions hold it
    ChannelView& operator=(const ChannelView&) = delete;

    static std::shared_ptr<ChannelView> initWithFrame(const platform::Rect& frame,
                                                      const std::vector<std::shared_ptr<Channel>>& channels);

    std::uint32_t seletedIndex() const { return seletedIndex_; }
    void setSeletedIndex(std::uint32_t index);
    std::uint32_t channelCount() const { return channelCount_; }

    // Addresses of the downloadable icons; nothing until the server gave their location.
    static std::optional<std::string> getImageNormal(const std::string& channelId);
    static std::optional<std::string> getImagePressed(const std::string& channelId);

    void checked(platform::Control& button);

    const std::shared_ptr<ItemGridScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<ChannelViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChannelViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void build(const std::vector<std::shared_ptr<Channel>>& channels);
    std::shared_ptr<platform::View> makeItem(const Channel& channel, std::size_t j, const platform::Rect& frame);

    std::shared_ptr<ItemGridScrollView> scrollView_;  // owned subview; main thread, as all fields
    std::weak_ptr<ChannelViewDelegate> delegate_;     // the home tab
    std::uint32_t seletedIndex_ = kNoSelection;
    std::uint32_t channelCount_ = 0;
};

}  // namespace tavo
