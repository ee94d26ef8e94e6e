#pragma once
// A control that shows a title and a picture over a (stretchable) background picture,
// each chosen by state: what is set for the exact state wins, then (for highlighted or
// disabled while selected) the selected one, then the normal one.
//
// Layout: the picture sits left of the title and the pair is placed in the content
// rectangle (bounds minus contentEdgeInsets) by the content alignments; each element is
// then moved by its own edge insets as if its box were shrunk by them. With
// adjustsImageWhenHighlighted and no highlighted picture, pictures darken while pressed.
// The driver finds a button by its current title (displayedText).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

class Button : public Control {
    TAVO_OBJECT(Button, Control)
public:
    Button();
    explicit Button(const Rect& frame);

    void setTitle(std::string title, unsigned state = ControlStateNormal);
    std::string titleForState(unsigned state) const;
    void setTitleColor(const Color& color, unsigned state = ControlStateNormal);
    Color titleColorForState(unsigned state) const;
    void setTitleShadowColor(const Color& color, unsigned state = ControlStateNormal);
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

    std::string currentTitle() const { return titleForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    void setFont(const Font& font);
    const Font& font() const { return titleLabel_->font(); }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return adjustsDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool shows);

    std::string displayedText() const override { return currentTitle(); }
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const override;

protected:
    void stateDidChange() override;
    void assembleSubviews() override;

private:
    template <typename T>
    std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state) const;
    void refresh();
    Size titleSize() const;

    std::map<unsigned, std::string> titles_;  // by state
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Color> shadowColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    std::shared_ptr<Label> titleLabel_;     // owned subview
    std::shared_ptr<ImageView> imageView_;  // owned subview
    std::shared_ptr<Image> darkened_;       // cache: the last picture darkened for a press
    std::shared_ptr<Image> darkenedSource_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsImage_ = true;
    bool adjustsDisabled_ = true;
    bool showsTouch_ = false;
};

}  // namespace platform
