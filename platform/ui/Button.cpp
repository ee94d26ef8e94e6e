/*
 * Keeps titles, colours and pictures in tables by control state and shows the entries that fit the
 * current state. Setters of these tables and state changes all go through refresh(), which copies
 * the chosen title, colours and picture into the label and image view and asks for layout and
 * drawing. The background has no view of its own: draw() looks it up and paints it. Layout and
 * sizeThatFits() read the picture and text back from the two subviews, so refresh() must have run
 * before them.
 */
#include "platform/ui/Button.h"

#include <cairo.h>

#include <algorithm>

namespace platform {
namespace {

// The picture with its opaque parts darkened by a third, as a pressed button shows.
std::shared_ptr<Image> darken(const Image& image) {
    // Works on a copy, so the shared picture stays as it was. The new surface starts transparent,
    // and ATOP keeps the alpha already there, so the black reaches only painted pixels: an opaque
    // channel of 200 becomes 200 × 0.67 = 134. The scale and natural size go along so that the
    // copy takes the same room as its source.
    int w = image.pixelWidth(), h = image.pixelHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.33);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto out = Image::fromSurface(surface, image.scale(), image.naturalPixelSize());
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace

Button::Button() : Button(Rect{}) {}

Button::Button(const Rect& frame) : Control(frame) {
    // Both subviews must exist before refresh() below, which writes to them.
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::boldSystemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    imageView_ = make<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    // With an entry for the normal state, every colour lookup finds something.
    titleColors_[ControlStateNormal] = Color::whiteColor();
    refresh();
}

void Button::assembleSubviews() {
    addSubview(imageView_);
    addSubview(titleLabel_);
}

// Tries the exact state, then selected if that bit is set, then the state without the selected
// bit, then normal. For highlighted and selected with entries only for highlighted and normal, the
// first two tries miss and the third finds the highlighted one. An entry holding a null picture or
// an empty title still counts as found and stops the search, so it hides the normal one; nullopt
// means that no step found an entry.
template <typename T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state) const {
    if (auto it = table.find(state); it != table.end()) return it->second;
    if (state & ControlStateSelected)
        if (auto it = table.find(ControlStateSelected); it != table.end()) return it->second;
    if (auto it = table.find(state & ~ControlStateSelected); it != table.end() && state != ControlStateNormal)
        return it->second;
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::string title, unsigned state) {
    titles_[state] = std::move(title);
    refresh();
}
std::string Button::titleForState(unsigned state) const { return lookup(titles_, state).value_or(""); }

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}
Color Button::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state).value_or(Color::whiteColor());
}

void Button::setTitleShadowColor(const Color& color, unsigned state) {
    shadowColors_[state] = color;
    refresh();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    images_[state] = std::move(image);
    refresh();
}
std::shared_ptr<Image> Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    backgrounds_[state] = std::move(image);
    refresh();
}
std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

// The font is the same for all states, so no lookup is needed, only a new layout for the changed
// title size.
void Button::setFont(const Font& font) {
    titleLabel_->setFont(font);
    setNeedsLayout();
}
void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}
void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}
void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}
void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    adjustsImage_ = adjusts;
    refresh();
}
void Button::setAdjustsImageWhenDisabled(bool adjusts) {
    adjustsDisabled_ = adjusts;
    refresh();
}
void Button::setShowsTouchWhenHighlighted(bool shows) {
    showsTouch_ = shows;
    setNeedsDisplay();
}

void Button::stateDidChange() { refresh(); }

