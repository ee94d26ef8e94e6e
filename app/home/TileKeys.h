#pragma once
// Pictures, notification names and texts of the video tiles and the channel video list,
// byte for byte as the other screens and the users know them.

namespace tavo::tiles {

// Broadcast when a finger has rested on a tile long enough (no object); the cloud page
// listens for it.
inline constexpr const char* kVideoItemViewLongPressBegan = "VideoItemViewLongPressBegan";

// Pictures.
inline constexpr const char* kLandscapePlaceholder = "pic_list_horizontal.png";
inline constexpr const char* kPortraitPlaceholder = "pic_list_vertical.png";
inline constexpr const char* kDeleteNormal = "mine_btn_del_normal";
inline constexpr const char* kDeletePressed = "mine_btn_del_pressed.png";
inline constexpr const char* kAlbumBack = "bg_album.png";
inline constexpr const char* kAlbumBackPortrait = "bg_album1.png";
inline constexpr const char* kAlbumBadge = "tag_album.png";
inline constexpr const char* kMovieSortNormal = "btn_movie_sort_normal.png";
inline constexpr const char* kMovieSortPressed = "btn_movie_sort_pressed.png";

// The channel video list.
inline constexpr const char* kVideoCellIdentifier = "VideoCell";
inline constexpr const char* kMovieChannelId = "25";
inline constexpr const char* kFeatureFilms = "正片";
inline constexpr const char* kTrailers = "预告片";
inline constexpr const char* kNoVideos = "暂无任何视频";
inline constexpr const char* kNoMoreContent = "没有更多内容了";
inline constexpr const char* kLoadFailedRetry = "加载失败，请重试";
inline constexpr const char* kChannelVideosProtocol = "getChannelsVideos";

}  // namespace tavo::tiles
