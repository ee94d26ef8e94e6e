/*
 * Turns one comment record into a finished table row. A reused or freshly loaded cell goes through
 * one fill, which sets the texts, icon and reply actions, places the parts for the row's height,
 * and then lays the styled text over that layout. The height comes from a plain measuring string
 * rather than from the styled text, and the table's height query uses the same string, so both
 * agree for the same record. Nothing is kept between calls; everything a row shows comes from the
 * record and the page width.
 */
#include "app/detail/CommentRows.h"

#include <algorithm>

#include "app/detail/DetailTexts.h"
#include "app/detail/TimePeriod.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/AttributedTextLayout.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using platform::Rect;
using platform::Value;

namespace {

constexpr double kMaxNameWidth = 165;

// A tag that is not text counts as "web", which has no picture here, so a missing tag and an
// unknown one both end as "".
std::string iconForTag(const Value& tag) {
    std::string name = tag.isText() ? tag.stringValue() : "web";
    if (name == "sina") return "ic_sina_comment";
    if (name == "moxtel") return "ic_moxtel";
    if (name == "tqq") return "ic_tencent";
    return {};
}

void moveY(platform::View& view, double y) {
    Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

}  // namespace

std::string CommentRows::from(const Value& tag) { return iconForTag(tag); }

// An empty nickname counts as none. Nickname "Li" gives "Li " with a space before the origin icon;
// no nickname and area "北京" gives "[北京网友]"; neither gives "[网友]".
std::string CommentRows::nameOf(const Value& comment) {
    const Value& nickname = comment["nickname"];
    if (nickname.isText() && !nickname.stringValue().empty()) return nickname.stringValue() + " ";
    const Value& area = comment["area"];
    return detail::kAreaCommenterOpen + (area.isText() ? area.stringValue() : std::string()) +
           detail::kAreaCommenterClose;
}

std::string CommentRows::contentOfString(const Value& content) {
    std::string text = content.isText() ? content.stringValue() : std::string();
    if (platform::contains(text, "\r\n")) {
        // With "a\r\nb" the text becomes "a\r\nb\n\n" and then "a\n\nb\n\n", so each line break
        // counts as two and the end gains two more. Text without "\r\n" is left as it is.
        text += "\n\n";
        text = platform::replacingAll(text, "\r\n", "\n\n");
    }
    std::u16string readable = MarkupParser::readablePart(text);
    std::u16string measured;
    measured.reserve(readable.size() + 16);
    for (const auto& match : MarkupParser::markupMatches(readable).matches) {
        // An empty match stands for no text, and counting it would add a 哈 and could make the row
        // too tall.
        if (match.range().length == 0) continue;
        measured += match.group(readable, 1);
        measured += u"\u54C8";  // 哈
    }
    return platform::fromUtf16(measured);
}

// Must stay the same calculation as the height in setContentFor, or the table would reserve a
// different height from the one the cell is laid out for.
double CommentRows::heightForRow(const Value& comment) {
    return CommentListCell::heightOfCell(contentOfString(comment["content"]));
}

std::string CommentRows::formateTime(double createTime, double serverTime) {
    return TimePeriod::getPeriodDescriptionWith(createTime, serverTime);
}

// Content that is not text gives an empty styled text, never a null one, so callers may
// dereference it. The image records are read after parsing because the parser collects them on the
// way.
DisplayText CommentRows::paraseFace(const Value& content) {
    auto text = std::make_shared<platform::AttributedText>();
    MarkupParser parser;
    if (content.isText()) parser.attrStringFromMarkup(content.stringValue(), *text);
    return {std::move(text), parser.images()};
}

// Places the parts by their distance from the bottom edge. For h = 100 the content is 55 high from
// y = 13, the reply button sits at 65, its icon at 69, the name at 75 and the line at 99. The
// name's text must be set before this call, since its width is measured here.
void CommentRows::layoutCell(CommentListCell& cell, double h) {
    for (auto* part :
         {static_cast<platform::View*>(cell.contentLabel().get()), static_cast<platform::View*>(cell.ctview().get())}) {
        if (!part) continue;
        Rect frame = part->frame();
        part->setFrame({frame.x(), 13, frame.width(), h - 45});
    }
    moveY(*cell.replyButton(), h - 35);
    moveY(*cell.replyIconButton(), h - 31);
    moveY(*cell.lineView(), h - 1);

    auto& nick = *cell.nickLabel();
    double nameWidth = platform::TextLayout::measure(nick.text(), platform::Font::boldSystemFont(12)).width;
    nick.setFrame({nick.frame().x(), h - 25, std::min(nameWidth, kMaxNameWidth), nick.frame().height()});
    auto& icon = *cell.fromLabel();
    // The icon and the time follow the name's right edge. A name at x = 10 that measures 200 is
    // cut to 165, so the icon starts at 175 and, if it is 14 wide, the time at 193.
    icon.setFrame({nick.frame().maxX(), nick.frame().y() + 5, icon.frame().width(), icon.frame().height()});
    auto& time = *cell.timeLabel();
    time.setFrame({nick.frame().maxX() + icon.frame().width() + 4, nick.frame().y(), time.frame().width(),
                   time.frame().height()});

    auto& background = *cell.bgView();
    Rect bg = background.frame();
    background.setFrame({bg.x(), bg.y(), bg.width(), h - 15});
    if (auto picture = platform::BundleImages::shared()->find("home_list_bg_normal")) {
        // Caps of 2 on the left and top; the middle pixel row and column stretch.
        platform::Size size = picture->size();
        // For a picture 10 high the caps are 2 and 7, which leaves one row to stretch. The lower
        // bound of 0 keeps a picture smaller than 3 from getting a negative cap.
        background.setImage(picture->resizable({2, 2, std::max(0.0, size.height - 3), std::max(0.0, size.width - 3)}));
    }
    // Raised above its siblings so that none of them covers the icon.
    if (auto row = icon.superview()) row->bringSubviewToFront(&icon);
}

void CommentRows::setContentFor(CommentListCell& cell, const Value& comment, long row, double pageWidth,
                                const ReplyAction& reply) {
    const Value& content = comment["content"];
    cell.contentLabel()->setText(content.isText() ? content.stringValue() : std::string());
    cell.nickLabel()->setText(nameOf(comment));

    std::string icon = from(comment["origin"]);
    // "type" counts only when "origin" names no picture. If neither does, the image is set to
    // null, which clears the icon of a reused row.
    if (icon.empty()) icon = from(comment["type"]);
    cell.fromLabel()->setImage(icon.empty() ? nullptr : platform::BundleImages::shared()->find(icon));

    for (auto* button : {cell.replyButton().get(), cell.replyIconButton().get()}) {
        button->setTag(int(row));
        // A reused button still carries the action of its earlier fill. Without this removal one
        // tap would run both the old and the new action.
        button->removeTarget(nullptr, platform::ControlEventTouchUpInside);
        if (reply)
            button->addTarget(
                nullptr, [reply](platform::Control& sender) { reply(static_cast<platform::Button&>(sender)); },
                platform::ControlEventTouchUpInside);
    }

    cell.timeLabel()->setText(formateTime(comment["create_time"].doubleValue(), comment["server_time"].doubleValue()));

    const double h = CommentListCell::heightOfCell(contentOfString(content));
    layoutCell(cell, h);
    Rect rowFrame = cell.frame();
    cell.setFrame({rowFrame.x(), rowFrame.y(), rowFrame.width(), h});

    DisplayText display = paraseFace(content);
    const double width = pageWidth - 2 * kTextInset;
    platform::Size measured = platform::AttributedTextLayout::suggestedSize(*display.attr, {width, kMeasureHeight});
    // Has to follow layoutCell, which has just given this view the height h - 45. The measured
    // height of the styled text replaces it; on a page 320 wide the text is 320 - 2 * 18 = 284
    // wide.
    cell.ctview()->setFrame({kTextInset, kTextTop, width, measured.height});
    cell.ctview()->setAttString(display, true);
}

std::shared_ptr<CommentListCell> CommentRows::cellForRow(platform::TableView& table, const Value& comment, long row,
                                                         double pageWidth, const ReplyAction& reply) {
    auto cell = std::dynamic_pointer_cast<CommentListCell>(
        table.dequeueReusableCellWithIdentifier(CommentListCell::kReuseIdentifier));
    if (!cell) {
        cell = CommentListCell::load();
        if (!cell) return nullptr;
        // Needed for a newly loaded cell only; a reused one went through it when it was loaded.
        cell->initUI();
    }
    setContentFor(*cell, comment, row, pageWidth, reply);
    return cell;
}

}  // namespace tavo
