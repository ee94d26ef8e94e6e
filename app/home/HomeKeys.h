#pragma once
// Notification names, request names, analytics events and texts of the home tab and its
// recommend feed, byte for byte as the other subsystems and the analytics reports know them.

namespace tavo::home {

// Broadcast notifications.
inline constexpr const char* kSelectChannelNotification = "SelectChannelNotification";
inline constexpr const char* kLoginSuccessNotification = "LoginSuccess";
inline constexpr const char* kSubTagIsChangeNotification = "SubTagIsChangeNotification";
// HomeDataHelper's broadcasts: the request's "protocol" followed by this suffix.
inline constexpr const char* kResultNotificationSuffix = "ResultNotification";
inline constexpr const char* kTopRecommendResultNotification = "getTopRecommendResultNotification";
inline constexpr const char* kRecommendVideosResultNotification = "getRecommendVideosResultNotification";

// Request names (the "protocol" of the user-info) and the broadcast's keys.
inline constexpr const char* kGetTopRecommend = "getTopRecommend";
inline constexpr const char* kGetRecommendVideos = "getRecommendVideos";
inline constexpr const char* kResultValueKey = "resultValue";
inline constexpr const char* kDataKey = "data";

// The section of the signed-in user's interests.
inline constexpr int kInterestsChannelId = 0;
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

// Update notes of dated episodes: "更新至2014-06-15期" shows as "更新至14-06-15期".
inline constexpr const char* kUpdateNotePrefix = "更新至";
inline constexpr const char* kUpdateNoteCentury = "至201";
inline constexpr const char* kUpdateNoteShort = "至1";
inline constexpr int kUpdateNoteLongerThan = 11;

}  // namespace tavo::home
