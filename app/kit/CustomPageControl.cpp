/*
 * Keeps a page count and a current page, and draws the row of dots from them. Changes to the
 * count, the page or a picture ask for a redraw, and drawing takes its positions from the same
 * layout method that callers can query. The current page stays between 0 and the last page, or at
 * 0 when there are no pages.
 */
#include "app/kit/CustomPageControl.h"

#include <cmath>

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

std::shared_ptr<CustomPageControl> CustomPageControl::initWithFrame(const Rect& frame) {
    auto control = make<CustomPageControl>();
    control->setFrame(frame);
    control->setBackgroundColor(Color::clear());
    control->setUserInteractionEnabled(false);
    return control;
}

std::shared_ptr<CustomPageControl> CustomPageControl::tagPageDots(const Rect& frame, int pages, int current) {
    auto control = initWithFrame(frame);
    control->setNormalImage(imageNamed("homepage_pic_normal.png"));
    control->setSelectedImage(imageNamed("homepage_pic_present.png"));
    // The count goes first: a new control has no pages, so a current page set before it would be
    // clamped to 0.
    control->setNumberOfPages(pages);
    control->setCurrentPage(current);
    return control;
}

void CustomPageControl::setNumberOfPages(int count) {
    if (count > maxNumberOfPages_) return;
    setHidden(count < 2);
    numberOfPages_ = count;
    // Needs the new count already stored, as the setter clamps against it: going from 5 pages on
    // page 4 to 3 pages gives page 2.
    if (currentPage_ > count - 1) setCurrentPage(count - 1);
    setNeedsDisplay();
}

void CustomPageControl::setCurrentPage(int page) {
    if (page >= numberOfPages_) page = numberOfPages_ - 1;
    currentPage_ = std::max(page, 0);
    setNeedsDisplay();
}

void CustomPageControl::setNormalImage(std::shared_ptr<Image> image) {
    normalImage_ = std::move(image);
    setNeedsDisplay();
}

void CustomPageControl::setSelectedImage(std::shared_ptr<Image> image) {
    selectedImage_ = std::move(image);
    setNeedsDisplay();
}

std::vector<Point> CustomPageControl::dotOrigins() const {
    std::vector<Point> origins;
    if (numberOfPages_ < 1) return origins;
    Size selected = selectedImage_ ? selectedImage_->size() : Size{};
    Size normal = normalImage_ ? normalImage_->size() : Size{};
    double width = bounds().width();
    double height = bounds().height();
    double x = (width + selected.width - (selected.width + kSpacing) * (numberOfPages_ - 1)) / 2;
    for (int page = 0; page < numberOfPages_; ++page) {
        // Drops the fraction so each dot starts on a whole point; 35.5 becomes 35.
        x = std::trunc(x);
        Size dot = page == currentPage_ ? selected : normal;
        origins.push_back({x, (height - dot.height) / 2});
        // The step uses the selected picture's width for every dot, so a change of current page
        // does not shift the others.
        x += selected.width + kSpacing;
    }
    return origins;
}

void CustomPageControl::draw(GraphicsContext& context, const Rect&) {
    auto origins = dotOrigins();
    for (int page = 0; page < static_cast<int>(origins.size()); ++page) {
        const auto& picture = page == currentPage_ ? selectedImage_ : normalImage_;
        if (picture) context.drawImage(*picture, {origins[page], picture->size()});
    }
}

}  // namespace tavo
