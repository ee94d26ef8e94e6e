#pragma once
// Texts, analytics events, picture names and metrics of the full-screen player, byte for
// byte as the users, the string table and the bundle know them.

namespace tavo::fullscreen {

// Landscape metrics: the screen is W × 320 (W = 568 on the tall screen, 480 otherwise).
inline constexpr double kHeight = 320;
inline constexpr double kTallWidth = 568;
inline constexpr double kShortWidth = 480;
inline constexpr double kBarsShownBottomY = 274;  // the bottom bar's y while the bars show

// Analytics events.
inline constexpr const char* kBackEvent = "changeToPortraitPlayerButtonPressed";
inline constexpr const char* kOrientationEvent = "playerOrientationChangeBySensor";
inline constexpr const char* kQualityEvent = "changeQualityButtonPressed";
inline constexpr const char* kDownloadEvent = "downloadButtonPressed";
inline constexpr const char* kFavouriteEvent = "videoFavoriteButtonPressed";

// Settings-store key of the last landscape orientation ("3" or "4").
inline constexpr const char* kDirectionKey = "direction";

// Requests of the bottom bar.
inline constexpr const char* kPraiseProtocol = "getTopVideoWithFlvid";
inline constexpr const char* kFavouriteProtocol = "add_collection";

// Toasts.
inline constexpr double kToastDuration = 3.0;
inline constexpr const char* kAlreadyPraised = "已经顶过此视频咯";
inline constexpr const char* kAlreadyFavourite = "忘记了吗？你已经收藏过咯。";
inline constexpr const char* kFavouriteDone = "收藏成功";
inline constexpr const char* kFavouriteFailed = "收藏失败";
inline constexpr const char* kFavouriteExists = "你已经收藏此视频";
inline constexpr const char* kFavouriteOwnVideo = "不可收藏自己上传的视频";

// The loading panes: buffering, a failed load with its retry, an unplayable video before the
// next one, and the end of the list with its replay.
inline constexpr const char* kBuffering = "正在缓冲，请稍候...";
inline constexpr const char* kLoadFailed = "视频加载失败";
inline constexpr const char* kRetry = "点击重试";
inline constexpr const char* kUnplayableNext = "该视频无法播放，即将播放：";
inline constexpr const char* kPlayFinished = "播放完毕";
inline constexpr const char* kReplay = "重新播放";

// The detail panel's duration label (its other labels are the detail screen's).
inline constexpr const char* kDurationLabel = "时长：";

// Pictures.
inline constexpr const char* kCollected = "bottom_ic_like_collected.png";
inline constexpr const char* kNotCollected = "bottom_ic_like_play_normal.png";
inline constexpr const char* kPraised = "bottom_ic_zan_collected";
inline constexpr const char* kPraiseNormal = "bottom_ic_zan_normal";
inline constexpr const char* kPraisePressed = "bottom_ic_zan_pressed";

}  // namespace tavo::fullscreen
