#pragma once
// The texts of the search screen, its guide, its series cards and the interest-tag page,
// byte for byte as users know them.

namespace tavo::search {

// The title bar and the input.
inline constexpr const char* kSearchPlaceholder = "搜索视频、剧集、兴趣点";
inline constexpr const char* kEmptyInput = "请输入要搜索的内容";
inline constexpr const char* kCleanHistoryTitle = "清空搜索记录";
inline constexpr const char* kNoHistoryText = "暂无搜索历史";

// The guide.
inline constexpr const char* kHistoryTitle = "搜索历史";
inline constexpr const char* kHotSearchTitle = "热门搜索";
inline constexpr const char* kCleanTitle = "清空";
inline constexpr const char* kSubscribeTagsTitle = "订阅兴趣点";
inline constexpr const char* kLoadingText = "加载中...";
inline constexpr const char* kLoadFailedRetry = "加载失败，点击重试";
inline constexpr const char* kAllTagsSubscribed = "您已经订阅全部兴趣点，现在就去看看吧";

// The results: the count header, the sort bar and the series cards.
inline constexpr const char* kResultCountPrefix = "共找到 ";
inline constexpr const char* kResultCountSuffix = " 条结果";
inline constexpr const char* kSortAllTitle = "全部";
inline constexpr const char* kSortHotTitle = "最热";
inline constexpr const char* kSortFreshTitle = "最新";
inline constexpr const char* kSortDurationTitle = "时长";
inline constexpr const char* kMoreCardsTitle = "展开更多";
inline constexpr const char* kSourcePrefix = "来源：";
inline constexpr const char* kHostPrefix = "主持：";
inline constexpr const char* kStarringPrefix = "主演：";
inline constexpr const char* kDirectorPrefix = "导演：";
inline constexpr const char* kPlaysPrefix = "播放：";
inline constexpr const char* kAreaPrefix = "地区：";

// Failures of a search.
inline constexpr const char* kLoadFailed = "获取内容失败";
inline constexpr const char* kPoorNetwork = "网络不佳请稍后再试";

// The interest-tag page.
inline constexpr const char* kSubscriptionTitle = "兴趣点";

}  // namespace tavo::search
