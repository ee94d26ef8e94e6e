#pragma once
// The offline tab's two pages over the download queue's sections, and what a tap on a row
// of the caching page does to its state.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/store/FetchedResultsController.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class OfflinePages {
public:
    enum Page { kCachingPage = 0, kDownloadedPage = 1 };
    using Row = std::shared_ptr<platform::StoreObject>;

    // The rows a page shows, from the view's sections (see the page rule in the .cpp).
    static std::vector<Row> rowsOfPage(const std::vector<platform::FetchedResultsSection>& sections, int page);
    // The state a tap on the caching page gives a row, when it gives one.
    static std::optional<std::int32_t> stateAfterTap(std::int32_t state);
};

}  // namespace tavo
