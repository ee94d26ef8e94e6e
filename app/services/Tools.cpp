/*
 * Gathers device, network, storage and text helpers as static operations that call one another.
 * The client description is built from the single getters by clientInfoMembers, and two public
 * methods close the object. Network questions go through reachabilityStatus, and toasts pass to
 * ToastPresenter, in most cases after a text check. Folder getters create their folder before
 * returning its path, so callers can use it at once. Byte counts become texts in sizeText, and the
 * fixed name tables are searched by nameOf.
 */
#include "app/services/Tools.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/services/RandomNumbers.h"
#include "app/services/RequestSigner.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Screen.h"

namespace tavo {
namespace fs = std::filesystem;
using platform::Value;

namespace {

constexpr std::string_view kMissingObject = "(null)";  // the formatter's text for no value

std::string jsonText(std::string_view text) { return platform::json::write(Value(text)); }

// A channel id is sent bare when it is a JSON number, as the servers read it; any other
// text is quoted rather than breaking the object.
std::string jsonChannel(const std::string& channel) {
    // Eighteen digits at most keep the number within a signed 64-bit integer. JSON allows no
    // leading zero, so "0" and "2000505" go bare while "007" is quoted.
    const bool number = !channel.empty() && channel.size() < 19 &&
                        channel.find_first_not_of("0123456789") == std::string::npos &&
                        (channel == "0" || channel[0] != '0');
    return number ? channel : jsonText(channel);
}

// Returns the object without its closing brace, so that getAdClientInfo can append a member; each
// caller must add the "}". A missing MAC address or identifier is sent as the text "(null)", which
// keeps the member present.
std::string clientInfoMembers() {
    const std::string mac = Tools::macaddress().value_or(std::string(kMissingObject));
    const std::string uniqid = Tools::idfa().value_or(std::string(kMissingObject));
    return "{\"model\":" + jsonText(Tools::getDeviceModel()) + ",\"os\":" + jsonText(Tools::getDeviceOS()) +
           ",\"screen\":" + jsonText(Tools::getScreenSize()) + ",\"from\":" + jsonChannel(Tools::getFrom()) +
           ",\"version\":" + jsonText(Tools::getAppVersion()) + ",\"uniqid\":" + jsonText(uniqid) +
           ",\"product\":" + jsonText(Tools::getProduct()) + ",\"mac\":" + jsonText(mac) +
           ",\"net_type\":" + jsonText(Tools::getNetType()) + ",\"os_info\":" + jsonText(Tools::getOSInfo()) +
           ",\"op\":" + jsonText(Tools::getOP());
}

fs::path ensuredFolder(const fs::path& folder) {
    (void)platform::FileSystem::createDirectory(folder);  // a folder that cannot be made fails at its first use
    return folder;
}

// Bytes, held as doubles so that they can go straight into sizeText and the comparisons with
// limits.
struct SpaceFigures {
    double free = 0;
    double total = 0;
};

SpaceFigures documentsSpace() {
    const auto space = platform::Device::current()->diskSpace(platform::paths::documents());
    // When the space cannot be read both figures are zero, so spaceForDownload and isEnoughSpace
    // then answer false.
    if (!space) return {};
    return {static_cast<double>(space->freeBytes), static_cast<double>(space->totalBytes)};
}

using Units = std::array<const char*, 3>;
constexpr Units kShortUnits{" K", " M", " G"};
constexpr Units kLongUnits{" KB", " MB", " GB"};

// Divides by 1024 while the value exceeds 1024, up to three times.
std::string sizeText(double value, const Units& units, const char* smallUnit = "") {
    const char* unit = smallUnit;
    for (const char* next : units) {
        // 1,572,864 bytes become 1536 after the first step and 1.5 after the second, which gives
        // "1.5 M" with the short units. Exactly 1024 is not divided and keeps smallUnit. After the
        // third unit the loop ends, so larger values just grow in G.
        if (value <= 1024) break;
        value /= 1024;
        unit = next;
    }
    return platform::format("%.1f%s", value, unit);
}

using Names = std::pair<std::string_view, std::string_view>;

// Searches in table order for an exact match of the whole key; the table's length is deduced, so
// entries can be added freely.
template <std::size_t N>
std::string nameOf(const Names (&table)[N], std::string_view key, std::string_view fallback) {
    for (auto [id, name] : table)
        if (id == key) return std::string(name);
    return std::string(fallback);
}

// Besides the accent blocks this takes in variation selectors (0xFE00 to 0xFE0F), the zero-width
// joiner 0x200D and the enclosing keycap 0x20E3, so they stay attached to the unit before them.
bool isCombiningMark(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

// Judges a single UTF-16 unit without marks. The first range is broad: arrows and mathematical
// signs such as 0x2192 count as well.
bool isEmojiUnit(char16_t c) {
    if ((c >= 0x2100 && c <= 0x27FF) || (c >= 0x2B05 && c <= 0x2B07) || (c >= 0x2934 && c <= 0x2935) ||
        (c >= 0x3297 && c <= 0x3299))
        return true;
    for (char16_t single : {0x00A9, 0x00AE, 0x303D, 0x3030, 0x2B55, 0x2B1C, 0x2B1B, 0x2B50})
        if (c == single) return true;
    return false;
}

}  // namespace

// MARK: - Encodings and the client description

std::string Tools::md5(std::string_view text) { return platform::md5Hex(text); }

std::string Tools::urlEncode(std::string_view text) { return platform::percentEncode(text); }

std::string Tools::getClientInfo() { return clientInfoMembers() + "}"; }

std::string Tools::getAdClientInfo(std::string_view acsuid) {
    return clientInfoMembers() + ",\"acsuid\":" + jsonText(acsuid) + "}";
}

std::string Tools::getDeviceModel() { return platform::Device::current()->model(); }
std::string Tools::getDeviceOS() { return "ios"; }

// Pixels, height first: 320 by 480 points at scale 2 give "960x640". The casts drop any fraction.
std::string Tools::getScreenSize() {
    const auto device = platform::Device::current();
    const platform::ScreenSize size = device->screenSize();
    return platform::format("%dx%d", static_cast<int>(size.height * device->screenScale()),
                            static_cast<int>(size.width * device->screenScale()));
}

std::string Tools::getFrom() {
    const std::string channel = platform::Bundle::main()->infoValue("ChannelId").stringValue();
    // The fallback "0" is a valid JSON number, so jsonChannel sends it bare.
    return channel.empty() ? "0" : channel;
}

std::string Tools::getAppVersion() { return platform::Bundle::main()->version(); }
std::string Tools::getProduct() { return "Tavovideo_phone"; }
MaybeText Tools::macaddress() { return platform::Device::current()->macAddress(); }

MaybeText Tools::idfa() {
    // When the version test fails, the MAC address stands in for the advertising identifier, and
    // both members of the client description then carry the same value.
    if (!isSystemVersionAtLeast7()) return macaddress();
    return platform::Device::current()->advertisingIdentifier();
}

// Every status but 2 reads as "cellular", including 0 for no network.
std::string Tools::getNetType() { return reachabilityStatus() == 2 ? "wifi" : "cellular"; }

std::string Tools::getOSInfo() {
    const auto device = platform::Device::current();
    return device->systemName() + device->systemVersion();
}

std::string Tools::getOP() {
    const auto device = platform::Device::current();
    // Country code comes first, then network code: "460" and "00" give "46000". If either is empty
    // the fixed text "op" is returned, never half a code.
    if (device->mobileCountryCode().empty() || device->mobileNetworkCode().empty()) return "op";
    return device->mobileCountryCode() + device->mobileNetworkCode();
}

std::string Tools::getAppSource() { return "distribution"; }

std::string Tools::getADsig() {
    platform::Dictionary params{
        {"timestamp", Value(static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970))},
        {"type", "get_ad_position"},
        {"ad_type", 8},
        {"app_type", "Pabri_ipad"},
    };
    // Percent-encoding comes last, so it covers the whole signed text.
    return urlEncode(RequestSigner::signedJson(params, RequestSigner::apiSalt()));
}

// MARK: - Network state

// A new monitor on every call, as the status may change at any moment.
int Tools::reachabilityStatus() {
    // The cast passes the platform's enumerator values through, and the methods below compare them
    // with the literals 0, 1 and 2.
    return static_cast<int>(platform::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus());
}
bool Tools::isNetworkAvailable() { return reachabilityStatus() != 0; }

bool Tools::isNetworkAvailableAndShowToast() {
    if (isNetworkAvailable()) return true;
    // The toast is a side effect of the failing case only, so callers can simply return on false
    // without telling the user themselves.
    showToastInWindow(keys::kNoNetworkToast);
    return false;
}

bool Tools::isWWANNetWork() { return reachabilityStatus() == 1; }
bool Tools::isWifiNetWork() { return reachabilityStatus() == 2; }
float Tools::deltas() { return isSystemVersionAtLeast7() ? 20.0f : 0.0f; }
bool Tools::isSystemVersionAtLeast7() { return !(platform::Device::current()->systemVersion() < "7.0"); }

// MARK: - Toasts

namespace {
bool isShowable(std::string_view text) { return !text.empty() && text != " "; }
}  // namespace

void Tools::showToastInWindow(std::string_view text, double duration) {
    if (!isShowable(text)) return;
    // The empty view makes ToastPresenter choose the window, or a turned screen in front of it.
    ToastPresenter::present(Toast{std::string(text), {}, duration});
}

void Tools::showToast(std::string_view text, const std::shared_ptr<platform::View>& view, double duration) {
    // The null test matters because a Toast without a view would appear over the window instead of
    // nowhere.
    if (!isShowable(text) || !view) return;
    ToastPresenter::present(Toast{std::string(text), view, duration});
}

void Tools::showToastForExit(std::string_view text, const std::shared_ptr<platform::View>& view) {
    if (!isShowable(text) || !view) return;
    // Duration 0 means no automatic end, and touches are caught meanwhile, so the caller has to
    // call hiddenToastWithView with the same view.
    ToastPresenter::present(Toast{std::string(text), view, 0, /*touchesPassThrough=*/false});
}

void Tools::showToastYOffset(std::string_view text, const std::shared_ptr<platform::View>& view, double yOffset) {
    // No checks here: with a null view the toast goes to the window, as in showToastInWindow.
    ToastPresenter::present(Toast{std::string(text), view, 3.0, true, yOffset});
}

void Tools::showToastInWindowForVoidClick(std::string_view text) {
    if (!isShowable(text)) return;
    ToastPresenter::present(Toast{std::string(text), {}, 2.0, /*touchesPassThrough=*/false});
}

void Tools::hiddenToastWithView(const std::shared_ptr<platform::View>& view) { ToastPresenter::hide(view); }

// MARK: - Folders and files

std::string Tools::downloadTmpPath() {
    return ensuredFolder(platform::paths::documents() / keys::kDownloadTmpFolder).string();
}

std::string Tools::downloadFinishedPath() {
    return ensuredFolder(platform::paths::documents() / keys::kDownloadFinishedFolder).string();
}

std::string Tools::localVideoPath() {
    return ensuredFolder(platform::paths::library() / keys::kLocalVideoFolder).string();
}

MaybeText Tools::pathInFolder(const std::string& folder, const std::string& name) {
    // The path operator "/" lets an absolute name replace the folder entirely, so the joined path
    // is tested before the plain text join below is returned.
    if (name.empty() || !platform::paths::isInside(fs::path(folder) / name, folder)) return std::nullopt;
    return folder + "/" + name;
}

MaybeText Tools::copyVideoToCache(const std::string& sourcePath) {
    const std::string stamp = platform::formatDate(platform::Date::now(), "yyyyMMddHHmmss");
    const std::string extension = fs::path(sourcePath).extension().string();  // with its "."
    const fs::path folder = localVideoPath();
    fs::path target = folder / (stamp + extension);
    // Tries "stamp-1", "stamp-2" and so on until a name is free, so earlier copies are kept.
    for (int n = 1; fs::exists(target); ++n)
        target = folder / platform::format("%s-%d%s", stamp.c_str(), n, extension.c_str());
    std::error_code ec;
    // With copy_options::none an existing target is an error, so a file that appears after the
    // loop is not overwritten; the error code overload reports this as a failed copy instead of
    // throwing.
    if (!fs::copy_file(sourcePath, target, fs::copy_options::none, ec)) {
        platform::logError("tools", "copy file error!");
        return std::nullopt;
    }
    return target.string();
}

bool Tools::addSkipBackupAttributeToItem(const std::string& path) {
    return platform::FileSystem::setExcludedFromBackup(path, true).ok();
}

std::int64_t Tools::fileSizeAtPath(const std::string& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link reports its own size. A failure gives 0,
    // which callers cannot tell from an empty file.
    return lstat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

void Tools::deleteFileAsyncWithPath(const MaybeText& path) {
    if (!path) return;
    // The path is copied into the task, which may run after the caller's text is gone. The method
    // returns before the file is removed, and a failed removal is not reported.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Background).async([file = *path] {
        std::error_code ec;
        fs::remove(file, ec);
    });
}

