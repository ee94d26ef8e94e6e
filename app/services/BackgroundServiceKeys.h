#pragma once
// The keys, request names and texts of the background services: server switches, the
// activation report, the update and rating prompts, the play-count beacon and the push
// registration. They are shared with the servers and the other subsystems byte for byte.

#include <array>
#include <string_view>

namespace tavo::keys {

// Request names ("protocol" of the user-info).
inline constexpr std::string_view kGetSwitchs = "get_switchs";
inline constexpr std::string_view kActiveClient = "active_client";
inline constexpr std::string_view kGetVersion = "get_version";

// The answer's payload.
inline constexpr std::string_view kAnswerData = "data";

// Server switches: answer fields and the settings keys they are stored under.
inline constexpr std::string_view kShareDefaultImg = "share_default_img";
inline constexpr std::string_view kShareDefaultImageSetting = "get_Switchs_share_default_image";
inline constexpr std::string_view kSwitchReccommend = "switch_reccommend";
inline constexpr std::string_view kSwitchM3u8 = "switch_m3u8";
inline constexpr std::string_view kSwitchM3u8Duration = "switch_m3u8_duration";
inline constexpr std::string_view kVideoQuality = "video_quality";
inline constexpr std::string_view kSwitchOn = "YES";
inline constexpr std::string_view kSwitchOff = "NO";
inline constexpr std::string_view kDefaultM3u8Duration = "900000";
// The forced stream qualities, in the order they are matched.
inline constexpr std::array<std::string_view, 4> kForcedQualities{"wvga", "vga", "qvga", "qqvga"};

// Activation.
inline constexpr std::string_view kHasActive = "has_active";
inline constexpr std::string_view kHasActiveYes = "yes";

// Update prompt.
inline constexpr std::string_view kVersionCode = "version_code";
inline constexpr std::string_view kDescriptions = "descriptions";
inline constexpr std::string_view kLastUpdateRejectTime = "last_update_reject_time";
inline constexpr std::string_view kUpdateTitle = "升级提示!";
inline constexpr std::string_view kUpdateMessage = "检测到你当前使用的版本不是最新版本，是否决定更新？";
inline constexpr std::string_view kUpdateConfirm = "确定";
inline constexpr std::string_view kUpdateDecline = "取消";

// Rating prompt.
inline constexpr std::string_view kCommentTime = "comment_time";
inline constexpr std::string_view kCommentTimes = "comment_times";
inline constexpr std::string_view kLastCommentRejectTime = "last_comment_reject_time";
inline constexpr std::string_view kCommentMessage = "冰天雪地360度跪求好评，亲，赏一个吧!";
inline constexpr std::string_view kCommentConfirm = "赏个好评";
inline constexpr std::string_view kCommentDecline = "无情的走开";

// Both prompts wait this long after the user's last answer.
inline constexpr double kPromptInterval = 604800;  // 7 days
// Leaving for the store waits for the dialog to close.
inline constexpr double kLeaveDelay = 0.5;

// Play-count beacon.
inline constexpr std::string_view kVVDatabase = "vv.db";
inline constexpr std::string_view kVVTable = "offlinevv";
inline constexpr std::string_view kFlvid = "flvid";
inline constexpr std::string_view kCid = "cid";
inline constexpr std::string_view kTextid = "textid";
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kToken = "token";
inline constexpr std::string_view kRowId = "rowid";
inline constexpr std::string_view kStatId = "iphone_app";

// Push registration.
inline constexpr std::string_view kDeviceToken = "deviceToken";
inline constexpr std::string_view kAddTarget = "add_target";

}  // namespace tavo::keys
