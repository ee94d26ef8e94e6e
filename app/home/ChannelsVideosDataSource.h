#pragma once
// The table data source of video tiles. In its single-channel form `channelInfo` is the
// channel and `dataArray` its videos in order; in its home-page form `channelInfo` is an
// array of channels, one per section, and `dataArray` one array of videos per section.
// Each channel's picture orientation picks the tile style: style 1 rows hold two tiles
// and are 144 points high, style 2 rows three tiles and 177 points. A tapped tile opens
// its video through the play dispatch.

#include <cstdint>
#include <memory>

#include "app/kit/tiles/VideoCellDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace tavo {

class Channel;
class Video;

class ChannelsVideosDataSource : public platform::Object,
                                 public VideoCellDelegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    TAVO_OBJECT(ChannelsVideosDataSource, platform::Object)
public:
    static constexpr double kLandscapeRowHeight = 144;
    static constexpr double kPortraitRowHeight = 177;

    ChannelsVideosDataSource() = default;
    static std::shared_ptr<ChannelsVideosDataSource> init();

    bool isHomePage() const { return channelInfo_.isArray(); }
    // isImgPortrait2 when it is a non-empty text, else isImgPortrait: 2 gives style 2,
    // anything else style 1.
    static std::uint32_t videoCellStyleOfChannel(const Channel* channel);

    std::size_t numberOfSectionsInTableView(platform::TableView& table) override;
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void selectedAtIndex(VideoCell& cell, std::uint32_t index) override;
    // The video a tile of a row of the remembered table shows, or null.
    std::shared_ptr<Video> videoOfTile(VideoCell& cell, std::uint32_t index) const;

    // Video records (single-channel form) or arrays of them (home-page form).
    platform::Array& dataArray() { return dataArray_; }
    const platform::Array& dataArray() const { return dataArray_; }
    void setDataArray(platform::Array data) { dataArray_ = std::move(data); }
    // A `Channel` object, or an array of them.
    const platform::Value& channelInfo() const { return channelInfo_; }
    void setChannelInfo(platform::Value info) { channelInfo_ = std::move(info); }
    std::shared_ptr<platform::TableView> tableView() const { return tableView_.lock(); }

private:
    std::shared_ptr<Channel> channelOfSection(std::size_t section) const;
    // The videos of a section: the section's array, or the whole list.
    const platform::Array& videosOfSection(std::size_t section) const;

    platform::Array dataArray_;                     // owned; main thread
    platform::Value channelInfo_;                   // owned
    std::weak_ptr<platform::TableView> tableView_;  // the table that last asked for a row height
};

}  // namespace tavo
