#pragma once
// Texts of the embedded player and of the download of the playing video, byte for byte as
// users know them. The full-screen player's own are in VQFullScreenTexts.h.

namespace tavo::playback {

// The embedded player's loading tip and its next-up line (followed by the next title).
inline constexpr const char* kLoadingTip = "你知道吗？登录即可订阅自己喜欢的内容哦！";
inline constexpr const char* kNextUpPrefix = "即将连播：";

// Downloading the playing video.
inline constexpr const char* kNoDownloadToast = "此视频暂不提供缓存";
inline constexpr const char* kDownloadCellularQuestion = "您确定要在2G/3G网络下缓存吗？";
inline constexpr const char* kDownloadCellularContinue = "继续缓存";
inline constexpr const char* kDownloadCellularLater = "稍后再说";

}  // namespace tavo::playback
