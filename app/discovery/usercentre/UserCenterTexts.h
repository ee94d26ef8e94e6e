/*
 * Holds the strings as inline constants, so that the sources including this header share one
 * definition of each. The request names travel in the user-info of a request and are compared with
 * the name that comes back with its answer, which is how an answer finds its handler. Such
 * comparisons need a std::string on one side, because two of these pointers would compare by
 * address.
 */
#pragma once
// The user centre's own texts, request names, analytics events and pictures, kept in one
// place because the site, the analytics service and the resources expect them byte for byte.

namespace tavo::usercenter {

// Messages and captions.
inline constexpr const char* kLoadingText = "内容加载中...";
// A key for the bundle's localised strings and not a text to show; toastNoNetwork() looks it up.
inline constexpr const char* kNoNetworkKey = "nonetwork";  // localised no-network message
// Shown when the region request fails, when the device is offline and when an answer has no usable
// "data".
inline constexpr const char* kLocateFailedText = "获取失败";
inline constexpr const char* kUnknownRegionText = "未知地区";
// A value the site sends in place of a region. It is only compared with, and kUnknownRegionText is
// shown instead.
inline constexpr const char* kUnknownRegionAnswer = "unknowlocal";
inline constexpr const char* kSignedOutName = "用户昵称";
inline constexpr const char* kDeletedVideoText = "此视频已被删除";
inline constexpr const char* kSubscribedToast = "订阅成功";
inline constexpr const char* kTabTitle = "我的";
inline constexpr const char* kSubscriptionCaption = "我的订阅";
inline constexpr const char* kMyVideoCaption = "我的视频";
inline constexpr const char* kUnpublishedCaption = "未发布";
inline constexpr const char* kFavCaption = "我的收藏";
inline constexpr const char* kNetworkErrorText = "网络不给力，轻触屏幕重试";
inline constexpr const char* kNoSubscriptionCaption = "还没有订阅兴趣点，订阅后这里会出现相关视频";
inline constexpr const char* kRecommendCaption = "为你推荐";

// Request names ("protocol" of the user-info).
inline constexpr const char* kSubscribeTagsProtocol = "get_subscribe_tags";
inline constexpr const char* kCollectVideosProtocol = "get_collect_videos";
inline constexpr const char* kUserVideosProtocol = "get_user_videos";
// Labels the same kind of tag request as kSubscribeTagsProtocol but must stay different from it:
// the controller's handler knows this name, the counters view's handler knows the other.
inline constexpr const char* kMyTagsProtocol = "getSubscribeTags";
inline constexpr const char* kFeedProtocol = "get_subscribe_feed";
// The controller tests for this name first on a failure, because a failed region ask must not
// replace the screen's content.
inline constexpr const char* kLocationProtocol = "get_location";
inline constexpr const char* kRecommendTagsProtocol = "get_recommend_tags";
inline constexpr const char* kSubscribeTagProtocol = "subscribe_tag";

// Analytics events.
inline constexpr const char* kSubscribeEvent = "subscribeButtonPressed";
// The counter events are picked by tag in UserCenterPages::itemEvent().
inline constexpr const char* kMyVideoEvent = "myVideoButtonPressed";
inline constexpr const char* kNoPublishEvent = "noPublishButtonPressed";
inline constexpr const char* kMyFavEvent = "myFavButtonPressed";
inline constexpr const char* kRelocateEvent = "userCenterFreshLocationButtonClick";
inline constexpr const char* kNearbyEvent = "gotoSideOfChannel";
inline constexpr const char* kFeaturedAppsEvent = "recommendAppButtonPressed";
// Sent as the label of kFeaturedAppsEvent, so it is analytics data and not a caption.
inline constexpr const char* kFeaturedAppsLabel = "个人中心";
inline constexpr const char* kTagAddEvent = "tagAddButtonPressed";

// Pictures.
inline constexpr const char* kHeadPlaceholder = "headpic_default.png";
inline constexpr const char* kLocateImage = "closestory_btn_position";
inline constexpr const char* kLocatePressedImage = "closestory_btn_position_press";
inline constexpr const char* kListPlaceholder = "pic_list_horizontal.png";
inline constexpr const char* kDeletedVideoImage = "smallpic_del@2x";
inline constexpr const char* kLocationAnimationKey = "locationFrameAnimation";

}  // namespace tavo::usercenter
