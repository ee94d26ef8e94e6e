/*
 * Wraps a text view and a placeholder label, and keeps the height of the whole fitted to the text.
 * The text view reports to a private Relay, which passes questions and news on to this view's
 * delegate and sends changes through shouldChangeText() and textChanged(). A change of text, font,
 * inset or line limits ends in refreshHeight(), which sets a new frame, and setFrame() lays out
 * both subviews.
 */
#include "platform/ui/GrowingTextView.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Hands the inner text view's questions and news to the growing view.
class GrowingTextView::Relay : public TextViewDelegate {
public:
    explicit Relay(GrowingTextView* owner) : owner_(owner) {}
    bool textViewShouldBeginEditing(TextView&) override {
        // Without a delegate the answer is yes, here and for the end of editing.
        auto d = owner_->delegate();
        return !d || d->growingTextViewShouldBeginEditing(*owner_);
    }
    void textViewDidBeginEditing(TextView&) override {
        if (auto d = owner_->delegate()) d->growingTextViewDidBeginEditing(*owner_);
    }
    bool textViewShouldEndEditing(TextView&) override {
        auto d = owner_->delegate();
        return !d || d->growingTextViewShouldEndEditing(*owner_);
    }
    void textViewDidEndEditing(TextView&) override {
        if (auto d = owner_->delegate()) d->growingTextViewDidEndEditing(*owner_);
    }
    bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& replacement) override {
        return owner_->shouldChangeText(range, replacement);
    }
    void textViewDidChange(TextView&) override { owner_->textChanged(); }
    void textViewDidChangeSelection(TextView&) override {
        if (auto d = owner_->delegate()) d->growingTextViewDidChangeSelection(*owner_);
    }

private:
    GrowingTextView* owner_;  // owns this relay
};

GrowingTextView::GrowingTextView() : GrowingTextView(Rect{0, 0, 240, 36}) {}

GrowingTextView::GrowingTextView(const Rect& frame) : View(frame) {
    textView_ = make<TextView>(Rect{{}, frame.size});
    textView_->setShowsHorizontalScrollIndicator(false);
    textView_->setBackgroundColor(Color::clear());
    relay_ = std::make_shared<Relay>(this);
    textView_->setDelegate(relay_);
    placeholder_ = make<Label>();
    placeholder_->setTextColor(Color::white(0.7));
    placeholder_->setFont(textView_->font());
}

// internalTextView() shares ownership, so the text view may outlive this view; clearing its
// delegate keeps it from reaching the relay's raw owner pointer.
GrowingTextView::~GrowingTextView() { textView_->setDelegate({}); }

void GrowingTextView::assembleSubviews() {
    addSubview(textView_);
    // Added after the text view, so the placeholder lies above it.
    addSubview(placeholder_);
}

void GrowingTextView::setText(std::string text) {
    textView_->setText(std::move(text));
    textChanged();
}

void GrowingTextView::setPlaceholder(std::string text) {
    placeholder_->setText(std::move(text));
    setNeedsLayout();
}

void GrowingTextView::setFont(const Font& font) {
    textView_->setFont(font);
    placeholder_->setFont(font);
    refreshHeight();
}

void GrowingTextView::setContentInset(const EdgeInsets& inset) {
    inset_ = inset;
    setNeedsLayout();
    refreshHeight();
}

void GrowingTextView::setMinNumberOfLines(int lines) {
    minLines_ = std::max(1, lines);
    refreshHeight();
}

void GrowingTextView::setMaxNumberOfLines(int lines) {
    maxLines_ = std::max(1, lines);
    refreshHeight();
}

void GrowingTextView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    // Laid out at once, so that within refreshHeight()'s animation the subviews change together
    // with the outer frame.
    layoutSubviews();
}

void GrowingTextView::layoutSubviews() {
    Rect inner = bounds().inset(inset_);
    textView_->setFrame(inner);
    // The placeholder starts where the text does: with inner at x 5 and a left container inset of
    // 8, it is placed at x 13.
    const EdgeInsets& t = textView_->textContainerInset();
    placeholder_->setFrame({inner.x() + t.left, inner.y() + t.top, std::max(0.0, inner.width() - t.left - t.right),
                            textView_->font().lineHeight()});
    placeholder_->setHidden(!text().empty());
}

double GrowingTextView::heightForLines(int lines) const {
    const EdgeInsets& t = textView_->textContainerInset();
    // With a line height of 17.9 and insets of 8 and 8, three lines take 53.7, rounded up to 54,
    // plus 16: 70.
    return std::ceil(textView_->font().lineHeight() * lines) + t.top + t.bottom;
}

bool GrowingTextView::shouldChangeText(TextRange range, const std::string& replacement) {
    // Keeps this view alive should the delegate drop its last other reference during the calls
    // below.
    auto self = sharedFromThis<GrowingTextView>();
    if (text().empty() && replacement.empty()) return false;
    auto d = delegate();
    if (d)
        if (auto answer = d->shouldChangeTextInRange(*this, range, replacement)) return *answer;
    // Reached only if the delegate gave no answer above. No opinion on the return key counts as
    // no, and the line feed goes in.
    if (replacement == "\n" && d) {
        if (d->growingTextViewShouldReturn(*this).value_or(false)) {
            resignFirstResponder();
            return false;
        }
    }
    return true;
}

void GrowingTextView::textChanged() {
    auto self = sharedFromThis<GrowingTextView>();
    placeholder_->setHidden(!text().empty());
    refreshHeight();
    if (auto d = delegate()) d->growingTextViewDidChange(*this);
}

void GrowingTextView::refreshHeight() {
    if (!textView_) return;
    double lo = heightForLines(minLines_), hi = heightForLines(maxLines_);
    // std::clamp needs its bounds in order, so a minimum above the maximum wins. With limits of 36
    // and 76, a text height of 120 gives 76, to which the content inset is added.
    double wanted = std::clamp(textView_->textHeight(), lo, std::max(lo, hi)) + inset_.top + inset_.bottom;
    Rect f = frame();
    // A difference under half a point neither moves the frame nor disturbs the delegate.
    if (std::abs(wanted - f.height()) < 0.5) return;
    auto self = sharedFromThis<GrowingTextView>();
    auto d = delegate();
    if (d) d->willChangeHeight(*this, wanted);
    Rect next{f.x(), f.y(), f.width(), wanted};
    // Weak, because an animation may finish after the view is gone.
    auto finish = [weak = std::weak_ptr<GrowingTextView>(self), wanted](bool) {
        auto view = weak.lock();
        if (!view) return;
        // The caret is brought into sight only once the new height is in place.
        view->textView_->scrollToCaret();
        if (auto del = view->delegate()) del->didChangeHeight(*view, wanted);
    };
    if (animate_) {
        View::animate(
            kHeightAnimationDuration, [&] { setFrame(next); }, finish);
    } else {
        setFrame(next);
        // Without animation the same ending runs at once, so didChangeHeight follows
        // willChangeHeight either way.
        finish(true);
    }
}

}  // namespace platform
