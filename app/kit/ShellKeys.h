#pragma once
// Keys, notification names, analytics events and texts of the application shell, byte for byte as
// the other subsystems and the stored settings of earlier installs know them.

namespace tavo::shell {

// Settings-store keys.
inline constexpr const char* kLaunchUrlKey = "comSafariSource";
inline constexpr const char* kRemoteNotificationKey = "remoteNotification";
inline constexpr const char* kLocalNotificationKey = "localnotification";
inline constexpr const char* kGuideVersionKey = "guide_version";
inline constexpr const char* kStartPicCurrentKey = "startPicCurrentKey";
inline constexpr const char* kStartPicNewKey = "startPicNewKey";
inline constexpr const char* kTopicRedPointGuideKey = "TopicRedPointGuideKey";

// Broadcast notifications.
inline constexpr const char* kAudioRouteChangeNotification = "audioRouteChange";
inline constexpr const char* kMoxtSSOShareBackNotification = "kMoxtSSOShareBackNotification";

// The download database.
inline constexpr const char* kDownloadModelName = "Vimbrel";

// Analytics events.
inline constexpr const char* kPushEvent = "push";
inline constexpr const char* kPushDialogClickEvent = "pushDialogClick";
inline constexpr const char* kShootButtonEvent = "shootButtonPressed";
inline constexpr const char* kFocusToTopicDetailEvent = "focusToTopicDetailView";
inline constexpr const char* kAlbumClickEvent = "albumClick";

// The play dispatch: a topic or album item whose content cannot be read.
inline constexpr const char* kItemErrorToast = "出错了，请稍后再试";

// The push dialog's first button, by what the message opens; the second button of it and
// of other confirming dialogs.
inline constexpr const char* kPushPlayTitle = "播放";
inline constexpr const char* kPushBrowseTitle = "浏览";
inline constexpr const char* kPushTopicTitle = "进入话题";
inline constexpr const char* kPushAlbumTitle = "进入专辑";
inline constexpr const char* kCancelTitle = "取消";

// The in-app browser's fixed titles.
inline constexpr const char* kUsageAgreementTitle = "Tavo网使用协议";
inline constexpr const char* kDisclaimerTitle = "免责声明";
inline constexpr const char* kLotteryTitle = "抽奖";

// Texts the common list views show, byte for byte as users know them.

inline constexpr const char* kPageLoadFailed = "页面加载失败";
inline constexpr const char* kTapToRetry = "轻触屏幕刷新再试";
inline constexpr const char* kTapToRetryStatus = "轻触屏幕刷新试试";
inline constexpr const char* kLoadingContent = "内容加载中...";
// A list page or a play-list page failed.
inline constexpr const char* kLoadFailedRetry = "加载失败，请重试";
inline constexpr const char* kNoContent = "暂无内容";
inline constexpr const char* kNoPublishedVideo = "暂无已发布视频";
inline constexpr const char* kNoUnpublishedVideo = "暂无未发布视频";
inline constexpr const char* kNoRecommendedTag = "暂无标签推荐";
inline constexpr const char* kNoSubscribedTag = "暂无订阅标签";
inline constexpr const char* kNoFavoriteVideo = "暂无收藏视频";
inline constexpr const char* kNoComment = "咦，这里还没有人评论喔，赶紧抢个沙发吧";
inline constexpr const char* kGuideNoTask = "暂无任务,您可以选择本地视频进行上传";
inline constexpr const char* kGuideShootOne = "或者自己拍一段哦~";
// The pull-up footer: its three states (also the localised texts' keys) and the time of the
// last load.
inline constexpr const char* kFooterReleaseToLoad = "松开即可加载...";
inline constexpr const char* kFooterPullToLoad = "上拉加载数据...";
inline constexpr const char* kFooterLoading = "正在加载数据...";
inline constexpr const char* kFooterLastLoadedPrefix = "最后加载: ";
inline constexpr const char* kKeyboardPrevious = "上一项";
inline constexpr const char* kKeyboardNext = "下一项";
inline constexpr const char* kKeyboardHide = "隐藏键盘";

// Dialog titles and buttons several screens share.
inline constexpr const char* kConfirmTitle = "确定";
inline constexpr const char* kNoticeTitle = "温馨提示";
inline constexpr const char* kGotItTitle = "知道了";
// The dialogs of a refused camera or microphone, before the camera screen opens.
inline constexpr const char* kCameraRefused = "您已拒绝该应用程序访问相机。请在“设置>隐私>相机”为Tavo视频打开允许服务.";
inline constexpr const char* kMicrophoneRefused =
    "您已拒绝该应用程序访问麦克风。请在“设置>隐私>麦克风”为Tavo视频打开允许服务.";

inline constexpr const char* kNoMoreData = "没有更多数据";

}  // namespace tavo::shell