// MARK: - Free space

double Tools::availableDiskSpaceSize() { return documentsSpace().free; }
std::string Tools::availableDiskSpace() { return sizeText(availableDiskSpaceSize(), kShortUnits); }

std::string Tools::usedDiskSpaceInApp() {
    double total = 0;
    std::error_code ec;
    // Counts the regular files directly in the finished folder; subfolders are not entered. A
    // folder that cannot be opened yields no entries.
    for (const auto& entry : fs::directory_iterator(downloadFinishedPath(), ec))
        if (entry.is_regular_file(ec)) total += static_cast<double>(entry.file_size(ec));
    return total == 0 ? "0.0" : sizeText(total, kShortUnits);
}

bool Tools::spaceForDownload(double bytes) {
    const double free = availableDiskSpaceSize();
    // The two limits are tested separately, not added up: with 150 MB free a 120 MB file passes
    // and a 160 MB file does not, while with 90 MB free even a small one is refused.
    return !(free < kLeastFreeForDownload || free < bytes);
}

// True above 300 MB, which is 314,572,800 bytes. Floats of that size lie 32 apart, so 314,572,810
// becomes exactly 300 MB and gives false.
bool Tools::checkSize(std::int64_t bytes) {
    // Single precision on purpose: sizes just above 300 MB round down to it.
    return bytes != 0 && static_cast<float>(bytes) / 1024.0f / 1024.0f > 300.0f;
}

