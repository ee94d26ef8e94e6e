#pragma once
// The keys, names and messages of the client services: settings-store keys, request
// user-info keys, answer keys, notification names and the texts users see. They are the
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
    "photo", "dou", "login_type", "sina", "qzone", "qqweibo", "moxtel",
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

// Passport request tags: how an answer is handled.
inline constexpr int kRegisterTag = 1123;
inline constexpr int kCaptchaPictureTag = 1124;
inline constexpr int kNameCheckTag = 1125;
inline constexpr int kCaptchaNeededTag = 1126;

// Texts users see.
inline constexpr std::string_view kNoNetworkToast = "网络连接失败，请检查网络";
inline constexpr std::string_view kNetworkFailureMessage = "网络异常";
inline constexpr std::string_view kCancelledRequest = "The request was cancelled";

}  // namespace tavo::keys
