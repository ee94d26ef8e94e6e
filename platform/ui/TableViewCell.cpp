/*
 * Builds one table row, shows its selection state and places its parts. The constructor only
 * creates the fixed parts and assembleSubviews attaches them; the accessory, edit control and
 * delete button come and go later through pointers that are null while the part is absent.
 * layoutSubviews reads those pointers to decide how far the content moves and how wide it is, so a
 * method that adds or drops a part changes its pointer first and then lays out or asks for layout.
 * Selection and highlight are separate flags that meet in showSelection, which must run after a
 * change to either or to the selection style.
 */
#include "platform/ui/TableViewCell.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kMargin = 15;
constexpr double kAccessoryWidth = 33;
constexpr double kDeleteWidth = 82;
constexpr double kEditIndent = 38;
const Color kSelectionBlue = Color::rgb255(0, 122, 255);
const Color kSelectionGray = Color::white(0.85);

// The chevron and the check mark of the standard accessories, drawn in code.
class AccessoryGlyph : public View {
public:
    explicit AccessoryGlyph(TableViewCellAccessoryType type) : View(Rect{0, 0, 20, 20}), type_(type) {
        // Without this the glyph itself could take touches meant for the row beneath it.
        setUserInteractionEnabled(false);
    }
    void draw(GraphicsContext& context, const Rect&) override {
        auto cr = context.cairo();
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Only Checkmark has its own shape; the other types that reach this class,
        // DetailDisclosureButton included, get the chevron.
        if (type_ == TableViewCellAccessoryType::Checkmark) {
            context.setColor(kSelectionBlue);
            cairo_move_to(cr, 4, 10.5);
            cairo_line_to(cr, 8.5, 15);
            cairo_line_to(cr, 16, 5);
        } else {
            context.setColor(Color::white(0.78));
            cairo_move_to(cr, 8, 5);
            cairo_line_to(cr, 13, 10);
            cairo_line_to(cr, 8, 15);
        }
        cairo_stroke(cr);
    }

private:
    TableViewCellAccessoryType type_;
};

// A filled circle with a white bar: the delete control of edit mode.
std::shared_ptr<Image> minusCircle() {
    // Drawn on the first call and then shared by the edit controls of all cells.
    static std::shared_ptr<Image> image = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 44, 44);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0.23, 0.19);
        cairo_arc(cr, 22, 22, 20, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The bar spans 11 to 33 across and 20 to 24 down, so it is centred on the circle's middle
        // at (22, 22).
        cairo_rectangle(cr, 11, 20, 22, 4);
        cairo_fill(cr);
        cairo_destroy(cr);
        auto out = Image::fromSurface(s, 2);
        cairo_surface_destroy(s);
        return out;
    }();
    return image;
}

}  // namespace

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default, "") {}

// The style fixes fonts and colours here, while the positions wait for layoutSubviews. The views
// made here have no parent until assembleSubviews runs.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)), style_(style) {
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
    contentView_ = make<View>();
    textLabel_ = make<Label>();
    textLabel_->setFont(Font::boldSystemFont(style == TableViewCellStyle::Value2 ? 12 : 17));
    textLabel_->setHighlightedTextColor(Color::whiteColor());
    detailTextLabel_ = make<Label>();
    detailTextLabel_->setFont(Font::systemFont(style == TableViewCellStyle::Subtitle ? 13 : 17));
    detailTextLabel_->setTextColor(style == TableViewCellStyle::Value1 ? Color::rgb255(142, 142, 147) : Color::black());
    // Replaces the black that the line above gave this style.
    if (style == TableViewCellStyle::Subtitle) detailTextLabel_->setTextColor(Color::white(0.5));
    if (style == TableViewCellStyle::Value2) textLabel_->setTextColor(kSelectionBlue);
    detailTextLabel_->setHighlightedTextColor(Color::whiteColor());
    imageView_ = make<ImageView>();
    separator_ = make<View>();
    separator_->setBackgroundColor(Color::rgb255(200, 199, 204));
    separator_->setUserInteractionEnabled(false);
    selectedBackgroundView_ = make<View>();
    selectedBackgroundView_->setBackgroundColor(kSelectionBlue);
    selectedBackgroundView_->setHidden(true);
}

