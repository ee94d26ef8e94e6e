#pragma once
// The offline tab's texts, byte for byte as users know them.

namespace tavo::offline {

inline constexpr const char* kTitle = "离线";

// The two page buttons, with their row counts; the downloaded one keeps a trailing blank
// while the list has no section at all.
inline constexpr const char* kCachingPageFormat = "缓存中(%d)";
inline constexpr const char* kDownloadedPageFormat = "已完成(%d)";
inline constexpr const char* kDownloadedPageEmptyFormat = "已完成(%d) ";
// The disk line under the list: downloaded amount and free space.
inline constexpr const char* kDiskSpaceFormat = "已下载%s/可用空间%s";

// A caching row's state.
inline constexpr const char* kCachingProgressFormat = "缓存中 %d%%";
inline constexpr const char* kTapToContinue = "点击继续";
inline constexpr const char* kWaitingToCache = "等待缓存";
inline constexpr const char* kPaused = "已暂停";

inline constexpr const char* kEmptyPageText = "暂无缓存视频";
// While the download database cannot be opened: why, and what to do.
inline constexpr const char* kNoSpaceText = "存储空间不足";
inline constexpr const char* kFreeSpaceAndRetryText = "清理空间后轻触重试";
inline constexpr const char* kListUnreadableText = "缓存列表无法读取";

// Deleting a row.
inline constexpr const char* kDeleteQuestion = "确定要删除此视频吗？";
inline constexpr const char* kDeletedToast = "删除成功";
inline constexpr const char* kDeleteButtonTitle = "删除";

// Caching on the cellular network.
inline constexpr const char* kCellularQuestion = "您确定要在2G/3G网络下缓存吗？";
inline constexpr const char* kCellularContinue = "继续缓存";
inline constexpr const char* kCellularLater = "稍后再说";

}  // namespace tavo::offline
