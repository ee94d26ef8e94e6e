#include "app/offline/OfflinePages.h"

#include "app/records/DownloadItem.h"

namespace tavo {

// With two sections page 0 is the first (unfinished) and page 1 the second; with one the
// page shows it only when its name is the page's; with none every page is empty.
std::vector<OfflinePages::Row> OfflinePages::rowsOfPage(const std::vector<platform::FetchedResultsSection>& sections,
                                                        int page) {
    if (sections.size() >= 2) return sections[page == kCachingPage ? 0 : 1].objects;
    if (sections.size() == 1) {
        const bool unfinished = sections[0].name == kDownloadUnfinishedStatus;
        if (unfinished == (page == kCachingPage)) return sections[0].objects;
    }
    return {};
}

std::optional<std::int32_t> OfflinePages::stateAfterTap(std::int32_t state) {
    switch (state) {
        case DownloadItem::kPausedByUser:
        case DownloadItem::kPausedBySystem:
        case DownloadItem::kWaitingHeldForEdit:
        case DownloadItem::kDownloadingHeldForEdit: return DownloadItem::kWaiting;
        case DownloadItem::kDownloading:
        case DownloadItem::kWaiting: return DownloadItem::kPausedByUser;
        default: return std::nullopt;
    }
}

}  // namespace tavo
