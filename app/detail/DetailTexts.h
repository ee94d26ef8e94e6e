#pragma once
// The texts of the video detail screen (its tabs, information, comments and the topic
// comment view), byte for byte as users know them.

namespace tavo::detail {

// Comments.
// The field's prompt while empty; the composer puts it back when it readies the bar.
inline constexpr const char* kCommentFieldPlaceholder = "你有什么想说的？";
// The closed bar's prompt, before the field opens.
inline constexpr const char* kCommentBarPrompt = "添加评论";
inline constexpr const char* kCommentTooShort = "内容过短，不得少于2个字符";
inline constexpr const char* kCommentPosted = "评论发布成功";
inline constexpr const char* kCommentPostFailed = "评论发布失败，再试一次吧";

// The related list's cell of a video that is gone.
inline constexpr const char* kDeletedVideoTitle = "此视频已被删除";

// The tabs of the detail screen; the comment tab shows the count up to 99.
inline constexpr const char* kDetailTabTitle = "详情";
inline constexpr const char* kCommentTabFormat = "评论(%d)";
inline constexpr const char* kCommentTabOverflow = "评论(99+)";
inline constexpr const char* kSeriesTitle = "剧集";
inline constexpr const char* kRelatedVideosTitle = "相关视频";

// A comment's author: the nickname, else "[<area>网友]"; a signed-out comment's area.
inline constexpr const char* kAreaCommenterOpen = "[";
inline constexpr const char* kAreaCommenterClose = "网友]";
inline constexpr const char* kPhoneCommenterArea = "Tavo手机";
inline constexpr const char* kReplyPrefix = "回复 ";
inline constexpr const char* kReplySuffix = "：";
// The comment count beside a topic video.
inline constexpr const char* kCommentCountOpen = "（";
inline constexpr const char* kCommentCountClose = "）";

// How long ago a comment was written.
inline constexpr const char* kAgeDateFormat = "- MM月dd日";
inline constexpr const char* kAgeDayBeforeYesterday = "- 前天";
inline constexpr const char* kAgeYesterday = "- 昨天";
inline constexpr const char* kAgeHoursFormat = "- %lld小时前";
inline constexpr const char* kAgeMinutesFormat = "- %lld分钟前";
inline constexpr const char* kAgeSecondsFormat = "- %lld秒前";

// The information tab's field labels, and play counts in units of 万.
inline constexpr const char* kPlayTimesLabel = "播放次数：";
inline constexpr const char* kTopicLabel = "主题：";
inline constexpr const char* kPlatformLabel = "平台：";
inline constexpr const char* kTypeLabel = "类型：";
inline constexpr const char* kStarringLabel = "主演：";
inline constexpr const char* kHostsLabel = "主持：";
inline constexpr const char* kActorsLabel = "演员：";
inline constexpr const char* kDirectorLabel = "导演：";
inline constexpr const char* kAreaLabel = "地区：";
inline constexpr const char* kLanguageLabel = "语言：";
inline constexpr const char* kEpisodesLabel = "集数：";
inline constexpr const char* kIssuesLabel = "期数：";
inline constexpr const char* kUploaderLabel = "上传自：";
inline constexpr const char* kIntroduceLabel = "简介";
inline constexpr const char* kIntroduceHeading = "简介：";
inline constexpr const char* kExpandAll = "[展开全部]";
inline constexpr const char* kWholeTenThousandsFormat = "%lld万";

}  // namespace tavo::detail