bool Tools::isEnoughSpace() { return availableDiskSpaceSize() > 56.0 * 1024 * 1024; }
std::string Tools::totalDiskSpace() { return sizeText(documentsSpace().total, kLongUnits); }

std::string Tools::usedDiskSpace() {
    const SpaceFigures space = documentsSpace();
    return sizeText(space.total - space.free, kShortUnits);
}

// MARK: - Texts

std::string Tools::usedDiskSpaceWithSize(std::int64_t bytes) {
    return sizeText(static_cast<double>(bytes), kShortUnits, " K");
}

std::string Tools::fileSizeStringValue(double bytes) { return sizeText(bytes, kLongUnits); }

std::string Tools::getPlayerTimes(const Value& count) {
    const std::int64_t value = count.integerValue();
    // Above 100000 the count is shown in ten-thousands with 999 added first: 123456 becomes 124455
    // / 10000 = 12.4455 before formatting.
    if (value > 100000)
        return platform::format(keys::kTenThousandsFormat,
                                static_cast<double>(static_cast<float>(value + 999) / 10000.0f));
    std::string text = std::to_string(value);
    // Counts from 0 to 100000 have six digits at most, so one comma is enough: 12345 gives
    // "12,345".
    if (text.size() > 3) text.insert(text.size() - 3, ",");
    return text;
}

