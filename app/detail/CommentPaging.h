#pragma once
// How a page of comments ("get_comment": "data" a list of comment records, "num" the
// video's total) changes a comment list, for both comment lists: page 1 replaces the
// rows, later pages append; a load-more view follows every page that brought rows while
// the total passes one page; a later page with nothing ends the paging with "没有更多数据".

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
    };

    // Applies the answer to `rows` for page `page` (from 1).
    static Outcome apply(platform::Array& rows, int page, const platform::Dictionary& answer);
};

}  // namespace tavo
