/*
 * Runs the feedback form from its first appearance to the server's answer. The first
 * viewWillAppear builds the page; later ones only take back the delegate of the shared
 * ProtocolTools, which viewWillDisappear gives up. Edits pass through the text delegate methods,
 * which hold the texts to their limits and keep the counter current. A submit goes through
 * parseContent and addFeedbackWithContent, and one of the two protocol callbacks ends it. The
 * submit button is disabled when the request goes out and enabled by the callback, so a second
 * press meanwhile sends nothing.
 */
#include "app/accounts/VQFeedbackViewController.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/SubpageTitleBar.h"
#include "app/accounts/VQFeedbackTextLimit.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

// Both outlet tables are in category order, and the index is the category number behind the tags
// and selectedCategory, so they must be reordered together. The names, spelling included, are the
// keys the outlets are bound under.
constexpr std::array<const char*, VQFeedbackViewController::kCategoryCount> kCheckBoxOutlets{
    "vSuggestCheckBox",   "vExpierenceCheckBox", "vVideoSourceCheckBox",
    "vCantCacheCheckBox", "vCrashCheckBox",      "vCantPlayCheckBox"};
constexpr std::array<const char*, VQFeedbackViewController::kCategoryCount> kTitleButtonOutlets{
    "vSuggestBtn", "vExpierenceBtn", "vVideoSourceBtn", "vCantCacheBtn", "vCrashBtn", "vCantPlayBtn"};
constexpr const char* kSelectedCheckPicture = "ic_agree_pressed@2x.png";
constexpr const char* kProtocolKey = "protocol";
constexpr double kShortToast = 1.0;
constexpr double kAnswerToast = 2.0;
constexpr double kKeyboardContentHeight = 630;

// Category 0 has the tags 1000 and 2000, category 5 has 1005 and 2010. The two ranges do not
// overlap, so a tag alone tells which control was pressed.
int titleTagOf(int category) { return 2 * (VQFeedbackViewController::kFirstCheckBoxTag + category); }

// A text of nothing but spaces and tabs comes back empty. Line breaks are not trimmed.
std::string trimmedOfBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Acceptance needs a code that reads 0; an answer without one proves nothing.
bool accepted(const Dictionary& answer) {
    const Value& code = answer.get("error")["code"];
    // The code may arrive as a number or as text, so 0 and "0" both pass, and a value of another
    // type is refused.
    if (code.isNumber()) return code.integerValue() == 0;
    return code.isText() && code.text() == "0";
}

}  // namespace

VQFeedbackViewController::VQFeedbackViewController() : VQBaseViewController("VQFeedbackViewController") {
    for (int category = 0; category < kCategoryCount; ++category) {
        outlets().bind(kCheckBoxOutlets[category], checkBoxes_[category]);
        outlets().bind(kTitleButtonOutlets[category], titleButtons_[category]);
    }
    outlets().bind("checkBoxBackView", checkBoxBackView_);
    outlets().bind("vTextView", vTextView_);
    outlets().bind("vTextNumberLabel", vTextNumberLabel_);
    outlets().bind("vContactTextField", vContactTextField_);
    outlets().bind("vSubmitBtn", vSubmitBtn_);
    outlets().bind("vContentScrollView", vContentScrollView_);
}

VQFeedbackViewController::~VQFeedbackViewController() {
    if (protocolTools_) protocolTools_->setDelegate({});
}

void VQFeedbackViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The bar doubles as the mark that the page is built. This method runs at each appearance, and
    // a second pass through the block would add the button targets again. The bar is made first
    // because initContentScrollView places the form by its frame.
    if (!navgationBar_) {
        initNavgationBarView();
        initContentScrollView();
        if (vTextView_) vTextView_->setPlaceholder(accounts::kFeedbackPlaceholder);
        initCheckButton();
        initTextView();
    }
    if (protocolTools_) protocolTools_->setDelegate(weakFromThis<VQFeedbackViewController>());
}

void VQFeedbackViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    // The tools object is shared, so a page leaving the screen gives up its answers.
    // viewWillAppear sets the delegate again if the page comes back.
    if (protocolTools_) protocolTools_->setDelegate({});
}

