/*
 * Turns one list of videos, or one list per channel, into table rows that hold several tiles each.
 * The section's channel decides the tile style and the style decides how many videos a row takes;
 * row counts, heights and cells all follow from that chain, so they have to agree on it. Height
 * requests also leave a weak reference to the table, which a later tap uses to get from a cell
 * back to its video and on to the player.
 */
#include "app/home/ChannelsVideosDataSource.h"

#include "app/home/HomeKeys.h"
#include "app/kit/AppContext.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "app/services/Channel.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

std::shared_ptr<ChannelsVideosDataSource> ChannelsVideosDataSource::init() { return make<ChannelsVideosDataSource>(); }

std::uint32_t ChannelsVideosDataSource::videoCellStyleOfChannel(const Channel* channel) {
    if (!channel) return 1;
    // With isImgPortrait2 "1" and isImgPortrait "2" the result is style 1, as the second text is
    // not looked at; with isImgPortrait2 empty it is style 2.
    const MaybeText& second = channel->isImgPortrait2();
    const MaybeText& flag = second && !second->empty() ? second : channel->isImgPortrait();
    return flag && integerValueOfText(*flag) == 2 ? 2 : 1;
}

std::shared_ptr<Channel> ChannelsVideosDataSource::channelOfSection(std::size_t section) const {
    if (!isHomePage()) return channelInfo_.objectAs<Channel>();
    const Array& channels = channelInfo_.array();
    return section < channels.size() ? channels[section].objectAs<Channel>() : nullptr;
}

const Array& ChannelsVideosDataSource::videosOfSection(std::size_t section) const {
    // The result is a reference, so the empty fallback has to outlive the call.
    static const Array none;
    if (!isHomePage()) return dataArray_;
    return section < dataArray_.size() ? dataArray_[section].array() : none;
}

std::size_t ChannelsVideosDataSource::numberOfSectionsInTableView(TableView&) {
    return isHomePage() ? channelInfo_.array().size() : 1;
}

std::size_t ChannelsVideosDataSource::numberOfRowsInSection(TableView&, std::size_t section) {
    if (dataArray_.empty()) return 0;
    std::size_t perRow = VideoCell::itemCountForStyle(videoCellStyleOfChannel(channelOfSection(section).get()));
    std::size_t count = videosOfSection(section).size();
    // Rounds up so that a part-filled last row counts: 7 videos at 3 a row give (7 + 2) / 3 = 3
    // rows, and none give 0.
    return (count + perRow - 1) / perRow;
}

double ChannelsVideosDataSource::heightForRowAtIndexPath(TableView& table, IndexPath path) {
    // A tap brings only its cell, so videoOfTile needs the table kept here to find the row.
    tableView_ = table.sharedFromThis<TableView>();
    return videoCellStyleOfChannel(channelOfSection(path.section).get()) == 2 ? kPortraitRowHeight
                                                                              : kLandscapeRowHeight;
}

std::shared_ptr<TableViewCell> ChannelsVideosDataSource::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<VideoCell>(table.dequeueReusableCellWithIdentifier(tiles::kVideoCellIdentifier));
    if (!cell) {
        cell = VideoCell::initWithStyle(TableViewCellStyle::Default, tiles::kVideoCellIdentifier);
        cell->setDelegate(weakFromThis<ChannelsVideosDataSource>());
    }
    auto channel = channelOfSection(path.section);
    std::uint32_t style = videoCellStyleOfChannel(channel.get());
    std::size_t perRow = VideoCell::itemCountForStyle(style);
    const Array& videos = videosOfSection(path.section);
    std::size_t first = path.row * perRow;
    // With 7 videos at 3 a row, row 2 starts at 6 and has 1 tile. Testing first against the size
    // keeps the unsigned subtraction from wrapping.
    std::size_t count = first < videos.size() ? std::min(perRow, videos.size() - first) : 0;
    cell->setStyle(style, static_cast<std::uint32_t>(count));
    // Movie tiles carry no update note, whatever the answer held.
    bool movies = channel && channel->hasId(home::kMovieChannelId);
    for (std::size_t i = 0; i < count; ++i) {
        auto video = videos[first + i].objectAs<Video>();
        if (!video) continue;
        // This changes the Video held in the list, not a copy.
        if (movies) video->setUpdate_info(std::nullopt);
        cell->setCellWith(*video, static_cast<std::uint32_t>(i));
    }
    return cell;
}

std::shared_ptr<Video> ChannelsVideosDataSource::videoOfTile(VideoCell& cell, std::uint32_t index) const {
    auto table = tableView_.lock();
    auto path = table ? table->indexPathForCell(cell) : std::nullopt;
    if (!path) return nullptr;
    // These counts must agree with itemCountForStyle, by which the row was filled: in style 2,
    // tile 1 of row 2 is video 2 * 3 + 1 = 7.
    std::size_t perRow = cell.style() == 1 ? 2 : 3;
    const Array& videos = videosOfSection(path->section);
    std::size_t position = path->row * perRow + index;
    return position < videos.size() ? videos[position].objectAs<Video>() : nullptr;
}

void ChannelsVideosDataSource::selectedAtIndex(VideoCell& cell, std::uint32_t index) {
    auto video = videoOfTile(cell, index);
    auto app = AppContext::shared();
    if (video && app) app->playVideo(video);
}

}  // namespace tavo
