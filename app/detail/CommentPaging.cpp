#include "app/detail/CommentPaging.h"

#include <algorithm>

#include "app/services/NetworkTools.h"
#include "app/services/ServiceKeys.h"

namespace tavo {

using namespace platform;

CommentPaging::Outcome CommentPaging::apply(Array& rows, int page, const Dictionary& answer) {
    Outcome outcome;
    const Value& data = answer.get("data");
    if (!data.isArray()) {
        if (page >= 2) {
            outcome.noMore = true;
        } else {
            rows.clear();
            outcome.replaced = outcome.empty = true;
            outcome.shown = 0;
        }
        return outcome;
    }
    const std::int64_t total = answer.get("num").integerValue();
    if (page == 1) {
        rows.clear();
        outcome.replaced = true;
        outcome.total = total;
    }
    // The request asks for a page of kPageSize: the rows of a broken server's longer answer
    // past it are not of that page and are left out, so that one answer never costs the
    // main thread more than a page of rows to measure and lay out.
    const Array& entries = data.array();
    const auto taken = static_cast<std::ptrdiff_t>(std::min(entries.size(), static_cast<std::size_t>(kPageSize)));
    rows.insert(rows.end(), entries.begin(), entries.begin() + taken);
    if (page == 1 || !entries.empty()) outcome.shown = page;
    if (rows.empty()) {
        outcome.empty = true;
    } else if (!entries.empty() && total > kPageSize) {
        outcome.addLoadMore = true;
    } else if (page >= 2) {
        outcome.noMore = true;
    }
    return outcome;
}

CommentPaging::Failure CommentPaging::failure(int page, const Value& result) {
    if (page >= 2) return {.toast = true};
    const std::int64_t type = result.isDictionary() ? result.dictionary().get(keys::kNetworkResultType).integerValue()
                                                    : std::int64_t{NetworkTools::kNoNetwork};
    switch (type) {
        case NetworkTools::kNoUsableNum: return {.clears = true, .empty = true};
        case NetworkTools::kNoNetwork:
        case NetworkTools::kTimedOut: return {.toast = true, .clears = true, .noNetwork = true};
        case NetworkTools::kTransportFailure:
        case NetworkTools::kErrorPage: return {.clears = true, .noNetwork = true};
        default: return {.clears = true};
    }
}

}  // namespace tavo