void VQFeedbackViewController::initNavgationBarView() {
    if (!navgationBar_) navgationBar_ = SubpageTitleBar::add(*this, accounts::kFeedbackTitle);
}

void VQFeedbackViewController::backToPreNav() { SubpageTitleBar::popPage(); }

void VQFeedbackViewController::initContentScrollView() {
    if (!vContentScrollView_) return;
    const auto& root = view();
    const double barBottom = navgationBar_ ? navgationBar_->frame().maxY() : statusBarOffset();
    const double width = root->bounds().width();
    const double height = root->bounds().height();
    // With a bar ending at 64, a status bar offset of 20 and a view 568 high, the frame starts at
    // 44 and is 504 high. The content is then 509, five points more than the frame, which leaves a
    // little to scroll.
    vContentScrollView_->setFrame({root->bounds().x(), barBottom - statusBarOffset(), width, height - barBottom});
    vContentScrollView_->setContentSize({width, height - barBottom + 5});
    // The form lies under the title bar, which stays in front.
    if (navgationBar_) root->bringSubviewToFront(navgationBar_.get());
}

void VQFeedbackViewController::initCheckButton() {
    auto selected = platform::imageNamed(kSelectedCheckPicture);
    for (int category = 0; category < kCategoryCount; ++category) {
        const auto& box = checkBoxes_[category];
        const auto& title = titleButtons_[category];
        // A category that lacks either control is skipped whole, so neither of the two gets a tag
        // or a target here.
        if (!box || !title) continue;
        box->setTag(kFirstCheckBoxTag + category);
        title->setTag(titleTagOf(category));
        box->setImage(selected, platform::ControlStateSelected);
        // Both controls of a category lead to the same method, which tells them apart by tag. The
        // weak capture makes a press after the page is gone do nothing.
        for (const auto& control : {box, title}) {
            control->addTarget(
                this,
                [weak = weakFromThis<VQFeedbackViewController>()](platform::Control& pressed) {
                    if (auto self = weak.lock()) self->checkWithButton(pressed);
                },
                platform::ControlEventTouchDown);
        }
    }
    // Category 0 starts selected, so an untouched form has a category. This must follow the loop,
    // because checkWithButton works from the tags set there.
    if (checkBoxes_[0]) checkWithButton(*checkBoxes_[0]);
}

void VQFeedbackViewController::initTextView() {
    if (vTextView_) vTextView_->setDelegate(weakFromThis<VQFeedbackViewController>());
    if (vContactTextField_) vContactTextField_->setDelegate(weakFromThis<VQFeedbackViewController>());
    showCount(0);
    if (vTextView_) vTextView_->setPlaceholder(accounts::kFeedbackPlaceholder);
    if (vSubmitBtn_) {
        vSubmitBtn_->addTarget(
            this,
            [weak = weakFromThis<VQFeedbackViewController>()](platform::Control&) {
                if (auto self = weak.lock()) self->parseContent();
            },
            platform::ControlEventTouchUpInside);
    }
}

void VQFeedbackViewController::checkWithButton(platform::View& button) {
    // Either kind of tag leads to the category: 1003 gives 3 directly, and 2006 is even, halves to
    // 1003 and gives 3 too. A tag such as 2007 fits neither range and leaves the selection as it
    // was.
    const int tag = button.tag();
    int category = -1;
    if (tag >= kFirstCheckBoxTag && tag < kFirstCheckBoxTag + kCategoryCount)
        category = tag - kFirstCheckBoxTag;
    else if (tag % 2 == 0 && tag / 2 >= kFirstCheckBoxTag && tag / 2 < kFirstCheckBoxTag + kCategoryCount)
        category = tag / 2 - kFirstCheckBoxTag;
    if (category < 0 || !checkBoxBackView_) return;
    // Clearing every category before selecting one pair leaves a single category selected whatever
    // the state before, and pressing the selected one again keeps it. The controls are looked up
    // by tag inside checkBoxBackView_, so a control outside it is not changed.
    for (int other = 0; other < kCategoryCount; ++other) {
        for (int otherTag : {kFirstCheckBoxTag + other, titleTagOf(other)}) {
            if (auto control = std::dynamic_pointer_cast<platform::Control>(checkBoxBackView_->viewWithTag(otherTag)))
                control->setSelected(false);
        }
    }
    for (int ownTag : {kFirstCheckBoxTag + category, titleTagOf(category)}) {
        if (auto control = std::dynamic_pointer_cast<platform::Control>(checkBoxBackView_->viewWithTag(ownTag)))
            control->setSelected(true);
    }
}

