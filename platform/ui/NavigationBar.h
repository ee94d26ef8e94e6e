#pragma once
// The bar above a navigation stack: a background (a picture when set, else a light fill
// with a hairline at the bottom), the top screen's title, centred and moved by the title
// offset, and a back item naming the screen below, which pops when tapped. It extends
// under the status bar: its frame starts at the top of the screen, its items sit in the
// 44 points below the status bar.

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationBar : public View {
    TAVO_OBJECT(NavigationBar, View)
public:
    static constexpr double kHeight = 44;

    NavigationBar();

    std::shared_ptr<Image> backgroundImage() const { return background_ ? background_->image() : nullptr; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    double titleVerticalOffset() const { return titleOffset_; }
    void setTitleVerticalOffset(double offset);
    void setTitleFont(const Font& font) { assembleIfNeeded(), title_->setFont(font); }
    void setTitleColor(const Color& color) { assembleIfNeeded(), title_->setTextColor(color); }
    void setTintColor(const Color& color) { assembleIfNeeded(), back_->setTextColor(color); }

    // What the navigation controller shows: the top title and the back item's text
    // (empty: no back item).
    void setItems(const std::string& title, const std::string& backTitle);
    std::string title() const { return title_ ? title_->text() : ""; }
    std::string backTitle() const { return back_ ? back_->text() : ""; }
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<ImageView> background_;  // subview
    std::shared_ptr<Label> title_;           // subview
    std::shared_ptr<Label> back_;            // subview; tapped to pop
    std::function<void()> backAction_;
    double titleOffset_ = 0;
};

}  // namespace platform
