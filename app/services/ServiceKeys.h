#pragma once
// The keys, names and messages of the client services: settings-store keys, request
// user-info keys, answer keys, notification names, the background services' request names
// and settings, and the texts users see. They are the
// system's own texts, shared with the servers and the other subsystems byte for byte.

#include <array>
#include <string_view>

namespace tavo::keys {

// Signed-in user in the settings store.
inline constexpr std::string_view kUserHex = "user_hex";
inline constexpr std::string_view kUserId = "userid";
inline constexpr std::string_view kNickname = "nickname";
inline constexpr std::string_view kFaceUrl = "ufaceurl";
inline constexpr std::string_view kUserName = "username";
inline constexpr std::string_view kLoginTime = "login_time";
inline constexpr std::string_view kOuterLogin = "outerLogin";
// Keys of earlier versions that signing out still clears.
inline constexpr std::array<std::string_view, 11> kEarlierUserKeys{
    "photo",        "dou",           "login_type",         "sina", "qzone", "qqweibo", "moxtel",
    "access_Token", "refresh_token", "oauth_consumer_key", "token"};

// Request parameters shared by every signed request.
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kProductType = "product_type";
inline constexpr std::string_view kSignature = "signature";
inline constexpr std::string_view kProductTavo = "Davuroviz_ovivuv";
inline constexpr std::string_view kProductVideoDetail = "Vivozirar_edoror";

// Request user-info.
inline constexpr std::string_view kProtocol = "protocol";
inline constexpr std::string_view kFinalUrl = "finalUrl";
inline constexpr std::string_view kCacheProtocol = "cacheProtocol";
inline constexpr std::string_view kProtocolParams = "Protocol_Params";
inline constexpr std::string_view kReadOption = "FromCacheAndRequestOption";
inline constexpr std::string_view kStoreOption = "CacheRequestResponseOption";
inline constexpr std::string_view kExpiryInterval = "CacheResponseExpirateInterval";
inline constexpr std::string_view kStoreInterval = "CacheResponseInterval";
inline constexpr std::string_view kReportVV = "reportVV";

// Answers and failures.
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kNum = "num";
inline constexpr std::string_view kErrorCode = "errorcode";
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kTotalCount = "totalCount";
inline constexpr std::string_view kNetworkResultType = "NetworkResultType";

// Response cache.
inline constexpr std::string_view kProtocolCacheFolder = "ProtocolCache";
inline constexpr std::string_view kArchiveRootKey = "Procotol";
inline constexpr std::string_view kDefaultCacheKey = "Default-Key";

// Media folders.
inline constexpr std::string_view kDownloadTmpFolder = "DownloadTmp";
inline constexpr std::string_view kDownloadFinishedFolder = "DownloadFinished";
inline constexpr std::string_view kLocalVideoFolder = "localViode";

// Cellular prompts.
inline constexpr std::string_view kWwan = "wwan";
inline constexpr std::string_view kPlayState = "playState";
inline constexpr std::string_view kDownloadState = "downloadState";
inline constexpr std::string_view kPlayerDownloadState = "playerDownloadState";
inline constexpr std::string_view kUploadState = "uploadState";
inline constexpr std::string_view kDateSuffix = "_date";
inline constexpr std::string_view kNetControl = "net_control";

// Notifications.
inline constexpr std::string_view kLoginOutNotification = "LoginOut";
// The published list's word on the signed-in user's published videos, which the user
// centre's counters keep: the server's total under kPublishedCountKey after an answer, and
// one video fewer after a delete (no user-info).
inline constexpr std::string_view kPublishedCountNotification = "PublishedCountNotification";
inline constexpr std::string_view kPublishedCountKey = "count";
inline constexpr std::string_view kPublishedVideoDeletedNotification = "PublishedVideoDeletedNotification";

// Passport request tags: how an answer is handled.
inline constexpr int kRegisterTag = 1123;
inline constexpr int kCaptchaPictureTag = 1124;
inline constexpr int kNameCheckTag = 1125;
inline constexpr int kCaptchaNeededTag = 1126;

// Texts users see.
inline constexpr std::string_view kNoNetworkToast = "网络连接失败，请检查网络";
// The bundle's key of the text shown when a tap needs the network and there is none.
inline constexpr std::string_view kNoNetworkKey = "nonetwork";
inline constexpr std::string_view kNetworkFailureMessage = "网络异常";
// The source named for a video of a site the client does not know.
inline constexpr std::string_view kOtherSiteName = "其它";
inline constexpr std::string_view kCancelledRequest = "The request was cancelled";

// Background services: server switches, activation, the update and rating prompts,
// the play-count beacon and push registration.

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

// Update notes of dated episodes, shortened to fit under a tile (the video records and the
// home page): "更新至2014-06-15期" shows as "更新至14-06-15期".
inline constexpr const char* kUpdateNotePrefix = "更新至";
inline constexpr const char* kUpdateNoteCentury = "至201";
inline constexpr const char* kUpdateNoteShort = "至1";
inline constexpr int kUpdateNoteLongerThan = 11;

// Counts shown in units of 万, to a tenth.
inline constexpr const char* kTenThousandsFormat = "%.1f万";

}  // namespace tavo::keys
