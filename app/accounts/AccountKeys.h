#pragma once
// The texts of the outside-service bridge and the Moxtel client share: what the outside
// services and the site expect byte for byte, and what users see.

#include <array>
#include <string_view>

namespace tavo::accounts {

// The share parameter dictionary.
inline constexpr std::string_view kPretitle = "pretitle";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kIntroduce = "introduce";
inline constexpr std::string_view kWebUrl = "web_url";
inline constexpr std::string_view kImageUrl = "image_url";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kTypeVideo = "video";
inline constexpr std::string_view kTypeTopic = "topic";

// The topic's title goes in place of "%s".
inline constexpr const char* kTopicShareTitle = "我正在参与#%s#话题";
inline constexpr std::string_view kChatVideoDescription = "来自Tavo视频客户端";
inline constexpr std::string_view kAppDownloadPath = "/sp/api/appclick.phtml?n=42";
inline constexpr std::string_view kAppIcon = "Icon.png";
inline constexpr std::string_view kSendFailedToast = "发送消息失败";

// Sign-in tags of the binding and what the bound user leaves in the settings store.
inline constexpr std::string_view kTagQQ = "qzone";
inline constexpr std::string_view kTagMicroblog = "sina";
inline constexpr std::string_view kBindPath = "/cooperate/api/outerLoginBind.php";
inline constexpr std::string_view kOuterLoginYes = "YES";

// What a QQ sign-in asks for, in this order.
inline constexpr std::array<std::string_view, 16> kQQPermissions{"get_user_info",     "get_simple_userinfo",
                                                                 "add_album",         "add_idol",
                                                                 "add_one_blog",      "add_pic_t",
                                                                 "add_share",         "add_topic",
                                                                 "check_page_fans",   "get_info",
                                                                 "get_other_info",    "get_repost_list",
                                                                 "upload_pic",        "get_vip_info",
                                                                 "get_vip_rich_info", "match_nick_tips_weibo"};
inline constexpr std::string_view kMicroblogScope = "all";
inline constexpr std::array<std::string_view, 6> kMoxtelScope{"read_user_blog", "read_user_photo", "read_user_status",
                                                              "publish_blog",   "publish_share",   "publish_feed"};

// The microblog's open API, under "/2/".
inline constexpr std::string_view kMicroblogApiPrefix = "/2/";
inline constexpr std::string_view kMicroblogProfilePath = "/2/users/show.json";
inline constexpr std::string_view kMicroblogPostPath = "statuses/upload_url_text.json";
inline constexpr std::string_view kMicroblogFollowPath = "friendships/create.json";
inline constexpr std::string_view kOfficialMicroblogName = "Tavo网";

// Microblog error codes the share reads.
inline constexpr int kMicroblogPostingTooOften = 20016;
// Moxtel failures that mean "too often".
inline constexpr std::array<std::string_view, 2> kMoxtelTooOftenSuffixes{"FAST_OPERATION", "APP_OVER_INVOCATION_LIMIT"};

// What a sign-in or a share waits for at most (seconds).
inline constexpr double kRequestTimeOut = 20;

// The about screen.
inline constexpr const char* kAboutNoNetworkText = "没有检测到您的网络，请联网后重试";
inline constexpr const char* kAboutFollowedText = "关注成功！";
inline constexpr const char* kAboutAlreadyFollowedText = "您已关注！";
inline constexpr const char* kAboutFollowFailedText = "关注失败，请稍后再试";

// The recommended apps screen.
inline constexpr const char* kPromotionTitle = "精品推荐";
inline constexpr const char* kPromotionLoadingText = "正在加载数据，请稍等...";
inline constexpr const char* kPromotionFailedText = "抱歉，网络连接不畅，请稍后再试！";

// The settings screen.
inline constexpr const char* kSettingsSignInText = "立即登录";
inline constexpr const char* kSettingsMeasuringText = "计算中";
inline constexpr const char* kSettingsCheckingText = "检测中...";
inline constexpr const char* kSettingsUpToDateToast = "已是最新版本";
inline constexpr const char* kSettingsQualityToast = "缓存设置已生效";
inline constexpr const char* kSettingsClearQuestion = "确定清除应用缓存吗？     （不会删除已下载的视频）";
inline constexpr const char* kSettingsClearingText = "清理中，请耐心等候";
inline constexpr const char* kSettingsClearedToast = "清理完成";

// The feedback screen.
inline constexpr const char* kFeedbackTitle = "意见反馈";
inline constexpr const char* kFeedbackPlaceholder = "描述下具体情况更有助于我们解决问题喔";
inline constexpr const char* kFeedbackEmptySuggestionText = "请详细描述您的建议哦！";
inline constexpr const char* kFeedbackSentText = "已提交，感谢您的宝贵意见.";
inline constexpr const char* kFeedbackFailedText = "提交失败";

// What a share answers the user.
inline constexpr std::string_view kSharedToast = "分享成功";
inline constexpr std::string_view kShareCancelledToast = "取消分享";
inline constexpr std::string_view kShareFailedToast = "分享失败";
inline constexpr std::string_view kNoChatAppToast = "您的设备尚未安装微信";
inline constexpr std::string_view kShareTooOftenToast = "分享过于频繁";
inline constexpr std::string_view kShareEmptyTextToast = "请输入要分享的内容";
inline constexpr std::string_view kMoxtelBackToast = "操作完成";
inline constexpr std::string_view kNoMoxtelMessage = "您尚未安装Moxtel客户端,是否去AppStore下载";
inline constexpr std::string_view kQQSeparator = " \n 马上体验 ";
inline constexpr std::string_view kDownloadLabel = "下载App：";

// The share panel's headings, by kind, and its length counter's suffix.
inline constexpr std::array<const char*, 3> kShareHeadings{"分享至新浪微博", "分享至QQ空间", "分享至Moxtel网"};
inline constexpr const char* kShareLengthSuffix = "/140字";

// The settings screen's labels around a value.
inline constexpr const char* kSettingsNicknamePrefix = "昵称：";
inline constexpr const char* kSettingsLatestVersionPrefix = "已是最新版本v";
inline constexpr const char* kSettingsVersionPrefix = "当前版本：v";
inline constexpr const char* kSettingsCachePrefix = "共有 ";
inline constexpr const char* kSettingsCacheSuffix = " 缓存";

// The buttons of the offer to install the Moxtel client.
inline constexpr const char* kNoMoxtelYes = "是";
inline constexpr const char* kNoMoxtelNo = "否";

}  // namespace tavo::accounts