// The order of adding is the stacking order: the selected background has to come before the
// content view, or it would cover the labels when shown.
void TableViewCell::assembleSubviews() {
    addSubview(selectedBackgroundView_);
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
    addSubview(separator_);
}

// Clears only the delete button, highlight and selection. Texts, picture, accessory and edit mode
// survive, so whoever fills the cell again must set them anew. An override should call this one to
// keep the clearing.
void TableViewCell::prepareForReuse() {
    hideDeleteConfirmation();
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps it beneath the selected background too. Passing null just removes the old
    // view.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // Placed directly under the content view, hence above the plain background. The new view has
    // its own hidden flag, so showSelection must run afterwards to bring it in line with the
    // current state.
    if (selectedBackgroundView_) insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    showSelection();
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    // The colour goes onto whatever view is installed, a caller's own included, so a custom colour
    // has to be set after the style. Blue and Default share the blue.
    if (selectedBackgroundView_)
        selectedBackgroundView_->setBackgroundColor(style == TableViewCellSelectionStyle::Gray ? kSelectionGray
                                                                                               : kSelectionBlue);
    showSelection();
}

// Replaces any accessory in place, also one given through setAccessoryView; None leaves the cell
// without one.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_.reset();
    if (type != TableViewCellAccessoryType::None) {
        accessoryView_ = std::make_shared<AccessoryGlyph>(type);
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

// The stored accessory type is left alone, so accessoryType() does not describe a view set here.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    showSelection();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    showSelection();
}

// Derives the visible state from both flags, so ending a highlight does not hide a selection that
// still holds. With style None nothing shows, though isSelected() still reports the flag.
void TableViewCell::showSelection() {
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!on);
    // Labels turn white only over the blue; on the light gray they keep their normal colour. The
    // picture is highlighted over both.
    bool white = on && selectionStyle_ != TableViewCellSelectionStyle::Gray;
    textLabel_->setHighlighted(white);
    detailTextLabel_->setHighlighted(white);
    imageView_->setHighlighted(on);
}

void TableViewCell::setEditing(bool editing, bool animated) {
    // A repeated call must stop here, or a second edit control would be added over the first.
    if (editing == editing_) return;
    editing_ = editing;
    if (editing) {
        // Animated, the minus starts beside the row's left edge and slides in with the row, so it
        // never lies over what the row shows at its left.
        editControl_ = make<Button>(Rect{animated ? -kEditIndent : 0, 0, kEditIndent, bounds().height()});
        editControl_->setImage(minusCircle());
        // editTapped_ is looked up at the tap, so the table may set or change the action after
        // edit mode began.
        editControl_->addTarget(
            this,
            [this](Control&) {
                if (editTapped_) editTapped_();
            },
            ControlEventTouchUpInside);
        addSubview(editControl_);
    } else {
        if (editControl_) editControl_->removeFromSuperview();
        editControl_.reset();
        hideDeleteConfirmation();
    }
    if (animated) {
        // Layout runs directly inside the block so that the frame changes happen within the
        // animation; setNeedsLayout would leave them for later.
        View::animate(0.3, [&] { layoutSubviews(); });
    } else {
        setNeedsLayout();
    }
}

// A new button starts just outside the right edge and the layout slides it in: in a row 320 wide
// it goes from x 320 to 238. If the button already shows, it is kept and gets the new title and
// action. `confirm` must hold a function, as the tap calls it untested.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> confirm) {
    if (!deleteButton_) {
        deleteButton_ = make<Button>(Rect{bounds().width(), 0, kDeleteWidth, bounds().height()});
        deleteButton_->setBackgroundColor(Color::rgb255(255, 59, 48));
        deleteButton_->setFont(Font::systemFont(17));
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title);
    deleteButton_->removeTarget(nullptr);
    deleteButton_->addTarget(
        this, [confirm = std::move(confirm)](Control&) { confirm(); }, ControlEventTouchUpInside);
    View::animate(0.25, [&] { layoutSubviews(); });
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    // The pointer itself is the state: while it is set, showsDeleteConfirmation() is true and
    // layoutSubviews keeps the content shifted.
    deleteButton_.reset();
    setNeedsLayout();
}

