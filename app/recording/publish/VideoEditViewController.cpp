/*
 * Edits the title, description and tags of one movie and hands the result to one of two blocks.
 * viewDidLoad builds the controls, and the first viewWillAppear fills them from videoInfo_, so
 * that has to be set before the form appears. From then on the text views hold the texts, while
 * tags_ holds the tags and changes through the tag editor's answer in didFinishedEdit. goBack and
 * releaseVideo both gather the answer with result, then call backBlock_ or finishBlock_. Closing
 * the form is left to the block.
 */
#include "app/recording/publish/VideoEditViewController.h"

#include "app/accounts/LoginViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/ViewControllerStack.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/recording/publish/PublishToast.h"
#include "app/recording/publish/VideoTagsEditViewController.h"
#include "app/services/AccountTools.h"
#include "app/services/FileUrl.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/WWANManager.h"
#include "app/services/WholeCharacters.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/MovieThumbnail.h"
#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using platform::Color;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Dictionary;
using platform::Rect;
using platform::Value;

namespace {

const Color kFormTextGrey = Color::rgb255(92, 92, 92);
const Color kCounterGrey = Color::rgb255(128, 128, 128);
const Color kLineGrey = Color::rgb255(233, 233, 233);
const Color kOverLimitRed = Color::rgb255(255, 0, 0);
constexpr const char* kLineBreak = "\n";
// Ending editing hides the keyboard first; the preview opens once it is down.
constexpr double kEditPreviewDelay = 0.1;

// The limits and counters share this count, because the size of a std::string is in bytes and one
// Chinese character takes several.
std::size_t wholeCharacters(std::string_view text) { return WholeCharacters::count(text); }

// `text` with the UTF-16 range replaced, as a text field or view would hold it after the change.
std::string afterReplacing(const std::string& text, platform::TextRange range, const std::string& replacement) {
    // The range counts UTF-16 units, so the cuts do too. Both ends are held inside the text:
    // "abcd" with location 1, length 2 and "X" becomes "aXd", and a location past the end appends.
    const std::size_t length = platform::utf16Length(text);
    const std::size_t start = std::min(range.location, length);
    const std::size_t end = std::min(length, start + range.length);
    return platform::utf16Prefix(text, start) + replacement + platform::utf16SuffixFrom(text, end);
}

std::shared_ptr<platform::Label> formLabel(const Rect& frame, std::string text, const Color& color,
                                           const platform::Font& font) {
    auto made = platform::make<platform::Label>(frame);
    made->setText(std::move(text));
    made->setTextColor(color);
    made->setFont(font);
    made->setBackgroundColor(Color::clear());
    return made;
}

std::shared_ptr<platform::View> separatorLine(const Rect& frame) {
    auto made = platform::make<platform::View>(frame);
    made->setBackgroundColor(kLineGrey);
    return made;
}

}  // namespace

VideoEditViewController::VideoEditViewController() : VQBaseViewController(kInterfaceName) {
    outlets().bind("back", back_);
    auto bind = [this](const char* name, void (VideoEditViewController::*action)()) {
        // The table lives in this screen, so its actions never outlive it.
        outlets().bindAction(name, [this, action](platform::View*) { (this->*action)(); });
    };
    bind("goBack", &VideoEditViewController::goBack);
    bind("releaseVideo", &VideoEditViewController::releaseVideo);
}

VideoEditViewController::~VideoEditViewController() {
    // A form that was never loaded has no toast or keyboard to take down. The fields are checked
    // as well, since they exist only after buildControls.
    if (isViewLoaded()) {
        Tools::hiddenToastWithView(view());
        if (titleField_) titleField_->resignFirstResponder();
        if (descriptionView_) descriptionView_->resignFirstResponder();
    }
}

// Each tag is followed by a semicolon, the last one too: "拍客" and "美女" give "拍客;美女;". Empty tags
// are left out.
std::string VideoEditViewController::tagsText(const std::vector<std::string>& tags) {
    std::string text;
    for (const auto& tag : tags)
        if (!tag.empty()) text += tag + ";";
    return text;
}

void VideoEditViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    buildControls();
}

