#include "app/detail/CommentPaging.h"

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
        }
        return outcome;
    }
    const std::int64_t total = answer.get("num").integerValue();
    if (page == 1) {
        rows.clear();
        outcome.replaced = true;
        outcome.total = total;
    }
    const Array& entries = data.array();
    rows.insert(rows.end(), entries.begin(), entries.end());
    if (rows.empty()) {
        outcome.empty = true;
    } else if (!entries.empty() && total > kPageSize) {
        outcome.addLoadMore = true;
    } else if (page >= 2) {
        outcome.noMore = true;
    }
    return outcome;
}

}  // namespace tavo
