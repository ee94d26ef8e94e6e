#pragma once
// Keys, notification names, request names, analytics events, pictures and texts of the home
// feed (channel list and navigator, banner, channel video lists, home tab and
// recommend feed), byte for byte as the servers, the stored settings of earlier installs,
// the other subsystems, the analytics reports and the users know them.

namespace tavo::home {

// ---- Home tab and recommend feed

// Broadcast notifications.
inline constexpr const char* kSelectChannelNotification = "SelectChannelNotification";
inline constexpr const char* kLoginSuccessNotification = "LoginSuccess";
inline constexpr const char* kSubTagIsChangeNotification = "SubTagIsChangeNotification";
// HomeDataHelper's broadcasts: the request's "protocol" followed by this suffix.
inline constexpr const char* kResultNotificationSuffix = "ResultNotification";
inline constexpr const char* kTopRecommendResultNotification = "getTopRecommendResultNotification";
inline constexpr const char* kRecommendVideosResultNotification = "getRecommendVideosResultNotification";

// Request names (the "protocol" of the user-info) and the broadcast's key (with kData).
inline constexpr const char* kGetTopRecommend = "getTopRecommend";
inline constexpr const char* kGetRecommendVideos = "getRecommendVideos";
inline constexpr const char* kResultValueKey = "resultValue";

// The section of the signed-in user's interests.
inline constexpr const char* kInterestsChannelId = "0";
inline constexpr const char* kInterestsLabel = "我的兴趣点";
// The channel whose choice counts as a popular-channel click.
inline constexpr const char* kPopularChannelId = "57";

// Analytics events.
inline constexpr const char* kNaviButtonEvent = "naviButtonPressed";
inline constexpr const char* kNaviGestureEvent = "naviGesture";
inline constexpr const char* kPopularChannelEvent = "popularChannelClick";
inline constexpr const char* kChannelIconEvent = "channelViewIconPressed";
inline constexpr const char* kCloudPlayEvent = "cloudPlayButtonPressed";
inline constexpr const char* kRecommendPictureEvent = "recommendPicPressed";
inline constexpr const char* kChannelMoreEvent = "homePageChannelMoreButtonPressed";

// ---- Channel list, navigator and banner

// Settings-store keys.
inline constexpr const char* kChannelListKey = "ChannelListKey";
inline constexpr const char* kIconUrlKey = "icon_url";
inline constexpr const char* kIconVersionKey = "icon_version";

// Broadcast: a newer channel list has been stored (object nil).
inline constexpr const char* kChannelListUpdatedNotification = "channelListUpdatedNotification";

// Keys of the channel-list answer.
inline constexpr const char* kConfig = "config";
inline constexpr const char* kData = "data";
inline constexpr const char* kError = "error";
inline constexpr const char* kCode = "code";
inline constexpr const char* kMsg = "msg";
inline constexpr const char* kNum = "num";
inline constexpr const char* kVersionCode = "version_code";
inline constexpr const char* kCid = "cid";
inline constexpr const char* kCname = "cname";
inline constexpr const char* kCtype = "ctype";
inline constexpr const char* kIsImgPortrait = "is_img_portrait";

// The home entry that leads the navigator.
inline constexpr const char* kHomeChannelName = "首页";
inline constexpr const char* kHomeChannelId = "-1";

// Downloadable navigator icons: <icon_url>ios/icon_<cid or "home">_normal.png?icon_verion=<version>
// (and _pressed). The query key is spelled as the icon server reads it.
inline constexpr const char* kIconPathPrefix = "ios/icon_";
inline constexpr const char* kHomeIconId = "home";
inline constexpr const char* kIconNormalFile = "_normal.png";
inline constexpr const char* kIconPressedFile = "_pressed.png";
inline constexpr const char* kIconVersionQuery = "?icon_verion=";

// Bundle pictures.
inline constexpr const char* kUnknownChannelIcon = "navigator_ic_new";
inline constexpr const char* kIconNormalSuffix = "_normal";
inline constexpr const char* kIconPressedSuffix = "_pressed";
inline constexpr const char* kBannerPlaceholder = "pic_home.png";
inline constexpr const char* kBannerDotNormal = "homepage_pic_normal.png";
inline constexpr const char* kBannerDotSelected = "homepage_pic_present.png";

// ---- Channel video lists (the tiles' own keys are in app/kit/tiles/VideoTileKeys.h)

// Pictures.
inline constexpr const char* kMovieSortNormal = "btn_movie_sort_normal.png";
inline constexpr const char* kMovieSortPressed = "btn_movie_sort_pressed.png";

// The channel video list.
inline constexpr const char* kMovieChannelId = "25";
inline constexpr const char* kFeatureFilms = "正片";
inline constexpr const char* kTrailers = "预告片";
inline constexpr const char* kNoVideos = "暂无任何视频";
inline constexpr const char* kNoMoreContent = "没有更多内容了";
inline constexpr const char* kChannelVideosProtocol = "getChannelsVideos";

}  // namespace tavo::home
