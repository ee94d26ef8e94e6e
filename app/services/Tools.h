#pragma once
// Class operations every subsystem shares: how the client describes itself to the servers
// ("client_info"), the network state, the two encodings of signed requests, toasts, the
// media folders, free space, and the size, count and time texts of the screens. No state:
// every answer is computed afresh.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/services/RecordValue.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace platform {
class View;
}

namespace tavo {

class Tools {
public:
    // Encodings.
    static std::string md5(std::string_view text);  // lowercase hexadecimal
    // Strict percent-encoding: only A-Z a-z 0-9 - . _ ~ stay.
    static std::string urlEncode(std::string_view text);

    // The client description. Texts are JSON-escaped and a channel id that is not a JSON
    // number is written as a text, so no device or bundle value can break the object.
    static std::string getClientInfo();
    static std::string getAdClientInfo(std::string_view acsuid);
    static std::string getDeviceModel();
    static std::string getDeviceOS();
    static std::string getScreenSize();
    static std::string getFrom();
    static std::string getAppVersion();
    static std::string getProduct();
    static MaybeText macaddress();
    static MaybeText idfa();
    static std::string getNetType();
    static std::string getOSInfo();
    static std::string getOP();
    static std::string getAppSource();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::string getADsig();

    // Network state: 0 none, 1 cellular, 2 Wi-Fi.
    static int reachabilityStatus();
    static bool isNetworkAvailable();
    static bool isNetworkAvailableAndShowToast();
    static bool isWWANNetWork();
    static bool isWifiNetWork();
    // Status-bar offset of full screens: 20 from system 7.0 on (compared as text).
    static float deltas();
    static bool isSystemVersionAtLeast7();

    // Toasts: touches pass through unless said; nothing for a missing, empty or
    // single-blank text, nor for a missing view.
    static void showToastInWindow(std::string_view text, double duration = 2.5);
    static void showToast(std::string_view text, const std::shared_ptr<platform::View>& view, double duration = 2.5);
    // Catches touches and stays until hidden.
    static void showToastForExit(std::string_view text, const std::shared_ptr<platform::View>& view);
    // At a vertical offset, for 3 seconds; shown whatever the text.
    static void showToastYOffset(std::string_view text, const std::shared_ptr<platform::View>& view, double yOffset);
    // Catches touches for 2 seconds.
    // Kept for callers to come; nothing in the app calls it yet.
    static void showToastInWindowForVoidClick(std::string_view text);
    static void hiddenToastWithView(const std::shared_ptr<platform::View>& view);

    // Media folders, created when missing.
    static std::string downloadTmpPath();
    static std::string downloadFinishedPath();
    static std::string localVideoPath();
    // "folder/name" when the name stays inside the folder; nothing otherwise.
    static MaybeText pathInFolder(const std::string& folder, const std::string& name);
    // Copies a file into the local-video folder as "yyyyMMddHHmmss.ext" (local time); a
    // second copy in the same second gets "-1", "-2" ... Nothing when the copy failed.
    static MaybeText copyVideoToCache(const std::string& sourcePath);
    // Kept for callers to come; nothing in the app calls it yet.
    static bool addSkipBackupAttributeToItem(const std::string& path);
    static std::int64_t fileSizeAtPath(const std::string& path);
    static void deleteFileAsyncWithPath(const MaybeText& path);

    // Free space of the documents folder's file system.
    static double availableDiskSpaceSize();
    static std::string availableDiskSpace();
    static std::string usedDiskSpaceInApp();
    // The free space a download leaves: the queue starts none with less, nor goes on below it.
    static constexpr double kLeastFreeForDownload = 100.0 * 1024 * 1024;
    static bool spaceForDownload(double bytes);
    static bool checkSize(std::int64_t bytes);
    // Kept for callers to come; nothing in the app calls these yet.
    static bool isEnoughSpace();
    static std::string totalDiskSpace();
    static std::string usedDiskSpace();

    // Texts.
    static std::string usedDiskSpaceWithSize(std::int64_t bytes);
    static std::string fileSizeStringValue(double bytes);
    static std::string getPlayerTimes(const platform::Value& count);
    // "%02d:%02d" of minutes and seconds; "00:00" for a count below zero.
    static std::string formatTime(std::int64_t seconds);
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string formatTimeDuration(std::int64_t seconds) { return formatTime(seconds); }
    static std::string notRounding(double value, int decimals);

    // Other.
    static std::string appVersion();
    static bool isLogined();  // a "user_hex" value is stored, whatever it is
    // The settings key's feature is not "on" while "net_control" is, on the cellular network.
    // Kept for callers to come; nothing in the app calls it yet.
    static bool isShowWwanDialog(std::string_view settingsKey);
    static std::string getDevicetoken(std::string_view printedToken);
    static MaybeText weburlWithID(const MaybeText& videoId);
    // Kept for callers to come; nothing in the app calls it yet.
    static platform::Value praseDataWithDic(const platform::Dictionary& dictionary, std::string_view key);
    static bool isMacthString(std::string_view text);
    static bool stringContainsEmoji(std::string_view text);
    static std::string getCurrentFromName();
    static std::string changeWorld(std::string_view domain);
    static std::string platform();
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string platformString();
    static bool goToUpdateWithVersion(std::string_view version);

    // Text and screen measures.
    // The size of the text in the bold system font of 12 points, wrapped by words within
    // 148 × 30 points; zero for no text.
    static platform::Size getStringSize(const MaybeText& text);
    // Kept for callers to come; nothing in the app calls these yet.
    static platform::Font fontWithHeitiMediumSize(double size);
    static platform::Font fontWithHeitiLightSize(double size);
    static platform::Rect getScreenFrame();
};

}  // namespace tavo
