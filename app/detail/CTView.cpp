/*
 * Lays a styled text out once and uses that layout both for painting and for finding the character
 * under a point, so the two agree on positions. Both go through frameLayout, which builds the
 * layout on demand from the current text and bounds; replacing the text or changing the size drops
 * it first.
 */
#include "app/detail/CTView.h"

#include "app/detail/Emoticons.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using platform::AttributedTextLayout;
using platform::Rect;
using platform::Size;

CTView::CTView() : CTView(Rect{}) {}

CTView::CTView(const Rect& frame) : View(frame) { setBackgroundColor(platform::Color::clear()); }

void CTView::setAttString(const DisplayText& display, bool constrained) {
    layout_.reset();  // it refers to the text it was made for
    attString_ = display.attr;
    images_ = display.imgs;
    constrained_ = constrained;
    // Sizing reads the text, the picture count and the flag, so all three are stored before this.
    sizeToFit();
    setNeedsDisplay();
}

void CTView::setAttString(std::shared_ptr<const platform::AttributedText> text) {
    // Compares the pointers, not the characters: an equal text in another object still counts as
    // new.
    if (text == attString_) return;
    layout_.reset();
    attString_ = std::move(text);
    setNeedsDisplay();
}

void CTView::setImages(std::vector<ImageRecord> images) {
    images_ = std::move(images);
    setNeedsDisplay();
}

void CTView::setFrame(const Rect& frame) {
    // A plain move keeps the layout, whose positions are relative to the view.
    if (frame.size != this->frame().size) layout_.reset();
    View::setFrame(frame);
}

Size CTView::sizeThatFits(Size size) const {
    if (!attString_ || attString_->isEmpty()) return {};
    if (constrained_) return size;
    double line = platform::TextLayout::measure(attString_->text(), platform::Font::boldSystemFont(12)).width;
    return {line + 15.0 * double(images_.size()) + 30, 40};
}

const AttributedTextLayout* CTView::frameLayout() {
    if (!attString_ || attString_->isEmpty()) return nullptr;
    if (!layout_) layout_ = std::make_unique<AttributedTextLayout>(*attString_, bounds().size);
    return layout_.get();
}

std::vector<CTView::PicturePlacement> CTView::placePictures(const AttributedTextLayout& frame,
                                                            const std::vector<ImageRecord>& images) {
    std::vector<PicturePlacement> placed;
    // The cursor moves on only after a match, so the records must be in ascending position. With
    // records at 3 and 9 and runs covering 0-2, 3, 4-8 and 9, the second and fourth runs take
    // them.
    auto cursor = images.begin();
    // The shown text starts at 0, so no record lies before it.
    for (const auto& line : frame.lines()) {
        for (const auto& run : line.runs) {
            if (cursor == images.end()) return placed;
            if (cursor->location >= run.location && cursor->location < run.location + run.length) {
                placed.push_back({*cursor, run.rect});
                ++cursor;
            }
        }
    }
    return placed;
}

void CTView::attachImagesWithFrame(const AttributedTextLayout& frame, const std::vector<ImageRecord>& images,
                                   platform::GraphicsContext& context) {
    if (images.empty()) return;
    for (const auto& [record, rect] : placePictures(frame, images))
        if (auto picture = Emoticons::pictureForFileName(record.fileName)) context.drawImage(*picture, rect);
}

void CTView::draw(platform::GraphicsContext& context, const Rect&) {
    const AttributedTextLayout* frame = frameLayout();
    if (!frame) return;
    attachImagesWithFrame(*frame, images_, context);
    frame->draw(context.cairo(), {0, 0});
}

std::optional<std::size_t> CTView::characterIndexAt(platform::Point point) {
    const AttributedTextLayout* frame = frameLayout();
    return frame ? frame->characterIndexAt(point) : std::nullopt;
}

}  // namespace tavo