void TableViewCell::setSeparator(const Color& color, double leftInset, bool visible) {
    separator_->setBackgroundColor(color);
    separator_->setHidden(!visible);
    separatorInset_ = leftInset;
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    double left = editControl_ ? kEditIndent : 0;
    double shift = deleteButton_ ? -kDeleteWidth : 0;
    double right = b.width();
    if (accessoryView_ && !editing_) {
        // Small accessories centre in the standard slot; wider ones keep the margin.
        Size a = accessoryView_->bounds().size;
        // The 20 point glyph in a 320 wide row gets x = 320 - 33 + 6.5 - 5 = 288.5; a view 60 wide
        // gets 320 - 15 - 60 = 245.
        double x = a.width <= kAccessoryWidth - 10 ? b.width() - kAccessoryWidth + (kAccessoryWidth - a.width) / 2 - 5
                                                   : b.width() - kMargin - a.width;
        accessoryView_->setFrame({x + shift, (b.height() - a.height) / 2, a.width, a.height});
        // Content ends 5 points before the accessory, and never reaches into the standard slot:
        // 283.5 for the glyph above, 240 for the wider view.
        right = std::min(b.width() - kAccessoryWidth, x - 5);
    }
    if (editControl_) editControl_->setFrame({0, 0, kEditIndent, b.height()});
    if (deleteButton_) deleteButton_->setFrame({b.width() - kDeleteWidth, 0, kDeleteWidth, b.height()});
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    // The delete shift moves the content without narrowing it, so labels slide left instead of
    // being truncated anew. The edit indent does narrow it, since the right end stays put.
    contentView_->setFrame({left + shift, 0, right - left, b.height()});
    separator_->setFrame({separatorInset_, b.height() - 0.5, b.width() - separatorInset_, 0.5});

    // The standard parts: the picture at the left, the labels by style.
    Rect c = contentView_->bounds();
    double x = kMargin;
    if (auto image = imageView_->image()) {
        Size s = image->size();
        double h = std::min(s.height, c.height());
        // Pictures are shrunk to the row height but never enlarged, and keep their proportions: 60
        // by 88 in a 44 high row becomes 30 by 44, and the labels then start at 60. The test
        // avoids dividing by a zero height.
        double w = s.height > 0 ? s.width * h / s.height : s.width;
        imageView_->setFrame({kMargin, (c.height() - h) / 2, w, h});
        x = kMargin + w + kMargin;
    } else {
        imageView_->setFrame({});
    }
    // A large picture can use up the row, so the width is held at zero or above.
    double width = std::max(0.0, c.width() - x - kMargin);
    Size text = textLabel_->sizeThatFits({width, c.height()});
    Size detail = detailTextLabel_->sizeThatFits({width, c.height()});
    bool hasDetail = !detailTextLabel_->text().empty() && style_ != TableViewCellStyle::Default;
    detailTextLabel_->setHidden(!hasDetail);
    switch (style_) {
        case TableViewCellStyle::Default: textLabel_->setFrame({x, 0, width, c.height()}); break;
        case TableViewCellStyle::Subtitle: {
            // Both lines are centred as one block: heights of 21 and 16 in a 44 high row start at
            // y 3.5. Without a detail text the label is centred alone.
            double total = text.height + (hasDetail ? detail.height : 0);
            double y = (c.height() - total) / 2;
            textLabel_->setFrame({x, y, width, text.height});
            detailTextLabel_->setFrame({x, y + text.height, width, detail.height});
            break;
        }
        case TableViewCellStyle::Value1: {
            // The detail takes the width it needs first, and the main label gets the rest less a
            // gap of 8: of 290 points, a detail of 80 leaves 202.
            double dw = std::min(detail.width, width);
            detailTextLabel_->setFrame({x + width - dw, 0, dw, c.height()});
            textLabel_->setFrame({x, 0, std::max(0.0, width - dw - 8), c.height()});
            break;
        }
        case TableViewCellStyle::Value2: {
            textLabel_->setTextAlignment(TextAlignment::Right);
            // The fixed 67 point column lines the titles up from row to row; the detail starts at
            // 73, which leaves a gap of 6.
            textLabel_->setFrame({x, 0, 67, c.height()});
            detailTextLabel_->setFrame({x + 73, 0, std::max(0.0, width - 73), c.height()});
            break;
        }
    }
}

}  // namespace platform
