#pragma once
// Paging and refresh state carried by each list view, so that a screen with several lists
// keeps one state per list without a record of its own. A value never set reads as false
// or 0 (the reload object as absent). Main thread.

#include <cstdint>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace tavo {

class TableViewAdditional {
public:
    using View = platform::View;

    static bool isHeaderRefreshLoading(const View& list);
    static void setHeaderRefreshLoading(const View& list, bool loading);
    static bool isFooterRefreshLoading(const View& list);
    static void setFooterRefreshLoading(const View& list, bool loading);
    static std::int32_t pageIndex(const View& list);
    static void setPageIndex(const View& list, std::int32_t index);
    static std::int32_t dataTotalCount(const View& list);
    static void setDataTotalCount(const View& list, std::int32_t count);
    // Some lists keep their page size here, others the number of the next page.
    static std::int32_t pageNumber(const View& list);
    static void setPageNumber(const View& list, std::int32_t number);
    static std::int32_t tableViewTabType(const View& list);
    static void setTableViewTabType(const View& list, std::int32_t type);
    // Any object the list's owner attaches; an absent one is kept as the null marker.
    static platform::Value needsAlwaysReloadView(const View& list);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setNeedsAlwaysReloadView(const View& list, platform::Value object);

    // Clears page number, total count, both refresh flags and page index; the tab type and
    // the reload object stay.
    // Kept for callers to come; nothing in the app calls it yet.
    static void additionalRelease(const View& list);
};

}  // namespace tavo
