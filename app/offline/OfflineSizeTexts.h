#pragma once
// The offline tab's size texts: a caching row's downloaded, total and state labels, a
// downloaded row's size and the disk line under the list.

#include <cstdint>
#include <string>

namespace tavo {

class OfflineSizeTexts {
public:
    // The caching page's labels of a row: downloaded, total, state.
    struct CachingTexts {
        std::string downloaded, total, state;
    };
    static CachingTexts cachingTexts(std::int32_t state, double size, double progress);
    // The downloaded page's size text of a row.
    static std::string downloadedSizeText(double size);
    // Sizes read one way across the tab: the number, a blank and the unit ("43.9 K",
    // "1.2 G"). `ladderText` is a size text of the services (" K"/" KB" and up); one
    // without a unit counts bytes: none shows as "0.0 M", a few as kilobytes.
    static constexpr const char* kNothingSize = "0.0 M";
    static std::string tabSizeText(const std::string& ladderText);
    // The footer: "已下载%@/可用空间%@" with the folder's size and the free space.
    static std::string diskSpaceLine(const std::string& used, const std::string& available);
};

}  // namespace tavo
