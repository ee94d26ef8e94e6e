#pragma once
// A row of dots, one per page, the current one brighter. A tap left of the current dot
// goes one page back, right of it one page on, and sends value-changed.

#include "platform/ui/Control.h"

namespace platform {

class PageControl : public Control {
    TAVO_OBJECT(PageControl, Control)
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;

    PageControl();
    explicit PageControl(const Rect& frame);

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);  // clamped; sends nothing
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const Color& color);
    void setCurrentPageIndicatorTintColor(const Color& color);

    Size sizeForNumberOfPages(int pages) const;
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    Rect dotRect(int page) const;

    Color dotColor_ = Color::white(1, 0.35);
    Color currentColor_ = Color::whiteColor();
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
};

}  // namespace platform
