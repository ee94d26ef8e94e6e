/*
 * Runs the panel where the user edits the text of a share, keeping it within kTextLimit and clear
 * of the keyboard. A video or topic fills a parameter dictionary and the text view; edits then
 * pass through the text view's delegate calls, and getParamsDictionary adds the final text.
 * Lengths, ranges and the caret count UTF-16 units, while the strings are UTF-8, so positions are
 * converted before a string is cut. The panel must be owned by a shared pointer before it is
 * filled, because it hands out references to itself as delegate and observer.
 */
#include "app/accounts/ShareContentView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/accounts/AccountKeys.h"
#include "app/accounts/ShareText.h"
#include "app/accounts/ShareView.h"
#include "app/records/VQTopicItem.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Keyboard.h"

namespace tavo {

using platform::Value;

namespace {

constexpr double kPortraitWidth = 320;
constexpr double kPortraitPanelHeight = 214;
// In landscape the panel rises by this fixed amount, whatever the keyboard's height.
constexpr double kLandscapeKeyboardLift = 60;

// Widths are compared exactly, which works because callers round them down first. A width that is
// neither of these nor kPortraitWidth leaves the panel where it is.
bool isLandscape(double width) { return width == 568 || width == 480; }

std::string orEmpty(const MaybeText& text) { return text.value_or(std::string()); }

// The text panel's picture of a video: the medium picture, else the others, else the
// site's default share picture from the server switches.
std::string videoPicture(const Video& video) {
    // A picture that is present but empty is passed over just like a missing one.
    for (const MaybeText* picture : {&video.mimg(), &video.img(), &video.bimg()})
        if (*picture && !(*picture)->empty()) return **picture;
    return orEmpty(stringWithObject(StorageTools::valueForKey(keys::kShareDefaultImageSetting)));
}

}  // namespace

ShareContentView::ShareContentView() {
    outlets_.bind("titleLabel", titleLabel_);
    outlets_.bind("contentTextView", contentTextView_);
    outlets_.bind("numberLabel", numberLabel_);
    outlets_.bind("webUrlLabel", webUrlLabel_);
    outlets_.bind("shareContentViewPanel", shareContentViewPanel_);
    outlets_.bind("closeButton", closeButton_);
    outlets_.bind("shareButton", shareButton_);
}

bool ShareContentView::setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) {
    return outlets_.set(name, view);
}

// Button actions are not handled here but passed on to the action target.
platform::InterfaceAction ShareContentView::actionNamed(std::string_view name) {
    return forwardedAction(actionTarget_, name);
}

// Puts the panel in its resting place. At 568 by 320 its centre is (284, 160); at 320 by 568 its
// top is 568 - 214 = 354. The close button is stretched over the whole view in both cases.
void ShareContentView::freshUI() {
    hasParams_ = true;
    const double width = std::floor(bounds().width());
    const double height = std::floor(bounds().height());
    if (isLandscape(width)) {
        if (shareContentViewPanel_) shareContentViewPanel_->setCenter({std::floor(width / 2), std::floor(height / 2)});
    } else if (width == kPortraitWidth) {
        if (shareContentViewPanel_)
            shareContentViewPanel_->setFrame({0, height - kPortraitPanelHeight, width, kPortraitPanelHeight});
    } else {
        return;
    }
    if (closeButton_) closeButton_->setFrame({0, 0, width, height});
}

void ShareContentView::freshPanelUI(int kind) {
    shareContentViewType_ = kind;
    // A kind outside the list of headings is stored but leaves the title unchanged; the check also
    // keeps a negative value from becoming a huge index.
    if (titleLabel_ && kind >= 0 && kind < static_cast<int>(accounts::kShareHeadings.size()))
        titleLabel_->setText(accounts::kShareHeadings[static_cast<std::size_t>(kind)]);
    if (observingKeyboard_) return;  // observed once, for the panel's life
    observingKeyboard_ = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observers hold the panel weakly, so being registered does not keep it alive.
    std::weak_ptr<ShareContentView> weak = sharedFromThis<ShareContentView>();
    keyboardWillShow_ = center.addObserver(
        this, platform::kKeyboardWillShowNotification, nullptr, [weak](const platform::Notification& notification) {
            auto self = weak.lock();
            if (!self) return;
            const platform::Rect end =
                platform::rectFromValue(notification.userInfo.get(platform::kKeyboardFrameEndKey));
            const double duration = notification.userInfo.get(platform::kKeyboardAnimationDurationKey).doubleValue();
            // Takes the keyboard's own duration so that the panel moves in step with it.
            platform::View::animate(duration, [&] { self->adjustPanelsWithKeyBordHeight(end.height()); });
        });
    keyboardWillHide_ = center.addObserver(this, platform::kKeyboardWillHideNotification, nullptr,
                                           [weak](const platform::Notification&) {
                                               if (auto self = weak.lock()) self->adjustPanelsWithKeyBordHeight(0);
                                           });
}

// The editable text starts as the bare title. The introduction is set to empty, which also
// replaces one left by an earlier fill.
void ShareContentView::freshPanelUI(int kind, const Video& video) {
    paramsDictionary_.set(accounts::kTitle, Value(orEmpty(video.title())));
    paramsDictionary_.set(accounts::kIntroduce, Value(""));
    paramsDictionary_.set(accounts::kWebUrl, Value(orEmpty(video.web_url())));
    paramsDictionary_.set(accounts::kImageUrl, Value(videoPicture(video)));
    fill(kind, orEmpty(video.title()), orEmpty(video.web_url()));
}

