#pragma once
// The texts of the camera screen and its parts, byte for byte as users know them. The shared
// dialog buttons and titles come from the shell's keys.

namespace tavo::camera {

inline constexpr const char* kScreenTitle = "拍摄";

// Toasts of a clip that cannot start, stops or cannot be kept.
inline constexpr const char* kNoSpace = "存储空间不足，去清理下吧";
inline constexpr const char* kDiskFilled = "存储空间不足，已停止拍摄";
inline constexpr const char* kRecordingFailed = "拍摄失败，请重新拍摄";
inline constexpr const char* kSaveFailed = "视频保存失败，请重新拍摄";

// The import from the photo library.
inline constexpr const char* kImportFailed = "视频导入失败";
inline constexpr const char* kCannotUpload = "该视频无法上传";
inline constexpr const char* kLibraryRefused =
    "您已拒绝该应用程序访问相册。请在“设置>隐私>照片”为Tavo视频打开允许服务.";

// The questions about a clip under way.
inline constexpr const char* kInterrupted = "您已中断当前拍摄";
inline constexpr const char* kReshoot = "重拍";
inline constexpr const char* kEditAndUpload = "编辑并上传";
inline constexpr const char* kReshootQuestion = "确定要重新拍摄？";

// The sticker edit bar's title.
inline constexpr const char* kStickerEditTitle = "贴纸编辑模式";

// The start hint; held sideways the mode swipe runs up and down the screen.
inline constexpr const char* kStartHintUpright = "长按拍摄键,开始拍摄\n左右滑动,切换拍摄模式";
inline constexpr const char* kStartHintSideways = "长按拍摄键,开始拍摄\n上下滑动,切换拍摄模式";

}  // namespace tavo::camera