// Safe to repeat: it derives everything from the tables and the current state, and keeps nothing
// but the darkened copy.
void Button::refresh() {
    unsigned s = state();
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setShadowColor(lookup(shadowColors_, s));
    auto image = currentImage();
    // Only an entry for the exact state counts as the button's own pressed or disabled look; a
    // picture found by falling back is darkened or faded instead.
    bool ownHighlight = images_.contains(s);
    if (image && !ownHighlight && isHighlighted() && adjustsImage_) {
        // Darkening goes over the whole picture, so the last result is kept for later presses.
        // Holding the source as well keeps it alive, so an equal pointer surely means the same
        // picture.
        if (darkenedSource_ != image) {
            darkened_ = darken(*image);
            darkenedSource_ = image;
        }
        image = darkened_;
    }
    imageView_->setImage(image);
    // Alpha is set on each pass, so a button enabled again returns to 1.
    imageView_->setAlpha(!isEnabled() && adjustsDisabled_ && !images_.contains(s) ? 0.5 : 1);
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const {
    if (titleLabel_->text().empty()) return {};
    return titleLabel_->sizeThatFits({0, 0});
}

// The offered size is ignored. Picture and title add up in width and the taller one gives the
// height; a background can only raise these. A 20×20 picture, a 50×18 title and content insets of
// 10 at the sides and 5 above and below give 90×30. The title and image insets are not counted,
// since they only move their element.
Size Button::sizeThatFits(Size) const {
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    Size title = titleSize();
    Size content{image.width + title.width, std::max(image.height, title.height)};
    if (auto bg = currentBackgroundImage()) {
        content.width = std::max(content.width, bg->size().width);
        content.height = std::max(content.height, bg->size().height);
    }
    return {content.width + contentInsets_.left + contentInsets_.right,
            content.height + contentInsets_.top + contentInsets_.bottom};
}

// Clamps both sizes first, then places the pair as one block. In 100 points of content, a 20-point
// picture and a 50-point title total 70, so centred they start at 15 and 35. A 120-point title is
// cut to 80, and the pair then fills the width from 0.
void Button::layoutSubviews() {
    Rect content = bounds().inset(contentInsets_);
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    // A picture larger than its room is shrunk into it, as a downloaded icon of twice the
    // size must still sit where the bundle's one did.
    Rect imageBox = content.inset(imageInsets_);
    // Insets larger than the bounds would give negative sizes, hence the floor of zero.
    Size room{std::max(0.0, imageBox.width()), std::max(0.0, imageBox.height())};
    // Must be decided before the clamping below, after which the picture would never look too
    // large. A 40×40 picture in a 30×20 room gets a 30×20 frame, and aspect fit keeps it from
    // being distorted there.
    bool shrunk = image.width > room.width || image.height > room.height;
    image.width = std::min(image.width, room.width);
    image.height = std::min(image.height, room.height);
    imageView_->setContentMode(shrunk ? ContentMode::ScaleAspectFit : ContentMode::Center);
    Size title = titleSize();
    // The title gives way when the pair does not fit.
    double titleRoom = std::max(0.0, content.width() - image.width - titleInsets_.left - titleInsets_.right);
    title.width = std::min(title.width, titleRoom);
    double total = image.width + title.width;

    // Each element is aligned in its own inset box but with the shared total, so insets on one
    // leave the other where it is. In the centred case above, a left title inset of 10 moves the
    // box's middle from 50 to 55 and the title from 35 to 40, half the inset.
    auto place = [&](const EdgeInsets& insets, Size size, double offsetInPair) {
        Rect box = content.inset(insets);
        double x = 0, y = 0, w = size.width, h = size.height;
        switch (contentHorizontalAlignment()) {
            case ContentHorizontalAlignment::Center: x = box.midX() - total / 2 + offsetInPair; break;
            case ContentHorizontalAlignment::Left: x = box.minX() + offsetInPair; break;
            case ContentHorizontalAlignment::Right: x = box.maxX() - total + offsetInPair; break;
            case ContentHorizontalAlignment::Fill:
                x = box.minX() + offsetInPair;
                // The title stretches to the right edge of its box, while a picture keeps its
                // width. Without a picture the title's offset is 0, so the second test is what
                // lets it stretch.
                if (offsetInPair > 0 || image.width == 0) w = std::max(0.0, box.maxX() - x);
                break;
        }
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Center: y = box.midY() - h / 2; break;
            case ContentVerticalAlignment::Top: y = box.minY(); break;
            case ContentVerticalAlignment::Bottom: y = box.maxY() - h; break;
            case ContentVerticalAlignment::Fill:
                y = box.minY();
                h = box.height();
                break;
        }
        return Rect{x, y, w, h};
    };
    imageView_->setFrame(place(imageInsets_, image, 0));
    titleLabel_->setFrame(place(titleInsets_, title, image.width));
}

// Must name the same background that draw() looks up; the foreground picture belongs to the image
// view.
void Button::addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const {
    if (auto bg = currentBackgroundImage()) out.push_back(std::move(bg));
}

void Button::draw(GraphicsContext& context, const Rect&) {
    if (auto bg = currentBackgroundImage()) {
        bool darkenBg = isHighlighted() && adjustsImage_ && !backgrounds_.contains(state());
        // A photograph set as the background keeps its shape when the button asks for it:
        // it fills the button and the overflow is cut off.
        const bool aspectFill = contentMode() == ContentMode::ScaleAspectFill;
        const Rect target =
            aspectFill ? Layer::contentsRect(bg->size(), bounds(), ContentsGravity::ResizeAspectFill) : bounds();
        // The clip stays on through the darkening pass and is lifted by the matching restore
        // below, before the glow.
        if (aspectFill) {
            cairo_save(context.cairo());
            cairo_rectangle(context.cairo(), 0, 0, bounds().width(), bounds().height());
            cairo_clip(context.cairo());
        }
        context.drawImage(*bg, target);
        if (darkenBg) {
            // Darken only where the background is painted.
            auto cr = context.cairo();
            cairo_save(cr);
            // The group starts empty, so ATOP sees only the background's own pixels and not what
            // was already drawn under the button. Popping it also brings back the operator from
            // before the group, so the result is painted over normally.
            cairo_push_group(cr);
            bg->draw(cr, target);
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.33);
            cairo_paint(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        if (aspectFill) cairo_restore(context.cairo());
    }
    // A white glow of radius 20 around the centre, fading from 0.8 to nothing: 10 points out it is
    // at 0.4. It lies over the background and is not tied to the button's size.
    if (showsTouch_ && isHighlighted()) {
        auto cr = context.cairo();
        Point c = bounds().center();
        cairo_pattern_t* glow = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, 20);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, c.x, c.y, 20, 0, 2 * M_PI);
        cairo_fill(cr);
        // Cairo's context holds its own reference to the source, so this drops only the local one.
        cairo_pattern_destroy(glow);
    }
}

}  // namespace platform
