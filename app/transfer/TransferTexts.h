#pragma once
// The texts the download queue shows, byte for byte as users know them.

namespace tavo::transfer {

// Toasts on adding a video and while it downloads.
inline constexpr const char* kAddFailedToast = "添加失败";
inline constexpr const char* kAlreadyDownloadedToast = "该视频已下载完成";
inline constexpr const char* kAlreadyQueuedToast = "下载队列中已存在";
inline constexpr const char* kAddedToast = "已成功添加到缓存队列";
inline constexpr const char* kNoSpaceToast = "您的剩余空间不足";
inline constexpr const char* kDownloadFailedToast = "视频缓存失败，请稍后再试";
// The local notification once the queue is empty.
inline constexpr const char* kAllFinishedAlert = "Tavo视频：已完成全部离线下载任务";

}  // namespace tavo::transfer
