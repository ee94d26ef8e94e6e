#pragma once
// The texts of the upload lists (published and unpublished), byte for byte as users know them.

namespace tavo::uploads {

inline constexpr const char* kUploadedTitle = "我的视频";
inline constexpr const char* kEditFailed = "视频编辑失败.";

// The unpublished list and its import from the photo library (the denial's title and button
// are the shell's own).
inline constexpr const char* kUnpublishedTitle = "未发布";
inline constexpr const char* kNoSpace = "存储空间不足，去清理下吧";
inline constexpr const char* kLibraryDeniedMessage =
    "您已拒绝该应用程序访问相册。请在“设置>隐私>照片”为Tavo视频打开允许服务.";
inline constexpr const char* kCannotUpload = "该视频无法上传";

// Section headers of the recent days.
inline constexpr const char* kToday = "今天";
inline constexpr const char* kYesterday = "昨天";
inline constexpr const char* kDayBeforeYesterday = "前天";

// An unpublished row's state. The uploading and waiting states read as paused while the
// list is away, so their words are looked for in the shown text.
inline constexpr const char* kUploadingFormat = "上传中 %s%%";
inline constexpr const char* kUploadingStatePrefix = "上传中 ";
inline constexpr const char* kUploadingWord = "上传中";
inline constexpr const char* kPausedFormat = "暂停中 %s%%";
inline constexpr const char* kPausedWord = "暂停中";
inline constexpr const char* kWaitingState = "等待上传";
inline constexpr const char* kUploadedState = "上传完成";
inline constexpr const char* kUploadFailedState = "上传失败\r\n点击重传";
inline constexpr const char* kUnqueuedState = "未上传，点击此处上传";
inline constexpr const char* kSavingState = "信息保存中";

// A published row: its play count and the states that hide the play button.
inline constexpr const char* kNoPlays = "暂无播放";
inline constexpr const char* kPlaysSuffix = "次播放";
inline constexpr const char* kTranscodingState = "转码中";
inline constexpr const char* kProcessingState = "处理中";
inline constexpr const char* kTranscodingFailedState = "转码失败";
inline constexpr const char* kBlockedState = "屏蔽";
inline constexpr const char* kRemovedState = "处理失败\r\n已删除";

// Deleting and playing.
inline constexpr const char* kDeleteButton = "删除";
inline constexpr const char* kDeleteQuestion = "确定要移除该视频?";
inline constexpr const char* kDeleting = "删除中";
inline constexpr const char* kDeletedToast = "删除成功";
inline constexpr const char* kChosenVideo = "视频已加入精选，不能删除";
inline constexpr const char* kRestrictedVideo = "受限视频！不能删除";
inline constexpr const char* kDeleteFailed = "删除失败";
inline constexpr const char* kCannotPlay = "此视频无法播放!";
inline constexpr const char* kStillProcessing = "视频处理中,暂无法播放";
inline constexpr const char* kNoMoreContent = "没有更多内容";

}  // namespace tavo::uploads