std::string Tools::formatTime(std::int64_t seconds) {
    // A length or position below zero is a server's or a player's nonsense, not a time.
    if (seconds < 0) return "00:00";
    // Minutes are not carried into hours: 3661 seconds give "61:01".
    return platform::format("%02lld:%02lld", static_cast<long long>(seconds / 60),
                            static_cast<long long>(seconds % 60));
}

// Cuts digits instead of rounding: 2.679 with two decimals is scaled to 267.9, floored to 267 and
// scaled back to 2.67.
std::string Tools::notRounding(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return platform::decimalText(std::floor(value * scale) / scale);
}

// MARK: - Other

std::string Tools::appVersion() { return getAppVersion(); }

bool Tools::isLogined() { return !StorageTools::valueForKey(keys::kUserHex).isNil(); }

bool Tools::isShowWwanDialog(std::string_view settingsKey) {
    // The stored setting is tested first, so the network is queried only when "net_control" is
    // "on".
    return StorageTools::valueForKey(keys::kNetControl) == Value("on") && reachabilityStatus() == 1 &&
           StorageTools::valueForKey(settingsKey) != Value("on");
}

// Strips the brackets and blanks of a printed token: "<ab12 cd34>" becomes "ab12cd34".
std::string Tools::getDevicetoken(std::string_view printedToken) {
    std::string token;
    for (char c : printedToken)
        if (c != ' ' && c != '<' && c != '>') token += c;
    return token;
}

MaybeText Tools::weburlWithID(const MaybeText& videoId) {
    if (!videoId || videoId->empty()) return std::nullopt;
    // Base64 padding is dropped: "1234" encodes to "MTIzNA==" and goes into the link as "MTIzNA".
    const std::string encoded = platform::replacingAll(platform::base64Encode(*videoId), "=", "");
    // The number after "/u" is drawn anew on each call, so two links for the same video can differ
    // and must not be compared as keys.
    return ServiceHosts::web() + platform::format("/u%d/v_%s.html", randomBelow(100), encoded.c_str());
}