void ShareContentView::freshPanelUI(int kind, const VQTopicItem& topic) {
    paramsDictionary_.set(accounts::kTitle, Value(orEmpty(topic.title())));
    paramsDictionary_.set(accounts::kIntroduce, Value(""));
    paramsDictionary_.set(accounts::kWebUrl, Value(orEmpty(topic.Web_url())));
    paramsDictionary_.set(accounts::kImageUrl, Value(orEmpty(topic.img())));
    // Only the editable text gets the topic wording; the title parameter above keeps the plain
    // title.
    fill(kind, platform::format(accounts::kTopicShareTitle, orEmpty(topic.title()).c_str()), orEmpty(topic.Web_url()));
}

void ShareContentView::fill(int kind, std::string text, std::string webUrl) {
    freshPanelUI(kind);
    hasParams_ = true;
    if (contentTextView_) {
        contentTextView_->setText(std::move(text));
        contentTextView_->setDelegate(sharedFromThis<ShareContentView>());
    }
    if (webUrlLabel_) webUrlLabel_->setText(std::move(webUrl));
    showCount();
}

// Not a plain getter: it ends editing and stores the current text as kPretitle, so call it when
// the share is about to be sent. It returns the panel's own dictionary, so a caller's changes stay
// in it.
platform::Dictionary& ShareContentView::getParamsDictionary() {
    if (contentTextView_) {
        contentTextView_->resignFirstResponder();
        paramsDictionary_.set(accounts::kPretitle, Value(contentTextView_->text()));
    }
    return paramsDictionary_;
}

// Height 0 brings back the resting place of freshUI. In portrait at 320 by 568 a keyboard of 216
// puts the top at 568 - 214 - 216 = 138; in landscape at 568 by 320 the centre goes from y 160 to
// 100.
void ShareContentView::adjustPanelsWithKeyBordHeight(double keyboardHeight) {
    if (!shareContentViewPanel_) return;
    const double width = std::floor(bounds().width());
    const double height = std::floor(bounds().height());
    if (isLandscape(width)) {
        const double lift = keyboardHeight > 0 ? kLandscapeKeyboardLift : 0;
        shareContentViewPanel_->setCenter({std::floor(width / 2), std::floor(height / 2) - lift});
    } else if (width == kPortraitWidth) {
        shareContentViewPanel_->setFrame(
            {0, height - kPortraitPanelHeight - keyboardHeight, kPortraitWidth, kPortraitPanelHeight});
    }
}

bool ShareContentView::shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                               const std::string& replacement) {
    // The return key closes the keyboard instead of adding a line. Longer text that merely
    // contains a line break goes on to the length check.
    if (replacement == "\n") {
        view.resignFirstResponder();
        return false;
    }
    const std::string& text = view.text();
    const std::size_t length = platform::utf16Length(text);
    // fill does not check the length, so the text can already be too long. The edit is then
    // refused, as its range refers to the text before the cut.
    if (length > kTextLimit) {
        cutToLimit();
        return false;
    }
    // The location is limited first, then the length to what remains, so the unsigned subtractions
    // cannot wrap. With 10 units of text, location 12 and length 3 become 10 and 0.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    // Units that survive the edit. If they leave room for 3 and the user pastes 5 plain letters,
    // the first 3 go in.
    const std::size_t kept = length - range.length;
    if (kept + platform::utf16Length(replacement) <= kTextLimit) {
        showCount();
        return true;
    }
    // What fits of the replacement goes where the user put it, in place of the selection.
    const std::string fitting =
        ShareText::prefixOnWholeCharacters(replacement, static_cast<std::int64_t>(kTextLimit - kept));
    // The string is cut by bytes: "é" is one UTF-16 unit but two bytes in UTF-8.
    const std::size_t from = platform::utf8OffsetOfUtf16Index(text, range.location);
    const std::size_t to = platform::utf8OffsetOfUtf16Index(text, range.location + range.length);
    setTextKeepingCaret(text.substr(0, from) + fitting + text.substr(to),
                        range.location + platform::utf16Length(fitting));
    showCount();
    // The text has been set by hand, so true would insert the replacement a second time.
    return false;
}

void ShareContentView::textViewDidEndEditing(platform::TextView&) { showCount(); }

void ShareContentView::textViewDidChange(platform::TextView&) { showCount(); }

void ShareContentView::textViewDidChangeSelection(platform::TextView&) {
    // Setting the text or caret from code can report a selection change; the flag stops that from
    // starting another cut.
    if (cutting_) return;
    if (!cutToLimit()) showCount();
}

// Returns true only when it shortened the text, in which case the count is already updated.
bool ShareContentView::cutToLimit() {
    if (!contentTextView_) return false;
    const std::string& text = contentTextView_->text();
    if (platform::utf16Length(text) <= kTextLimit) return false;
    std::string cut = ShareText::prefixOnWholeCharacters(text, static_cast<std::int64_t>(kTextLimit));
    // Measured again because keeping whole characters can end the text before the limit.
    const std::size_t end = platform::utf16Length(cut);
    setTextKeepingCaret(std::move(cut), end);
    showCount();
    return true;
}

// Needs a non-null text view. The flag covers both calls, and the caret is set last because it
// refers to the new text.
void ShareContentView::setTextKeepingCaret(std::string text, std::size_t caret) {
    cutting_ = true;
    contentTextView_->setText(std::move(text));
    contentTextView_->setSelectedRange({caret, 0});
    cutting_ = false;
}

// Counts in the same units as the limit; without a text view it shows 0.
void ShareContentView::showCount() {
    if (!numberLabel_) return;
    const std::size_t length = contentTextView_ ? platform::utf16Length(contentTextView_->text()) : 0;
    numberLabel_->setText(std::to_string(length) + accounts::kShareLengthSuffix);
}

}  // namespace tavo
