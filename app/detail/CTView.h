#pragma once
// A comment's styled text with its emoticon pictures: the text is laid out by pango in the
// view's bounds, each picture is painted in the box of its placeholder, then the text is
// drawn over them (the placeholders themselves draw nothing). Lines that do not fit the
// height are not drawn, nor are their pictures. The layout is kept until the text or the
// size changes. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "app/detail/MarkupParser.h"
#include "platform/graphics/AttributedTextLayout.h"
#include "platform/ui/View.h"

namespace tavo {

class CTView : public platform::View {
    TAVO_OBJECT(CTView, platform::View)
public:
    CTView();
    explicit CTView(const platform::Rect& frame);

    // Takes the text and image records, the sizing flag, then sizes itself and redraws.
    void setAttString(const DisplayText& display, bool constrained);
    // Replaces the text and redraws; the same text again does nothing.
    void setAttString(std::shared_ptr<const platform::AttributedText> text);
    const std::shared_ptr<const platform::AttributedText>& attString() const { return attString_; }
    const std::vector<ImageRecord>& images() const { return images_; }
    void setImages(std::vector<ImageRecord> images);
    bool constrained() const { return constrained_; }
    void setConstrained(bool constrained) { constrained_ = constrained; }

    // No text: zero; constrained: the proposed size; otherwise one line of the text in
    // bold 12 points, 15 points per picture and 30 more, by 40 high.
    platform::Size sizeThatFits(platform::Size size) const override;
    void draw(platform::GraphicsContext& context, const platform::Rect& rect) override;
    void setFrame(const platform::Rect& frame) override;

    // Where each picture goes in the laid-out text (view coordinates), walking the lines
    // and runs in order; a record whose placeholder is not shown ends the walk.
    struct PicturePlacement {
        ImageRecord record;
        platform::Rect rect;
    };
    static std::vector<PicturePlacement> placePictures(const platform::AttributedTextLayout& frame,
                                                       const std::vector<ImageRecord>& images);
    // Paints the placed pictures; a missing or refused picture leaves its gap.
    static void attachImagesWithFrame(const platform::AttributedTextLayout& frame,
                                      const std::vector<ImageRecord>& images, platform::GraphicsContext& context);
    // The character under a point of the view, if any.
    std::optional<std::size_t> characterIndexAt(platform::Point point);

private:
    const platform::AttributedTextLayout* frameLayout();

    std::shared_ptr<const platform::AttributedText> attString_;  // shared with the page's display text
    std::vector<ImageRecord> images_;
    std::unique_ptr<platform::AttributedTextLayout> layout_;  // for the current text and size
    bool constrained_ = false;
};

}  // namespace tavo