Value Tools::praseDataWithDic(const platform::Dictionary& dictionary, std::string_view key) {
    const Value& value = dictionary.get(key);
    // Turns the null marker into an empty Value, so callers need to test for absence only.
    return value.isNull() ? Value() : value;
}

bool Tools::isMacthString(std::string_view text) {
    if (text.size() < 6 || text.size() > 20) return false;
    // The length above counts bytes. The cast is needed because std::isalnum is undefined for
    // negative char values, which UTF-8 bytes can be.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool Tools::stringContainsEmoji(std::string_view text) {
    const std::u16string units = platform::toUtf16(text);
    for (std::size_t i = 0; i < units.size();) {
        // One composed character: a unit or a surrogate pair, then its combining marks.
        std::size_t end = i + 1;
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && end < units.size() && units[end] >= 0xDC00 &&
                          units[end] <= 0xDFFF;
        if (pair) ++end;
        while (end < units.size() && isCombiningMark(units[end])) ++end;
        if (pair) {
            // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which lies
            // within the range tested next.
            const char32_t code = 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            if (code >= 0x1D000 && code <= 0x1F77F) return true;
        } else if (end - i > 1) {
            // A keycap: the digit 1 directly followed by 0x20E3 counts, although neither a digit
            // nor its block is in isEmojiUnit.
            if (units[i + 1] == 0x20E3) return true;
        } else if (isEmojiUnit(units[i])) {
            return true;
        }
        // Jumps past the marks too, so none of them is judged as a character of its own.
        i = end;
    }
    return false;
}

std::string Tools::getCurrentFromName() {
    static constexpr Names kStores[] = {
        {"2000505", "APPSTORE官方"}, {"9000512", "91助手"},   {"9008201", "PP助手"},
        {"9100701", "Tavo官网"},     {"9008101", "贝壳助手"}, {"4600021", "威锋网"},
        {"4600028", "历趣"},         {"9006701", "同步推"},   {"4600034", "91助手IOS版"},
    };
    // A channel not in the table, including the "0" of a missing id, gets the official site's
    // name.
    return nameOf(kStores, getFrom(), "Tavo官网");
}

std::string Tools::changeWorld(std::string_view domain) {
    static constexpr Names kSites[] = {
        {"tudou.com", "土豆"},       {"kankan.com", "迅雷看看"}, {"letv.com", "乐视"},   {"youku.com", "优酷"},
        {"iqiyi.com", "爱奇艺"},     {"pptv.com", "PPTV"},       {"pps.tv", "PPS"},      {"qq.com", "腾讯视频"},
        {"fun.tv", "风行网"},        {"1905.com", "电影网"},     {"wasu.cn", "华数TV"},  {"sina.com.cn", "新浪"},
        {"baofeng.com", "暴风影音"}, {"tangdou.com", "糖豆"},    {"61.com", "淘米视频"}, {"cntv.cn", "CNTV"},
        {"ku6.com", "酷6"},          {"kumi.cn", "酷米"},        {"ifeng.com", "凤凰"},  {"sohu.com", "搜狐"},
    };
    return nameOf(kSites, domain, keys::kOtherSiteName);
}

// This method does not hide the namespace of the same name, because a name before "::" is looked
// up only among namespaces and types.
std::string Tools::platform() { return platform::Device::machine(); }

std::string Tools::platformString() {
    static constexpr Names kModels[] = {
        {"iPhone1,1", "iPhone 1G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone3,3", "Verizon iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
    };
    const std::string identifier = platform();
    // The identifier is its own fallback, so a model missing from the table is returned as it is,
    // for example "iPhone5,1".
    return nameOf(kModels, identifier, identifier);
}

bool Tools::goToUpdateWithVersion(std::string_view version) {
    const std::string current = appVersion();
    for (std::size_t position : {0, 2, 4})
        if (position < current.size() && position < version.size() && current[position] < version[position])
            return true;
    return false;
}

// MARK: - Measures

platform::Size Tools::getStringSize(const MaybeText& text) {
    if (!text) return {};
    platform::Size size = platform::TextLayout::measure(*text, platform::Font::boldSystemFont(12), 148);
    // Measuring is bounded in width only; a longer text is cut to 30 points of height afterwards.
    size.height = std::min(size.height, 30.0);
    return size;
}

platform::Font Tools::fontWithHeitiMediumSize(double size) { return platform::Font::named("STHeitiJ-Medium", size); }
platform::Font Tools::fontWithHeitiLightSize(double size) { return platform::Font::named("STHeitiJ-Light", size); }
platform::Rect Tools::getScreenFrame() { return platform::Screen::bounds(); }

}  // namespace tavo