// Vertical places count from the status bar offset. The two text inputs and the first separator
// follow the view's width, while the counters, the preview and the tag row keep fixed horizontal
// places.
void VideoEditViewController::buildControls() {
    const double o = statusBarOffset();
    const double w = view()->bounds().width();
    auto weak = weakFromThis<VideoEditViewController>();
    // The form owns the controls and they own their handlers, so a handler holds the form weakly;
    // a strong reference would keep the form from ever being released.
    auto action = [weak](void (VideoEditViewController::*method)()) {
        return [weak, method](platform::Control&) {
            if (auto self = weak.lock()) (self.get()->*method)();
        };
    };

    titleCounter_ = formLabel({265, o + 58, 40, 13}, "0/30", kCounterGrey, platform::Font::boldSystemFont(13));
    titleCounter_->setTextAlignment(platform::TextAlignment::Right);
    titleField_ = platform::make<platform::TextField>(Rect{17, o + 54, w - 69, 20});
    titleField_->setFont(platform::Font::boldSystemFont(13));
    titleField_->setTextColor(kFormTextGrey);
    titleField_->setPlaceholder(publish::kTitlePlaceholder);
    titleField_->setReturnKeyType(platform::ReturnKeyType::Next);
    titleField_->setDelegate(weakFromThis<VideoEditViewController>());
    // Runs after a change has been accepted, so the counter shows the text as it now stands.
    titleField_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->updateTitleCounter();
        },
        platform::ControlEventEditingChanged);

    descriptionPlaceholder_ = formLabel({17, o + 92, 100, 13}, publish::kDescriptionPlaceholder, kCounterGrey,
                                        platform::Font::boldSystemFont(12));
    descriptionView_ = platform::make<platform::TextView>(Rect{8, o + 84, w - 16, 64});
    descriptionView_->setFont(platform::Font::boldSystemFont(12));
    // The first line starts where the placeholder's words stand, so typing does not move them.
    descriptionView_->setTextContainerInset({5.5, 9, 8, 9});
    descriptionView_->setTextColor(kFormTextGrey);
    descriptionView_->setBackgroundColor(Color::clear());
    descriptionView_->setReturnKeyType(platform::ReturnKeyType::Done);
    descriptionView_->setDelegate(weakFromThis<VideoEditViewController>());
    descriptionCounter_ = formLabel({255, o + 171, 50, 13}, "0/140", kCounterGrey, platform::Font::boldSystemFont(13));
    descriptionCounter_->setTextAlignment(platform::TextAlignment::Right);

    thumbnailButton_ = ControlsUtil::buttonWithFrame({15, o + 205, 62, 62}, platform::imageNamed("preview_more_normal"),
                                                     platform::imageNamed("preview_more_press"), this,
                                                     action(&VideoEditViewController::play));
    playIcon_ = ControlsUtil::buttonWithFrame({37, o + 217, 24, 25}, platform::imageNamed("preview_play_normal"),
                                              platform::imageNamed("preview_play_press"), this,
                                              action(&VideoEditViewController::play));
    previewLabel_ = platform::make<platform::Button>(Rect{15, o + 251, 62, 16});
    previewLabel_->setTitle(publish::kPreviewTitle);
    previewLabel_->setFont(platform::Font::boldSystemFont(10));
    previewLabel_->setTitleColor(Color::whiteColor());
    previewLabel_->setBackgroundColor(Color::rgb(0, 0, 0, 0.6));
    previewLabel_->addTarget(this, action(&VideoEditViewController::play), platform::ControlEventTouchUpInside);
    tagPromptButton_ = platform::make<platform::Button>(Rect{92, o + 210, 213, 33});
    tagPromptButton_->setBackgroundColor(Color::clear());
    tagPromptButton_->setBackgroundImage(platform::imageNamed("preview_tips_bg_normal"), ControlStateNormal);
    tagPromptButton_->setBackgroundImage(platform::imageNamed("preview_tips_bg_press"), ControlStateHighlighted);
    tagPromptButton_->addTarget(this, action(&VideoEditViewController::tagBtnAction),
                                platform::ControlEventTouchUpInside);
    tagsLabel_ =
        formLabel({92, o + 249, 188, 20}, publish::kAlwaysChosenTag, kFormTextGrey, platform::Font::boldSystemFont(13));
    tagArrowButton_ = ControlsUtil::buttonWithFrame({281, o + 247, 25, 25}, platform::imageNamed("preview_more_normal"),
                                                    platform::imageNamed("preview_more_press"), this,
                                                    action(&VideoEditViewController::tagBtnAction));

    // The order is the stacking order. The description view lies over its placeholder, so touches
    // go to the text view, and its clear background lets the words show through. The play icon and
    // the preview label lie over the thumbnail.
    for (const std::shared_ptr<platform::View>& control : std::vector<std::shared_ptr<platform::View>>{
             titleCounter_, titleField_, separatorLine({0, o + 82, w, 0.5}), descriptionPlaceholder_, descriptionView_,
             descriptionCounter_, separatorLine({15, o + 190, 290, 0.5}), thumbnailButton_, playIcon_, previewLabel_,
             tagPromptButton_, tagsLabel_, tagArrowButton_, separatorLine({15, o + 282, 290, 0.5})})
        view()->addSubview(control);
}

void VideoEditViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The field that had the keyboard before a preview takes it back.
    if (keyBorad_ == kKeyboardTitle) titleField_->becomeFirstResponder();
    if (keyBorad_ == kKeyboardDescription) descriptionView_->becomeFirstResponder();
    // Cleared after use, so that a later return, such as from the tag editor, does not bring the
    // keyboard up again.
    keyBorad_ = kKeyboardNone;
    // The form appears again after a preview or the tag editor; filling it a second time would
    // overwrite what the user has typed.
    if (firstAppearance_) {
        firstAppearance_ = false;
        firstAppearance();
    }
}

void VideoEditViewController::firstAppearance() {
    // Kept to choose the question goBack asks.
    video_ = videoInfo_.get(kVideoKey).objectAs<Video>();
    movieUrl_ = FileUrl::urlForAddress(videoInfo_.get(kUrlKey).stringValue());
    loadThumbnail();
    // A given list replaces tags_ completely, even when it is empty; without one, tags_ keeps the
    // value it had.
    if (const Value* given = videoInfo_.find(kTagsKey); given && given->isArray()) {
        tags_.clear();
        for (const auto& tag : given->array()) tags_.push_back(tag.stringValue());
    }
    updateTagsLabel();
    titleField_->setText(videoInfo_.get(kTitleKey).stringValue());
    descriptionView_->setText(videoInfo_.get(kDescriptionKey).stringValue());
    descriptionPlaceholder_->setHidden(!descriptionView_->text().empty());
    titleField_->becomeFirstResponder();
}

// Each failed step returns early and leaves the stock picture from buildControls on the button.
void VideoEditViewController::loadThumbnail() {
    const auto path = FileUrl::filePathOfUrl(movieUrl_);
    if (!path) return;  // a remote movie has no first frame here
    auto data = platform::MovieThumbnail::firstFrameData(*path, platform::MovieThumbnail::Format::Png);
    if (!data) return;
    auto image = platform::Image::decode(*data);
    if (!image) return;
    thumbnailButton_->setImage(image, ControlStateNormal);
    // Set for the pressed state too, or a press would flash the stock picture.
    thumbnailButton_->setImage(image, ControlStateHighlighted);
}

void VideoEditViewController::updateTagsLabel() { tagsLabel_->setText(tagsText(tags_)); }

// The typing limit is looser than the title limit. Between the two the real count stays visible in
// red, so the user sees how much to cut; past the typing limit the text stays at "50/30". Twelve
// characters show "12/30" in grey.
void VideoEditViewController::updateTitleCounter() {
    const std::size_t count = wholeCharacters(titleField_->text());
    titleCounter_->setText(count > kTitleTypingLimit ? "50/30" : platform::format("%zu/30", count));
    titleCounter_->setTextColor(count > kTitleLimit ? kOverLimitRed : kCounterGrey);
}

