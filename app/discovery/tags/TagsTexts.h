#pragma once
// The texts of the tag managers and tag pages, byte for byte as users know them.

namespace tavo::tags {

// The two panels and their tabs.
inline constexpr const char* kMyTagsTitle = "我的兴趣点";
inline constexpr const char* kRecommendedTagsTitle = "推荐兴趣点";
inline constexpr const char* kChangeTitle = "换一批";

// An empty search among the tags.
inline constexpr const char* kNoResultTitle = "抱歉，没有找到相关的视频";
inline constexpr const char* kHotWordsTitle = "大家都在搜：";

// Subscribing and removing.
inline constexpr const char* kSubscribedToast = "订阅成功";
inline constexpr const char* kSubscribeFailedToast = "订阅失败";
inline constexpr const char* kUnsubscribeFailedToast = "取消订阅失败";
inline constexpr const char* kDeleteQuestion = "移除该订阅标签?";

}  // namespace tavo::tags
