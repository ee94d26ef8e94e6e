#pragma once
// The glue between a comment list page and its rows, the same for the video comments page
// and the topic video comment overlay: filling a row from a comment record, the row
// height, the measuring text, the origin icon, the layout for a height, the relative time
// and the display text of a comment. A comment record carries "content", "nickname",
// "area", "origin", "type", "create_time" and "server_time". Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/detail/CommentListCell.h"
#include "app/detail/MarkupParser.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace tavo {

class CommentRows {
public:
    // What a tap on either reply button calls; the button's tag is the row index.
    using ReplyAction = std::function<void(platform::Button& sender)>;
    static constexpr double kTextInset = 18, kTextTop = 10, kMeasureHeight = 800;

    // A reused or newly loaded row for the comment (null when the interface file is broken).
    static std::shared_ptr<CommentListCell> cellForRow(platform::TableView& table, const platform::Value& comment,
                                                       long row, double pageWidth, const ReplyAction& reply);
    // Fills every part of a row, so nothing of an earlier comment shows.
    static void setContentFor(CommentListCell& cell, const platform::Value& comment, long row, double pageWidth,
                              const ReplyAction& reply);
    static double heightForRow(const platform::Value& comment);
    // The text the row height stands for: every emoticon and the end count as one "哈".
    static std::string contentOfString(const platform::Value& content);
    // The origin icon's picture name for a tag ("" for none).
    static std::string from(const platform::Value& tag);
    static void layoutCell(CommentListCell& cell, double height);
    static std::string formateTime(double createTime, double serverTime);
    // The comment's styled text and image records.
    static DisplayText paraseFace(const platform::Value& content);
    // The name shown for a comment: "nickname " or "[area网友]".
    static std::string nameOf(const platform::Value& comment);
};

}  // namespace tavo