// The counter stops at "140/140" and needs no warning colour, because typing past the description
// limit is refused.
void VideoEditViewController::updateDescriptionLook() {
    const std::size_t count = wholeCharacters(descriptionView_->text());
    descriptionPlaceholder_->setHidden(count > 0);
    descriptionCounter_->setText(count > kDescriptionLimit ? "140/140" : platform::format("%zu/140", count));
}

bool VideoEditViewController::shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                                            const std::string& replacement) {
    // A line break is taken as the end of input: the keyboard goes down and the text does not
    // change.
    if (replacement == kLineBreak) {
        field.resignFirstResponder();
        return false;
    }
    // The text is measured as it would be after the change, so replacing selected characters with
    // as many others passes even at the limit. This is the typing limit; releaseVideo applies the
    // stricter title limit.
    return wholeCharacters(afterReplacing(field.text(), range, replacement)) <= kTitleTypingLimit;
}

bool VideoEditViewController::textFieldShouldReturn(platform::TextField&) {
    descriptionView_->becomeFirstResponder();
    return true;
}

bool VideoEditViewController::shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                                      const std::string& replacement) {
    if (replacement == kLineBreak) {
        view.resignFirstResponder();
        return false;
    }
    // Deleting is allowed whatever the length, so a description that came in too long can still be
    // shortened.
    if (replacement.empty()) return true;
    return wholeCharacters(afterReplacing(view.text(), range, replacement)) <= kDescriptionLimit;
}

void VideoEditViewController::textViewDidChange(platform::TextView&) { updateDescriptionLook(); }

void VideoEditViewController::endEditing() {
    titleField_->resignFirstResponder();
    descriptionView_->resignFirstResponder();
}

// Has to be asked before endEditing, after which neither text view holds the keyboard.
int VideoEditViewController::keyboardOwner() const {
    if (titleField_->isFirstResponder()) return kKeyboardTitle;
    if (descriptionView_->isFirstResponder()) return kKeyboardDescription;
    return kKeyboardNone;
}

// The topmost modal controller is preferred, as one covered by another is no place to present
// from. The navigation controller and then the form itself stand in when there is no stack or it
// is empty.
std::shared_ptr<platform::ViewController> VideoEditViewController::modalHost() {
    auto app = AppContext::shared();
    if (app && app->stack())
        if (auto top = app->stack()->topViewController()) return top;
    if (auto navigation = navigationController()) return navigation;
    return sharedFromThis<VideoEditViewController>();
}

// ---- the actions ----

