#pragma once
// How a page of comments ("get_comment": "data" a list of comment records, "num" the
// video's total) changes a comment list, for both comment lists: page 1 replaces the
// rows, later pages append; a load-more view follows every page that brought rows while
// the total passes one page; a later page with nothing ends the paging with "没有更多数据".
// A page adds at most kPageSize rows, however many the answer brings.

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace tavo {

class CommentPaging {
public:
    static constexpr int kPageSize = 30;

    struct Outcome {
        bool replaced = false;              // page 1: the rows were replaced
        std::optional<std::int64_t> total;  // page 1 with a list: "num" for the comment count
        bool addLoadMore = false;           // install a new load-more view
        bool noMore = false;                // toast "没有更多数据" and remove the load-more view
        bool empty = false;                 // no rows at all: the empty state
        std::optional<int> shown;           // the page the rows now end with, when it changed
    };

    // Applies the answer to `rows` for page `page` (from 1).
    static Outcome apply(platform::Array& rows, int page, const platform::Dictionary& answer);

    // What a failed page shows: a later page only the no-network toast; page 1 an emptied
    // list with the empty state for an answer without usable rows, or the failure overlay,
    // with the toast too when there was no network or the request timed out.
    struct Failure {
        bool toast = false;      // the no-network toast
        bool clears = false;     // the rows go
        bool empty = false;      // the empty state
        bool noNetwork = false;  // the failure overlay
    };
    static Failure failure(int page, const platform::Value& result);
};

}  // namespace tavo
