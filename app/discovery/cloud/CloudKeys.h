/*
 * Gathers wording and shared numbers as compile-time constants, so the pages agree on them without
 * a source file behind this header. Some strings reach the user as they stand; others, such as the
 * name handed to the analytics on a tab switch, are identifiers, where an edit changes what other
 * code receives rather than what is read on screen. The paging and row numbers at the end feed
 * CloudPageBase's arithmetic.
 */
#pragma once
// The texts, pictures and names of the cloud-play screen, the favourites page and the
// nearby page, as the users and the site's other parts know them.

namespace tavo::cloud {

// Cloud-play screen.
inline constexpr const char* kCloudTitle = "云播放";
inline constexpr const char* kHistoryTab = "观看记录";
inline constexpr const char* kOnDemandTab = "点播单";
inline constexpr const char* kLoginPrompt = "立即登录，体验播放记录云同步。";
// Serves both for an empty first page from the site and for a device that holds no record.
inline constexpr const char* kNoHistory = "暂无观看记录";
inline constexpr const char* kNoOnDemand = "点播单暂无任何视频";
inline constexpr const char* kSyncing = "同步中，请稍后...";
inline constexpr const char* kSyncFailed = "同步失败";
inline constexpr const char* kDeleteHistoryQuestion = "确定要删除此视频吗？";
inline constexpr const char* kDeletingHistory = "删除中...";
inline constexpr const char* kDeletedHistory = "删除成功！";
inline constexpr const char* kDeleteHistoryFailed = "删除失败！";
inline constexpr const char* kOnDemandEvent = "demandPlaylistButtonPressed";
inline constexpr const char* kPhoneWord = "手机";
inline constexpr const char* kComputerWord = "电脑";
// A history row's caption: where and how far the video was watched.
inline constexpr const char* kWatchedToEndPrefix = "已在";
// Closes the caption after the device word: the three parts join as 已在手机看完.
inline constexpr const char* kWatchedToEndSuffix = "看完";
inline constexpr const char* kWatchedUnder15Seconds = "看至 少于15秒";
// The trailing space parts the words from the time, as in 电脑看至 02:05 at 125 seconds.
inline constexpr const char* kWatchedTo = "看至 ";

// Favourites.
inline constexpr const char* kFavouritesTitle = "收藏";
inline constexpr const char* kCollectVideosProtocol = "getCollectVideos";
inline constexpr const char* kDeleteCollectProtocol = "deleteCollect";
inline constexpr const char* kRemoveFavouriteQuestion = "从收藏列表内移除该视频?";
inline constexpr const char* kDeletingFavourite = "删除中";
inline constexpr const char* kDeletedFavourite = "删除成功";
inline constexpr const char* kDeleteFavouriteFailed = "删除失败";
inline constexpr const char* kNoMoreFavourites = "没有更多内容";

// Nearby.
inline constexpr const char* kNearbyTitle = "身边的事";
inline constexpr const char* kCurrentPlace = "当前位置:";
inline constexpr const char* kLocateFailed = "获取失败";
inline constexpr const char* kUnknownRegion = "未知地区";
inline constexpr const char* kNoVideos = "暂无任何视频";
inline constexpr const char* kSiteUnknownRegion = "unknowlocal";
inline constexpr const char* kLocationProtocol = "get_location";
inline constexpr const char* kLocationVideosProtocol = "get_location_videos";
inline constexpr const char* kFirstEnterKey = "firstEnterNearByThingsVC";
inline constexpr const char* kLocateEvent = "sideOfChannelFreshLocationButtonClick";
inline constexpr const char* kRecordTip = "我也拍一段";
inline constexpr const char* kRegionFailedLine1 = "您的位置获取失败";
inline constexpr const char* kRegionFailedLine2 = "请尝试重新定位";
inline constexpr const char* kRegionFailedLine3 = "或拍一段“我身边的事”";

// Shared.
inline constexpr const char* kNoMoreContent = "没有更多内容了";
// Both the count asked for and the step between starts, so the third page starts at 60;
// acceptsStart multiplies by the same number, and the two must stay equal.
inline constexpr int kPageSize = 30;
inline constexpr double kTileRowHeight = 144;
// The video row of two landscape tiles.
inline constexpr unsigned kTwoTileStyle = 1;

}  // namespace tavo::cloud
