/*
 * Runs the screen where a movie's tags are picked, added and deleted. viewDidLoad builds the bars
 * and the scroll view first, then fills the grid from the locally kept tags plus the form's own.
 * The place of a view in `allTagViews_` fixes its frame and its number, and the button handlers
 * find their view again through that number, so the three must change together. `chosenCount_`
 * follows the selected views, and `editing_` switches between typing new tags and deleting old
 * ones. The selection leaves the screen only through finish, which hands it to the delegate.
 */
#include "app/recording/publish/VideoTagsEditViewController.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "app/kit/ShellKeys.h"
#include "app/recording/publish/LocalTagsUtil.h"
#include "app/recording/publish/PublishTexts.h"
#include "app/recording/publish/PublishToast.h"
#include "app/services/WholeCharacters.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"

namespace tavo {

using platform::Color;
using platform::ControlEventTouchUpInside;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Rect;

namespace {

const Color kEditorTitleGrey = Color::rgb255(92, 92, 92);
const Color kTagGrey = Color::rgb255(170, 170, 183);
// A keyboard whose top is this close to the screen's top is leaving, not arriving.
constexpr double kKeyboardTopMargin = 10;

// `text` without white space or line breaks at either end, the full-width space among them.
std::string trimmedTag(std::string_view text) {
    // The glib calls below step from character to character and need valid UTF-8; other bytes go
    // to the plain trimming instead.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return platform::trimmed(text);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
    // Walks back a whole character at a time, because a full-width space takes three bytes. A text
    // of nothing but spaces has already moved `begin` up to `end`, so this loop is skipped and the
    // result is empty.
    while (end > begin) {
        const char* last = g_utf8_find_prev_char(begin, end);
        if (!last || !g_unichar_isspace(g_utf8_get_char(last))) break;
        end = last;
    }
    return std::string(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

VideoTagsEditViewController::VideoTagsEditViewController() = default;

// Ends the keyboard subscriptions before the members their handlers use are destroyed. After
// finish the set is already empty.
VideoTagsEditViewController::~VideoTagsEditViewController() { keyboardSubscriptions_.clear(); }

void VideoTagsEditViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    // All the tops below are offset by the status bar's height.
    const double o = statusBarOffset();
    const double h = view()->bounds().height();
    initNavigationBar();
    auto current = platform::make<platform::Label>(Rect{15, o + 53, 200, 30});
    current->setText(publish::kCurrentTagsLabel);
    current->setFont(platform::Font::boldSystemFont(15));
    current->setTextColor(kTagGrey);
    current->setBackgroundColor(Color::clear());
    view()->addSubview(current);
    // Ends 70 points above the view's bottom. With a height of 568 and an offset of 20, the top is
    // 114 and the height 384, so the bottom lies at 498.
    scrollView_ = platform::make<platform::ScrollView>(Rect{15, o + 94, 290, std::floor(h - o - 164)});
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(Color::clear());
    view()->addSubview(scrollView_);
    // The order matters from here on: the grid needs `scrollView_`, and the keyboard handlers move
    // `inputBar_`, so they are registered last.
    initInputBar();
    buildGrid();
    registerKeyboardEvents();
}

void VideoTagsEditViewController::initNavigationBar() {
    navigationBar_ = CustomNavigationBar::initWithFrame({0, statusBarOffset(), 320, CustomNavigationBar::kHeight});
    // The handlers hold the controller weakly. A strong pointer would form a ring, as the
    // controller owns the bar, the bar its buttons and the buttons their handlers.
    auto weak = weakFromThis<VideoTagsEditViewController>();
    auto left = ControlsUtil::buttonWithFrame({0, 0, 40, 44}, platform::imageNamed("actionbar_complete1_normal"),
                                              platform::imageNamed("actionbar_complete1_press"), this,
                                              [weak](platform::Control&) {
                                                  if (auto self = weak.lock()) self->finish();
                                              });
    navigationBar_->setLeftBtn(left);
    // Set again after the button is handed over, so that this frame holds whatever place the bar
    // gave it.
    left->setFrame({0, 0, 40, 44});
    auto right = ControlsUtil::buttonWithFrame({266, 0, 40, 44}, platform::imageNamed("actionbar_site_normal"),
                                               platform::imageNamed("actionbar_shooting_site_press"), this,
                                               [weak](platform::Control&) {
                                                   if (auto self = weak.lock()) self->toggleEditing();
                                               });
    navigationBar_->setRightBtn(right);
    right->setFrame({266, 0, 40, 44});
    auto title = platform::make<platform::Label>(Rect{85, 0, 150, 44});
    title->setText(publish::kTagEditorTitle);
    title->setTextColor(kEditorTitleGrey);
    title->setFont(platform::Font::boldSystemFont(20));
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setBackgroundColor(Color::clear());
    navigationBar_->setTitleView(title);
    view()->addSubview(navigationBar_);
}

void VideoTagsEditViewController::initInputBar() {
    const double h = view()->bounds().height();
    inputBar_ = platform::make<platform::ImageView>(Rect{0, h - kInputBarHeight, 320, kInputBarHeight});
    inputBar_->setImage(platform::imageNamed("input_bg"));
    inputBar_->setContentMode(platform::ContentMode::Center);
    inputBar_->setBackgroundColor(Color::whiteColor());
    inputBar_->setUserInteractionEnabled(true);
    inputField_ = platform::make<TagInputField>(Rect{18, 15, 287, 40});
    inputField_->setFont(platform::Font::boldSystemFont(13));
    inputField_->setContentVerticalAlignment(platform::ContentVerticalAlignment::Center);
    inputField_->setPlaceholder(platform::format(publish::kTagPlaceholderFormat, kMaxTagLength));
    // Through the delegate the field asks this controller whether it may take the keyboard and
    // whether a change to its text is allowed.
    inputField_->setDelegate(weakFromThis<VideoTagsEditViewController>());
    auto weak = weakFromThis<VideoTagsEditViewController>();
    inputField_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->updateSendButton();
        },
        platform::ControlEventEditingChanged);
    sendButton_ =
        ControlsUtil::buttonWithFrame({0, 0, 45, 40}, platform::imageNamed("input_send_normal"),
                                      platform::imageNamed("input_send_pressed"), this, [weak](platform::Control&) {
                                          if (auto self = weak.lock()) self->addTag();
                                      });
    inputField_->setRightView(sendButton_);
    inputBar_->addSubview(inputField_);
    view()->addSubview(inputBar_);
    // The field starts empty, so this first call leaves the send button disabled.
    updateSendButton();
}

void VideoTagsEditViewController::buildGrid() {
    // An empty local list falls back to the default tags, which are shown here without being
    // stored.
    auto list = LocalTagsUtil::localTags();
    if (list.empty()) list = LocalTagsUtil::defaultTags();
    // The form's tags that the list lacks show for this editing only.
    for (const auto& tag : tags_)
        if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(tag);
    // Every view is made before any is selected, so the pass below also reaches the tags just
    // appended from the form.
    for (const auto& text : list) makeTagView(text);
    updateContentHeight();
    for (const auto& tagView : allTagViews_) {
        // This tag is selected even when the form's list lacks it, and it uses up one of the
        // `kMaxChosen` places because it is counted as well.
        if (tagView->text() == publish::kAlwaysChosenTag) {
            tagView->setSeleted(true);
            tagView->setCanEdit(false);
            ++chosenCount_;
            continue;
        }
        for (const auto& tag : tags_)
            if (tag == tagView->text()) {
                tagView->setSeleted(true);
                ++chosenCount_;
            }
    }
}

// Two columns, filled row by row: index 0 is top left, index 1 top right, and index 5 falls in
// column 1 of row 2, the right end of the third row.
Rect VideoTagsEditViewController::frameForIndex(std::size_t index) {
    return {kColumnStep * static_cast<double>(index % 2), kRowStep * static_cast<double>(index / 2), TagView::kWidth,
            TagView::kHeight};
}

std::shared_ptr<TagView> VideoTagsEditViewController::makeTagView(const std::string& text) {
    // The size before the push is the new view's index, so frame and number match the place it is
    // about to take.
    const std::size_t index = allTagViews_.size();
    auto tagView = platform::make<TagView>(text);
    tagView->setFrame(frameForIndex(index));
    tagView->setTag(static_cast<int>(index) + kFirstTagNumber);
    auto weak = weakFromThis<VideoTagsEditViewController>();
    tagView->textBtn()->addTarget(
        this,
        [weak](platform::Control& sender) {
            if (auto self = weak.lock()) self->choose(sender);
        },
        ControlEventTouchUpInside);
    tagView->deleteBtn()->addTarget(
        this,
        [weak](platform::Control& sender) {
            if (auto self = weak.lock()) self->deleteTag(sender);
        },
        ControlEventTouchUpInside);
    scrollView_->addSubview(tagView);
    allTagViews_.push_back(tagView);
    return tagView;
}

void VideoTagsEditViewController::updateContentHeight() {
    // Rounds up so that a last row with one tag still counts: 5 tags give (5 + 1) / 2 = 3 rows,
    // and 6 tags also give 3.
    const std::size_t rows = (allTagViews_.size() + 1) / 2;
    scrollView_->setContentSize({scrollView_->bounds().width(), kRowStep * static_cast<double>(rows)});
}

// Compares the texts exactly, so tags that differ only in case count as two.
bool VideoTagsEditViewController::gridHolds(const std::string& text) const {
    return std::any_of(allTagViews_.begin(), allTagViews_.end(),
                       [&text](const auto& tagView) { return tagView->text() == text; });
}

void VideoTagsEditViewController::endEditing() { inputField_->resignFirstResponder(); }

void VideoTagsEditViewController::updateSendButton() {
    // Goes by the untrimmed text, so spaces alone enable the button; addTag then ignores the tap.
    sendButton_->setEnabled(!inputField_->text().empty());
    sendButton_->setUserInteractionEnabled(!editing_);
}

void VideoTagsEditViewController::choose(const platform::Control& textButton) {
    endEditing();
    // Undoes the numbering of makeTagView. The range check turns away a number that matches no
    // place in the grid.
    const int index = textButton.tag() - kFirstTagNumber;
    if (index < 0 || static_cast<std::size_t>(index) >= allTagViews_.size()) return;
    const auto& tagView = allTagViews_[static_cast<std::size_t>(index)];
    // The always-chosen tag stays chosen wherever it sits.
    if (!tagView->canEdit()) return;
    // Deselecting is possible at any count, while selecting needs a free place. At the limit the
    // tap only shows the toast, and neither the view nor the count changes.
    if (tagView->seleted()) {
        tagView->setSeleted(false);
        --chosenCount_;
    } else if (chosenCount_ < kMaxChosen) {
        tagView->setSeleted(true);
        ++chosenCount_;
    } else {
        PublishToast::show(publish::kTooManyChosenTags);
    }
}

void VideoTagsEditViewController::addTag() {
    // Trimming comes before all the checks, so spaces around a tag neither use up its length nor
    // hide a duplicate.
    const std::string text = trimmedTag(inputField_->text());
    if (editing_ || text.empty()) return;
    endEditing();
    // Each refusal returns before the field is cleared, so the typed text stays there to be
    // corrected.
    if (WholeCharacters::count(text) > static_cast<std::size_t>(kMaxTagLength)) {
        PublishToast::show(platform::format(publish::kTagTooLongFormat, kMaxTagLength));
        return;
    }
    if (gridHolds(text)) {
        PublishToast::show(publish::kTagExists);
        return;
    }
    if (allTagViews_.size() >= static_cast<std::size_t>(kMaxTags)) {
        PublishToast::show(publish::kTooManyTags);
        return;
    }
    // The new tag is stored locally at once, without waiting for finish, and `chosenCount_` stays
    // as it was: adding a tag does not choose it.
    makeTagView(text)->setEditing(editing_);
    LocalTagsUtil::addTagForLocalWith(text);
    updateContentHeight();
    inputField_->setText({});
    updateSendButton();
}

void VideoTagsEditViewController::toggleEditing() {
    editing_ = !editing_;
    // The keyboard goes away on entering the deleting mode, and textFieldShouldBeginEditing keeps
    // it from coming back until the mode ends.
    if (editing_) endEditing();
    updateSendButton();
    const auto& right = navigationBar_->rightBtn();
    right->setImage(platform::imageNamed(editing_ ? "actionbar_shooting_complete_normal" : "actionbar_site_normal"),
                    ControlStateNormal);
    right->setImage(
        platform::imageNamed(editing_ ? "actionbar_shooting_complete_press" : "actionbar_shooting_site_press"),
        ControlStateHighlighted);
    for (const auto& tagView : allTagViews_) tagView->setEditing(editing_);
}

void VideoTagsEditViewController::deleteTag(const platform::Control& deleteButton) {
    endEditing();
    const int index = deleteButton.tag() - kFirstTagNumber;
    if (index < 0 || static_cast<std::size_t>(index) >= allTagViews_.size()) return;
    // A copy of the pointer, not a reference into the vector: removeTagView erases the element,
    // and the copy keeps the view alive while its own button's handler is still running.
    auto tagView = allTagViews_[static_cast<std::size_t>(index)];
    // An unchosen tag goes without a question and leaves the count alone; a chosen one is asked
    // about first.
    if (!tagView->seleted()) {
        removeTagView(tagView);
        return;
    }
    auto alert = platform::make<platform::AlertView>(std::string{}, publish::kDeleteChosenTagQuestion);
    // The dialog names the view, not its place: the grid may have closed up by the answer.
    std::weak_ptr<TagView> weakTag = tagView;
    auto weak = weakFromThis<VideoTagsEditViewController>();
    // The confirming choice on the left, as in every confirming dialog of the app.
    alert->setCancelButtonTitle(publish::kConfirmDelete, [weak, weakTag] {
        auto self = weak.lock();
        auto target = weakTag.lock();
        if (!self || !target) return;
        // The view can outlive its place in the grid while something else holds it. Without this
        // check the count would drop for a tag already removed.
        if (std::find(self->allTagViews_.begin(), self->allTagViews_.end(), target) == self->allTagViews_.end()) return;
        self->removeTagView(target);
        --self->chosenCount_;
    });
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

void VideoTagsEditViewController::removeTagView(const std::shared_ptr<TagView>& tagView) {
    auto found = std::find(allTagViews_.begin(), allTagViews_.end(), tagView);
    if (found == allTagViews_.end()) return;
    const auto k = static_cast<std::size_t>(found - allTagViews_.begin());
    LocalTagsUtil::deleteTagForLocalWith(tagView->text());
    tagView->removeFromSuperview();
    // Close up the grid: each later view takes the place and number of the one before it.
    for (std::size_t i = allTagViews_.size() - 1; i > k; --i) {
        allTagViews_[i]->setFrame(frameForIndex(i - 1));
        allTagViews_[i]->setTag(static_cast<int>(i - 1) + kFirstTagNumber);
    }
    // Erased only after the loop, which still reads the old places. With 5 views and k = 1, those
    // at 4, 3 and 2 take places 3, 2 and 1, and then element 1 goes.
    allTagViews_.erase(found);
    updateContentHeight();
}

void VideoTagsEditViewController::finish() {
    // The keyboard is sent away while the subscriptions still stand; once they are cleared, later
    // keyboard changes no longer move the bar.
    endEditing();
    keyboardSubscriptions_.clear();
    std::vector<std::string> chosen;
    // The tags are collected in grid order, not in the order they were chosen. Nothing here closes
    // the screen, and if the delegate is gone the selection is dropped.
    for (const auto& tagView : allTagViews_)
        if (tagView->seleted()) chosen.push_back(tagView->text());
    if (auto delegate = delegate_.lock()) delegate->didFinishedEdit(*this, chosen);
}

bool VideoTagsEditViewController::textFieldShouldBeginEditing(platform::TextField&) { return !editing_; }

bool VideoTagsEditViewController::shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                                                const std::string& replacement) {
    const std::string& text = field.text();
    // Ranges count UTF-16 units, and the start is held to the text's length. Replacing 2 units
    // from 1 in "abcd" with "X" gives "a" + "X" + "d".
    const std::size_t start = std::min(range.location, platform::utf16Length(text));
    const std::string result =
        platform::utf16Prefix(text, start) + replacement + platform::utf16SuffixFrom(text, start + range.length);
    // A deletion passes even if the text is still over the limit afterwards, since refusing it
    // would leave no way to shorten the text.
    return replacement.empty() || WholeCharacters::count(result) <= static_cast<std::size_t>(kMaxInputLength);
}

bool VideoTagsEditViewController::textFieldShouldReturn(platform::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void VideoTagsEditViewController::registerKeyboardEvents() {
    auto& center = platform::NotificationCenter::defaultCenter();
    auto weak = weakFromThis<VideoTagsEditViewController>();
    // Both notifications lead to the same handler, so the bar also follows a keyboard that changes
    // its height while open. The handler must therefore bear being called repeatedly.
    for (const char* name : {platform::kKeyboardWillShowNotification, platform::kKeyboardWillChangeFrameNotification})
        keyboardSubscriptions_ +=
            center.addObserver(this, name, nullptr, [weak](const platform::Notification& notification) {
                if (auto self = weak.lock()) self->keyboardWillShow(notification);
            });
    keyboardSubscriptions_ += center.addObserver(this, platform::kKeyboardWillHideNotification, nullptr,
                                                 [weak](const platform::Notification&) {
                                                     if (auto self = weak.lock()) self->keyboardWillHide();
                                                 });
}

void VideoTagsEditViewController::keyboardWillShow(const platform::Notification& notification) {
    const Rect keyboard = platform::rectFromValue(notification.userInfo.get(platform::kKeyboardFrameEndKey));
    if (keyboard.y() <= kKeyboardTopMargin) return;
    // The bar sits directly on the keyboard: in a view 568 high with a keyboard of 216, its bottom
    // edge lies at 352.
    const double top = view()->bounds().height() - keyboard.height() - kInputBarHeight;
    inputBar_->setFrame({0, top, 320, kInputBarHeight});
    // The clear cover is made once and reused. It lies over the grid and the navigation bar, so
    // the first touch above the input bar only puts the keyboard away and reaches no button.
    if (!cover_) {
        cover_ = platform::make<platform::Control>();
        cover_->setBackgroundColor(Color::clear());
        cover_->setTag(kCoverTag);
        auto weak = weakFromThis<VideoTagsEditViewController>();
        cover_->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->removeCover();
            },
            platform::ControlEventTouchDown);
    }
    cover_->setFrame({0, 0, view()->bounds().width(), top});
    // Placed just below the input bar, so the field and the send button still take touches. The
    // check avoids inserting it again when the keyboard merely changes its frame.
    if (!cover_->superview()) view()->insertSubviewBelow(cover_, inputBar_.get());
}

void VideoTagsEditViewController::keyboardWillHide() {
    inputBar_->setFrame({0, view()->bounds().height() - kInputBarHeight, 320, kInputBarHeight});
    // Only taken out of the view; the member keeps the cover for the next time the keyboard
    // appears.
    if (cover_) cover_->removeFromSuperview();
}

void VideoTagsEditViewController::removeCover() {
    if (cover_) cover_->removeFromSuperview();
    endEditing();
}

}  // namespace tavo
