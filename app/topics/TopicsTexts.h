#pragma once
// The texts of the topic tab, the topic page and its points, byte for byte as users know them.

namespace tavo::topics {

inline constexpr const char* kTabTitle = "话题";
inline constexpr const char* kDetailTitle = "话题详情";

// A topic row: its count and the join button of the rows after the first.
inline constexpr const char* kWorksSuffix = "个作品";
inline constexpr const char* kParticipantsSuffix = "人参与";
inline constexpr const char* kJoinTitle = "立即参与";
inline constexpr const char* kPostPointTitle = "发表观点";

// The topic page's header.
inline constexpr const char* kShowAll = "查看全部";
inline constexpr const char* kFold = "收起";
inline constexpr const char* kPrize = "奖品";
inline constexpr const char* kCollectTitle = "目前有以下用户参加";
inline constexpr const char* kDiscussTitle = "目前有%@个观点";
// The discussion's title as shown: the prefix, the number of points, the suffix.
inline constexpr const char* kDiscussTitlePrefix = "目前有";
inline constexpr const char* kDiscussTitleSuffix = "个观点";
inline constexpr const char* kMorePoints = "更多观点 >";

// The participants or points area of the topic page, and its pages.
inline constexpr const char* kHeaderLoadingText = "数据加载中...";
inline constexpr const char* kNoParticipantsText = "当前暂无用户参与，赶快拍一段吧~";
inline constexpr const char* kActorsFailedText = "用户加载失败，下拉刷新重试";
inline constexpr const char* kPointsFailedText = "观点加载失败，下拉刷新重试";

// A video of the topic: plays and the player's failures.
inline constexpr const char* kPlaysSuffix = "次播放";
inline constexpr const char* kNoPlayableFile = "此视频无法播放";
inline constexpr const char* kLoadFailed = "视频加载失败，轻触屏幕刷新试试";

// The user's own videos on the topic page: the state of each.
inline constexpr const char* kFirstStatus = "上传完成";
inline constexpr const char* kUploadingStatus = "正上传中，请耐心等候";
inline constexpr const char* kTranscodingStatus = "转码中，请耐心等候";
inline constexpr const char* kUploadErrorStatus = "上传错误";
inline constexpr const char* kUploadPausedStatus = "暂停上传，请耐心等候";
inline constexpr const char* kUploadWaitingStatus = "等待上传，请耐心等候";
inline constexpr const char* kReviewingStatus = "审核中，请耐心等候";
inline constexpr const char* kTranscodingFailedStatus = "转码失败，点击进行管理";
inline constexpr const char* kBlockedStatus = "视频被屏蔽";
inline constexpr const char* kDeletedStatus = "视频已删除";
inline constexpr const char* kReviewFailedStatus = "审核失败，点击进行管理";
inline constexpr const char* kReviewPassedStatus = "审核成功";

// Taking part in a discussion.
inline constexpr const char* kPointTitle = "参与讨论";
// The count beside the title: the prefix, the number of participants, the suffix.
inline constexpr const char* kJoinedCountPrefix = "(";
inline constexpr const char* kJoinedCountSuffix = "人已参与)";
inline constexpr const char* kPointHint = "选取赞同的观点，或输入您的观点";
inline constexpr const char* kPointPlaceholder = "我也要发表观点(不超过10个字)";
inline constexpr const char* kPointTooLong = "不能超过10个字哦！";
inline constexpr const char* kNoPoints = "暂无任何观点";
inline constexpr const char* kPointsLoadFailed = "获取观点失败";
inline constexpr const char* kPointPosted = "观点发布成功";
inline constexpr const char* kPointAlreadyPosted = "你已发表过观点";
inline constexpr const char* kPointPostFailed = "观点发布失败";

}  // namespace tavo::topics