int VQFeedbackViewController::selectedCategory() const {
    // The title buttons decide here, as they do in parseContent, not the check boxes. With none
    // selected the result is -1.
    for (int category = 0; category < kCategoryCount; ++category)
        if (titleButtons_[category] && titleButtons_[category]->isSelected()) return category;
    return -1;
}

std::string VQFeedbackViewController::feedbackText() const {
    if (!vTextView_ || vTextView_->isUsingPlaceholder()) return {};
    std::string text = trimmedOfBlanks(vTextView_->text());
    // The flag above covers the placeholder while the view shows it as such. This test also drops
    // the same wording when it stands as ordinary text, so a user who types exactly those words
    // sends no text.
    return text == accounts::kFeedbackPlaceholder ? std::string() : text;
}

void VQFeedbackViewController::parseContent() {
    closeKeyboards();
    std::string content;
    // A selected title is followed by a semicolon and then the text: the title A and the text b
    // make "A;b".
    for (const auto& title : titleButtons_)
        if (title && title->isSelected()) content += title->titleForState(platform::ControlStateNormal) + ";";
    const std::string contact = vContactTextField_ ? vContactTextField_->text() : std::string();
    const std::string text = feedbackText();
    content += text;
    // Only category 0 must come with a text. Another category is sent with its title alone when
    // the text is empty.
    if (text.empty() && selectedCategory() == 0) {
        Tools::showToastInWindow(accounts::kFeedbackEmptySuggestionText, kShortToast);
        return;
    }
    addFeedbackWithContent(content, contact);
}

void VQFeedbackViewController::addFeedbackWithContent(const std::string& content, const std::string& contract) {
    if (!protocolTools_) initProtocolTools();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString(keys::kNoNetworkKey), kShortToast);
        return;
    }
    // Disabled only after the network check, so a submit without a network leaves the button ready
    // for another try.
    if (vSubmitBtn_) vSubmitBtn_->setEnabled(false);
    // The callbacks compare this entry of the user info with kProtocol before they act, so it has
    // to go out with the request.
    protocolTools_->addFeedbackWithContent(Value(content), Value(contract), Dictionary{{kProtocolKey, kProtocol}});
}

void VQFeedbackViewController::initProtocolTools() {
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<VQFeedbackViewController>());
}

void VQFeedbackViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (vSubmitBtn_) vSubmitBtn_->setEnabled(true);
    if (userInfo.get(kProtocolKey).stringValue() != kProtocol) return;
    Tools::showToastInWindow(accounts::kFeedbackFailedText, kAnswerToast);
}

void VQFeedbackViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (vSubmitBtn_) vSubmitBtn_->setEnabled(true);
    // Answers to other requests made through the shared tools stop here, so they neither show a
    // toast nor close this page.
    if (userInfo.get(kProtocolKey).stringValue() != kProtocol) return;
    if (!accepted(result)) {
        // A refusal keeps the page open with the typed text still in it, so the user can submit
        // again.
        Tools::showToastInWindow(accounts::kFeedbackFailedText, kAnswerToast);
        return;
    }
    Tools::showToastInWindow(accounts::kFeedbackSentText, kAnswerToast);
    backToPreNav();
}

// MARK: - Text field

void VQFeedbackViewController::textFieldDidBeginEditing(platform::TextField& field) {
    const std::string cut = VQFeedbackTextLimit::prefix(field.text(), VQFeedbackTextLimit::kContactLimit);
    // The text is set only when the cut took something off, so a contact within the limit is left
    // alone.
    if (cut != field.text()) field.setText(cut);
    if (!vContentScrollView_) return;
    // The taller content gives the scroll view room to bring the band from 500 to 600 into view
    // during editing. restContentSize takes the extra height back.
    vContentScrollView_->setContentSize({320, kKeyboardContentHeight});
    vContentScrollView_->scrollRectToVisible({0, 500, 320, 100}, true);
}

