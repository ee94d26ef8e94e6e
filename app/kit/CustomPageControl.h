#pragma once
// Page dots drawn from two pictures: the current page with the selected one, the others
// with the normal one, 10 points apart. It takes no touches and hides itself below two
// pages.

#include <memory>

#include "platform/ui/Control.h"

namespace tavo {

class CustomPageControl : public platform::Control {
    TAVO_OBJECT(CustomPageControl, platform::Control)
public:
    static constexpr double kSpacing = 10;

    CustomPageControl() = default;
    static std::shared_ptr<CustomPageControl> initWithFrame(const platform::Rect& frame);
    // The tag panels' dots ("homepage_pic_normal.png", "homepage_pic_present.png").
    static std::shared_ptr<CustomPageControl> tagPageDots(const platform::Rect& frame, int pages, int current);

    int numberOfPages() const { return numberOfPages_; }
    // A count above maxNumberOfPages is ignored entirely.
    void setNumberOfPages(int count);
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    int maxNumberOfPages() const { return maxNumberOfPages_; }
    void setMaxNumberOfPages(int count) { maxNumberOfPages_ = count; }
    const std::shared_ptr<platform::Image>& normalImage() const { return normalImage_; }
    void setNormalImage(std::shared_ptr<platform::Image> image);
    const std::shared_ptr<platform::Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<platform::Image> image);

    // Where each dot is drawn (top-left corners), in page order.
    std::vector<platform::Point> dotOrigins() const;
    void draw(platform::GraphicsContext& context, const platform::Rect& rect) override;

private:
    std::shared_ptr<platform::Image> normalImage_;
    std::shared_ptr<platform::Image> selectedImage_;
    int numberOfPages_ = 0;
    int maxNumberOfPages_ = 10;
    int currentPage_ = 0;
};

}  // namespace tavo
