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

}  // namespace tavo::accounts
