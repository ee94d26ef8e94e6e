/*
 * Turns sizes and queue states into label texts. Each size passes through tabSizeText, which drops
 * the letter B and gives a bare byte count a unit; cachingTexts then splits the total into number
 * and unit again to express the downloaded share. The functions keep no state of their own.
 */
#include "app/offline/OfflineSizeTexts.h"

#include <cstdlib>

#include "app/offline/OfflineTexts.h"
#include "app/records/DownloadItem.h"
#include "app/services/Tools.h"
#include "platform/foundation/Text.h"

namespace tavo {

namespace {

std::string withoutB(std::string text) {
    std::erase(text, 'B');
    return text;
}

}  // namespace

OfflineSizeTexts::CachingTexts OfflineSizeTexts::cachingTexts(std::int32_t state, double size, double progress) {
    CachingTexts texts;
    const std::string sizeText = tabSizeText(Tools::fileSizeStringValue(size));
    char* unitStart = nullptr;
    // strtod stops behind the digits: for "40.0 K" the number is 40 and unitStart points at " K",
    // blank included. With a progress of 0.25 the downloaded text becomes "10.0 K".
    const double number = std::strtod(sizeText.c_str(), &unitStart);
    // The downloaded amount is counted in the total's own unit: a total under a megabyte
    // ("1021.2 K") would otherwise read as that many megabytes downloaded.
    const std::string unit = unitStart ? std::string(unitStart) : std::string();
    texts.total = sizeText;
    texts.downloaded = platform::format("%.1f", progress * number) + unit;
    switch (state) {
        case DownloadItem::kDownloading:
            // The cast cuts the fraction off, so a progress of 0.999 still reads 99.
            texts.state = platform::format(offline::kCachingProgressFormat, static_cast<int>(progress * 100));
            break;
        case DownloadItem::kPausedByUser:
        case DownloadItem::kPausedBySystem: texts.state = offline::kTapToContinue; break;
        case DownloadItem::kWaiting: texts.state = offline::kWaitingToCache; break;
        case DownloadItem::kWaitingHeldForEdit:
        case DownloadItem::kDownloadingHeldForEdit: texts.state = offline::kPaused; break;
        // Other states leave the state text empty.
        default: break;
    }
    return texts;
}

std::string OfflineSizeTexts::downloadedSizeText(double size) { return tabSizeText(Tools::fileSizeStringValue(size)); }

std::string OfflineSizeTexts::tabSizeText(const std::string& ladderText) {
    const std::string text = withoutB(ladderText);
    char* unitStart = nullptr;
    const double number = std::strtod(text.c_str(), &unitStart);
    // Whatever follows the number is taken as the unit and the text passes unchanged. "512" has
    // none and counts as bytes: 512 / 1024 gives "0.5 K".
    if (unitStart && *unitStart) return text;
    return number == 0 ? std::string(kNothingSize) : platform::format("%.1f K", number / 1024);
}

std::string OfflineSizeTexts::diskSpaceLine(const std::string& used, const std::string& available) {
    return platform::format(offline::kDiskSpaceFormat, tabSizeText(used).c_str(), tabSizeText(available).c_str());
}

}  // namespace tavo