bool VQFeedbackViewController::shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                                             const std::string& replacement) {
    if (&field != vContactTextField_.get()) return true;
    // Deleting is always allowed, even from a contact that is over the limit.
    if (replacement.empty()) return true;
    // An edit that would pass the limit is refused whole, unlike in the text view, which takes the
    // part that fits: with 98 units in the field, 3 more pasted at the end change nothing.
    return VQFeedbackTextLimit::fits(field.text(), range, replacement, VQFeedbackTextLimit::kContactLimit);
}

void VQFeedbackViewController::textFieldDidEndEditing(platform::TextField& field) {
    const std::string cut = VQFeedbackTextLimit::prefix(field.text(), VQFeedbackTextLimit::kContactLimit);
    if (cut != field.text()) field.setText(cut);
}

bool VQFeedbackViewController::textFieldShouldReturn(platform::TextField& field) {
    restContentSize();
    field.resignFirstResponder();
    return true;
}

// MARK: - Text view

void VQFeedbackViewController::textViewDidChange(platform::TextView& view) {
    showCount(vTextView_ && vTextView_->isUsingPlaceholder() ? 0 : VQFeedbackTextLimit::length(view.text()));
}

bool VQFeedbackViewController::shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                                       const std::string& replacement) {
    // A replacement that is just a line break closes the keyboard and is not entered. A break
    // inside a longer paste is kept as text.
    if (replacement == "\n") {
        restContentSize();
        view.resignFirstResponder();
        return false;
    }
    // The placeholder is no text of the user's: a change replaces it whole.
    const bool placeholderShows = vTextView_ && vTextView_->isUsingPlaceholder() && &view == vTextView_.get();
    const std::string current = placeholderShows ? std::string() : view.text();
    // The range counts positions in the placeholder, which current leaves out, so it is moved to
    // the start of the empty text.
    if (placeholderShows) range = {0, 0};
    // Deletions and edits that fit are left to the view. An edit that goes over is carried out
    // below by hand, which is why the method then returns false: with 145 units in the view, 10
    // plain letters pasted at the end put 5 in.
    if (replacement.empty() || VQFeedbackTextLimit::fits(current, range, replacement, VQFeedbackTextLimit::kTextLimit))
        return true;
    std::string limited =
        VQFeedbackTextLimit::replacedWithin(current, range, replacement, VQFeedbackTextLimit::kTextLimit);
    if (placeholderShows) {
        // Put the user's text in through the placeholder's own change handling.
        vTextView_->setText(vTextView_->placeholder() + limited);
        // This takes the view out of its placeholder state and then tells the delegate, so
        // textViewDidChange refreshes the count on this path.
        vTextView_->textDidChange();
    } else {
        view.setText(std::move(limited));
        // Called directly so that the counter follows the text set by hand.
        textViewDidChange(view);
    }
    return false;
}

void VQFeedbackViewController::textViewDidBeginEditing(platform::TextView&) {
    // An empty placeholder clears the hint from the view for editing. If the user's text is
    // showing, setPlaceholder only stores the value and the text stays.
    if (vTextView_) vTextView_->setPlaceholder("");
    if (!vContentScrollView_) return;
    vContentScrollView_->setContentSize({320, kKeyboardContentHeight});
    vContentScrollView_->scrollRectToVisible({0, 400, 320, 100}, true);
}

void VQFeedbackViewController::textViewDidEndEditing(platform::TextView& view) {
    if (view.text().empty() && vTextView_) vTextView_->setPlaceholder(accounts::kFeedbackPlaceholder);
}

// MARK: - Helpers

void VQFeedbackViewController::showCount(std::size_t length) {
    if (vTextNumberLabel_)
        vTextNumberLabel_->setText(std::to_string(length) + "/" + std::to_string(VQFeedbackTextLimit::kTextLimit));
}

void VQFeedbackViewController::closeKeyboards() {
    if (vTextView_) vTextView_->resignFirstResponder();
    if (vContactTextField_) vContactTextField_->resignFirstResponder();
}

void VQFeedbackViewController::restContentSize() {
    if (!vContentScrollView_) return;
    // Replaces the 630-point content used during editing: a view 568 high gets 568 - 44 + 5 = 529.
    vContentScrollView_->setContentSize({view()->bounds().width(), view()->bounds().height() - 44 + 5});
}

}  // namespace tavo