void VideoEditViewController::tagBtnAction() {
    // The keyboard owner is not noted here, unlike in play, so no field takes the keyboard back
    // after the tag editor.
    endEditing();
    auto editor = platform::make<VideoTagsEditViewController>();
    editor->setDelegate(weakFromThis<VideoEditViewController>());
    editor->setTags(tags_);
    if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void VideoEditViewController::didFinishedEdit(VideoTagsEditViewController&, const std::vector<std::string>& tags) {
    // The answer is the complete new list, not a set of changes, so it replaces the old one. The
    // form also closes the editor; the editor leaves that to its delegate.
    tags_ = tags;
    updateTagsLabel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void VideoEditViewController::play() {
    // Noted before the keyboard goes, so that viewWillAppear can give it back to the same field
    // after the preview.
    keyBorad_ = keyboardOwner();
    // With no keyboard up there is nothing to wait for, and the preview opens at once.
    if (keyBorad_ == kKeyboardNone) {
        openPreview();
        return;
    }
    endEditing();
    platform::RunLoop::main().after(
        kEditPreviewDelay,
        [weak = weakFromThis<VideoEditViewController>()] {
            if (auto self = weak.lock()) self->openPreview();
        },
        this);
}

void VideoEditViewController::openPreview() {
    platform::Analytics::sharedInstance()->event(kPreviewEvent);
    // The player gets a new Video that carries just the address, not the record in video_.
    auto video = platform::make<Video>();
    video->setPlayURL(movieUrl_);
    VQFullScreenViewController::presentPreview(modalHost(), video);
}

// Starts from a copy of videoInfo_, so entries the form does not edit, such as the movie address
// and a duration, reach the block unchanged. goBack asks for texts cut to the limits, because it
// accepts a title of any length; releaseVideo does not, having already turned away a title that is
// too long.
Dictionary VideoEditViewController::result(bool cutToLimits) {
    Dictionary out = videoInfo_;
    std::string title = titleField_->text();
    if (!title.empty()) {
        // A title three characters over the limit loses its last three. The field and its counter
        // are updated too, so the form shows what the block receives.
        if (cutToLimits && wholeCharacters(title) > kTitleLimit) {
            title = WholeCharacters::prefix(title, kTitleLimit);
            titleField_->setText(title);
            updateTitleCounter();
        }
        out.set(kTitleKey, title);
    }
    std::string description = descriptionView_->text();
    if (!description.empty()) {
        if (cutToLimits && wholeCharacters(description) > kDescriptionLimit) {
            description = WholeCharacters::prefix(description, kDescriptionLimit);
            descriptionView_->setText(description);
            updateDescriptionLook();
        }
        out.set(kDescriptionKey, description);
    }
    platform::Array tags;
    for (const auto& tag : tags_) tags.emplace_back(tag);
    // Set even when no tag is left, so an empty list replaces the one that came in.
    out.set(kTagsKey, Value(std::move(tags)));
    return out;
}

void VideoEditViewController::goBack() {
    endEditing();
    // With a video under kVideoKey the user is giving up an edit; without one, as when the form
    // opens for a new recording, it is the publishing that is given up.
    auto alert = platform::make<platform::AlertView>(std::string{},
                                                     video_ ? publish::kGiveUpEditing : publish::kGiveUpPublishing);
    // "确定" on the left, as in every confirming dialog of the app.
    alert->setCancelButtonTitle(shell::kConfirmTitle, [weak = weakFromThis<VideoEditViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        // The texts are read once the user confirms, and before the block runs, since the block
        // may close the form. The local strong reference keeps the form alive through the call.
        const Dictionary answer = self->result(true);
        if (auto block = self->backBlock_) block(answer);
    });
    // Has no action: the alert closes and the form keeps its texts and tags.
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

// The checks run from the cheapest to the one that needs an answer: title present, title length,
// login, network, then the cellular question. Each one that fails returns and leaves the form open
// as it was, and nothing resumes by itself, so after logging in the user presses publish again.
void VideoEditViewController::releaseVideo() {
    const std::string& title = titleField_->text();
    if (title.empty()) {
        PublishToast::show(publish::kNoTitle);
        return;
    }
    if (wholeCharacters(title) > kTitleLimit) {
        PublishToast::show(publish::kTitleTooLong);
        return;
    }
    if (!AccountTools::isLogin()) {
        auto app = AppContext::shared();
        if (app && app->stack()) app->presentOnStack(platform::make<LoginViewController>(), modalHost());
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        PublishToast::show(keys::kNoNetworkToast);
        return;
    }
    // Taken before the cellular question, so what is published is the form as it stood when the
    // button was pressed.
    const Dictionary answer = result(false);
    auto manager = WWANManager::sharedInstance();
    if (manager->isUploadShouldShowDialog()) {
        auto alert = platform::make<platform::AlertView>(std::string{}, publish::kCellularQuestion);
        // "继续上传" on the left, as the upload queue asks the same question.
        alert->setCancelButtonTitle(publish::kCellularGoOn,
                                    [weak = weakFromThis<VideoEditViewController>(), answer, manager] {
                                        // Passed to the manager before the form is looked up, so
                                        // the choice is kept even when the form has gone
                                        // meanwhile.
                                        manager->saveUploadState(false);
                                        auto self = weak.lock();
                                        if (!self) return;
                                        if (auto block = self->finishBlock_) block(answer);
                                    });
        // Has no action, so nothing is published and the form stays open for a later try.
        alert->addButtonWithTitle(publish::kCellularLater);
        alert->show();
        return;
    }
    // A copy: the block closes the form, which may release the block while it runs.
    if (auto block = finishBlock_) block(answer);
}

}  // namespace tavo
