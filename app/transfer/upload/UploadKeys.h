#pragma once
// Texts of the upload API, the FTP transfer and their reports, used byte for byte by the
// client and checked by the stand-in server.

namespace tavo::upload {

// The account the site gives the mobile clients: the posts' "collaborator" and the FTP user.
inline constexpr const char* kCollaborator = "moxtel_mobile";
inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kProductType = "Tavo_iph";
inline constexpr const char* kMachineAttr = R"({"cpu_cores":"2","cpu_hz":"750"})";

// Paths on the upload API host and the conversion hosts.
inline constexpr const char* kCheckPath = "/vup/api/mobile_Tavo_check_video.php";
inline constexpr const char* kSavePath = "/vup/api/mobile_Tavo_save_videoinfo.php";
inline constexpr const char* kUpdatePath = "/vup/api/mobile_Tavo_update_videoinfo.php";
inline constexpr const char* kDeletePath = "/vup/api/mobile_Tavo_delete_video.php";

// Form fields and the query key.
inline constexpr const char* kJsonField = "json";
inline constexpr const char* kClientIpField = "clientip";
inline constexpr const char* kProductTypeField = "product_type";
inline constexpr const char* kUserHexQuery = "user_hex";

// Signed fields.
inline constexpr const char* kSignature = "signature";
inline constexpr const char* kTimestamp = "timestamp";
inline constexpr const char* kCollaboratorKey = "collaborator";

// Answer fields.
inline constexpr const char* kResult = "result";
inline constexpr const char* kErrorMessage = "errormsg";
inline constexpr const char* kConvHosts = "conv_hosts";
inline constexpr const char* kTransType = "trans_type";
inline constexpr const char* kVideoType = "video_type";
inline constexpr const char* kVid = "vid";
inline constexpr int kResultAccepted = 1;
inline constexpr int kResultAlreadyChecked = -302;  // the uploader accepts it like 1

// Errors.
inline constexpr const char* kVideoUploadDomain = "NSVideoUploadDomain";
inline constexpr const char* kServerCannotRespond = "Server can not response.";
inline constexpr const char* kServerHasNoResponse = "Server have no response.";

// What the queue shows: its toasts (the one for no network is the services' own) and the
// question before an upload on the cellular network.
inline constexpr const char* kLoginFirstToast = "登录后才可以上传哦";
inline constexpr const char* kQueuedToast = "已加入上传队列.";
inline constexpr const char* kUploadedToast = "上传完成";
inline constexpr const char* kCellularTitle = "您确定要在2G/3G网络下上传吗？";
inline constexpr const char* kCellularGoOn = "继续上传";
inline constexpr const char* kCellularLater = "稍后再说";

// The toasts the uploader shows before a failure; the last one for a failure 2 where the
// FTP server refused (a full disk, no permission), not the network.
inline constexpr const char* kFileMissingToast = "视频源错误，请删除后尝试重新发布";
inline constexpr const char* kNetworkToast = "网络链接超时，请查看网络状况";
inline constexpr const char* kBindTopicToast = "绑定话题失败.";
inline constexpr const char* kServerRefusedToast = "服务器暂时无法接收视频，请稍后重试";

// The transfer's report.
inline constexpr const char* kTransferProgressNotification = "Engine_Upload_Transfer_FTP_Progress_Notification";
inline constexpr const char* kReportType = "type";
inline constexpr const char* kReportUploadedSize = "video_uploaded_size";
inline constexpr const char* kReportVmd5 = "vmd5";
// Added to the final reports so that the uploader decides completeness on what the server
// holds: libcurl's result number of the step that ended the transfer (0: success) and the
// size the server held when last asked (-1: unknown).
inline constexpr const char* kReportCurlCode = "curl_code";
inline constexpr const char* kReportServerSize = "server_size";
// The server's last FTP reply on the transfer's connection (0: none came): a refusal
// (4xx, 5xx) is told apart from a network that failed.
inline constexpr const char* kReportFtpCode = "ftp_code";

}  // namespace tavo::upload
