/*
 * Loads the composer bar, puts a growing text field where the file's plain text view sits, and
 * swaps that field between the normal and the emoticon keyboard. `load` comes first, then
 * `initUI`, since the field exists only from then on; `clickBackgroundBtn` and `switchKeyboard`
 * check for it. A change of the field's height goes through `growBy`, which resizes the bar and
 * its container together.
 */
#include "app/detail/CommentListHeaderView.h"

#include "app/detail/DetailTexts.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kFieldFontSize = 13;
constexpr double kEmoticonKeyboardWidth = 300, kEmoticonKeyboardHeight = 216;
const Color kFieldTextColor = Color::white(143 / 255.0);
const Color kFieldBackground = Color::white(251 / 255.0);

}  // namespace

bool CommentGrowingTextView::shouldChangeText(TextRange range, const std::string& replacement) {
    // Only the bare prefix goes at once; with text typed after it a backspace takes one character.
    if (replacement.empty() && range.length == 1 && !playholderReplyName_.empty() && text() == playholderReplyName_) {
        // The field is emptied here, so the result is false: the pending deletion must not run on
        // the new text. With "回复 Ann：" alone one backspace clears it; with "回复 Ann：hi" the texts
        // differ and the base class decides.
        internalTextView()->setText("");
        setText("");
        return false;
    }
    return GrowingTextView::shouldChangeText(range, replacement);
}

CommentListHeaderView::CommentListHeaderView() {
    outlets_.bind("photoView", photoView_);
    outlets_.bind("faceBtn", faceBtn_);
    outlets_.bind("textView", textView_);
    outlets_.bind("backgroundBtn", backgroundBtn_);
    outlets_.bind("titleLabel", titleLabel_);
    outlets_.bind("countLabel", countLabel_);
    outlets_.bind("replyButton", replyButton_);
    outlets_.bind("placeHolderView", placeHolderView_);
    outlets_.bind("textViewBgView", textViewBgView_);
    outlets_.bind("containerView", containerView_);
}

bool CommentListHeaderView::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

std::shared_ptr<CommentListHeaderView> CommentListHeaderView::load(std::string_view fileName) {
    auto objects = InterfaceLoader::load(fileName, nullptr);
    auto bar =
        objects && !objects->empty() ? std::dynamic_pointer_cast<CommentListHeaderView>(objects->front()) : nullptr;
    // The photo, title, count and text background parts are not required here, so their getters
    // may give null on a bar that loaded.
    if (!bar || !bar->faceBtn_ || !bar->textView_ || !bar->backgroundBtn_ || !bar->replyButton_ ||
        !bar->placeHolderView_ || !bar->containerView_) {
        logError("detail", "the composer bar's interface file did not load whole");
        return nullptr;
    }
    return bar;
}

void CommentListHeaderView::initUI() {
    // The bar holds this button, so the handler holds the bar weakly; a strong pointer would keep
    // both alive for good.
    backgroundBtn_->addTarget(
        this,
        [weak = weakFromThis<CommentListHeaderView>()](Control&) {
            if (auto self = weak.lock()) self->clickBackgroundBtn();
        },
        ControlEventTouchUpInside);

    hp_textView_ = make<CommentGrowingTextView>(Rect{6, 3, 240, 40});
    hp_textView_->setFrame(textView_->frame());
    hp_textView_->setContentInset({0, 5, 0, 5});
    hp_textView_->setMinNumberOfLines(kMinLines);
    hp_textView_->setMaxNumberOfLines(kMaxLines);
    hp_textView_->setReturnKeyType(ReturnKeyType::Send);
    hp_textView_->setFont(Font::boldSystemFont(kFieldFontSize));
    hp_textView_->setTextColor(kFieldTextColor);
    hp_textView_->setBackgroundColor(kFieldBackground);
    hp_textView_->setPlaceholder(detail::kCommentFieldPlaceholder);
    hp_textView_->internalTextView()->setScrollIndicatorInsets({5, 0, 5, 0});
    hp_textView_->setAutoresizingMask(AutoresizingFlexibleWidth);
    textView_->setHidden(true);  // only a marker of the field's place

    addSubview(containerView_);
    auto fieldBackground = make<ImageView>(containerView_->bounds());
    if (auto picture = imageNamed("comment_textfieled"))
        fieldBackground->setImage(picture->resizable({19, 13, 19, 52}));
    fieldBackground->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // The picture goes under the placeholder so that it does not hide it; the field is then added
    // on top of both.
    containerView_->insertSubviewBelow(fieldBackground, placeHolderView_.get());
    containerView_->addSubview(hp_textView_);
    containerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    bringSubviewToFront(replyButton_.get());  // the field's background runs under it
    // One line of the field's font need not be as tall as the marker: the bar takes the
    // difference upward, so the field keeps its margins inside the rounded picture.
    growBy(hp_textView_->frame().height() - textView_->frame().height());
}

void CommentListHeaderView::clickBackgroundBtn() {
    if (hp_textView_) hp_textView_->resignFirstResponder();
    if (auto delegate = delegate_.lock()) delegate->clickbgBtn();
}

void CommentListHeaderView::growBy(double change) {
    if (change == 0) return;
    // The field keeps its place from the container's top, so the container grows by as
    // much and keeps its own top margin; the bar grows upward and keeps its bottom edge.
    const Rect container = containerView_->frame();
    const Rect bar = frame();
    // Both frames are read before either is set: resizing the bar lets the container's flexible
    // top margin move it, and the saved frame puts it back. With `change` 16, a bar at y 400 and
    // 50 high goes to y 384 and 66 high, so its bottom stays at 450.
    setFrame({bar.x(), bar.y() - change, bar.width(), bar.height() + change});
    containerView_->setFrame({container.x(), container.y(), container.width(), container.height() + change});
}

void CommentListHeaderView::switchKeyboard(std::weak_ptr<FacialViewDelegate> emoticons) {
    if (!hp_textView_) return;
    faceBtn_->setTag(faceBtn_->tag() == kFaceKeyboard ? kFaceEmoticons : kFaceKeyboard);
    auto inner = hp_textView_->internalTextView();
    // Text and caret are taken before the field gives up focus and put back at the end, the text
    // first, since setting it can move the caret.
    const std::string text = inner->text();
    const TextRange caret = inner->selectedRange();
    // Focus is dropped and taken again around the change of input view so that the field comes
    // back with the new keyboard.
    inner->resignFirstResponder();
    if (faceBtn_->tag() == kFaceEmoticons) {
        auto keyboard = make<FacialView>(Rect{0, 0, kEmoticonKeyboardWidth, kEmoticonKeyboardHeight});
        keyboard->setDelegate(std::move(emoticons));
        inner->setInputView(keyboard);
    } else {
        // No input view means the system keyboard.
        inner->setInputView(nullptr);
        inner->reloadInputViews();
    }
    inner->becomeFirstResponder();
    inner->setText(text);
    inner->setSelectedRange(caret);
}

}  // namespace tavo
