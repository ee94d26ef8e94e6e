/*
 * Runs the screen of published videos: it hosts the list, polls it with a repeating timer, and
 * carries a text edit from the form to the site. The list is made once when the view loads;
 * appearing attaches the screen as its delegate and starts the timer, and disappearing undoes
 * both. Edit mode pauses the timer through the two button overrides. An edit changes the shared
 * Video record first and sends it afterwards, so the old texts travel along with the request and
 * are written back if it fails. Callbacks hold the screen weakly and check that it still exists.
 */
#include "app/uploads/VQMyUploadedVideosViewController.h"

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "app/uploads/UploadsTexts.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

// The comma goes in once `joined` holds text, so "a" and "b" give "a,b"; an empty tag at the front
// leaves no comma, while one in the middle gives "a,,b".
std::string joinedTags(const Value& tags) {
    std::string joined;
    for (const Value& tag : tags.array()) joined += (joined.empty() ? "" : ",") + tag.stringValue();
    return joined;
}

// The video's texts as the form and the answers carry them.
void applyTexts(Video& video, const Dictionary& texts) {
    video.setIntroduce(texts.get(VideoEditViewController::kDescriptionKey).stringValue());
    video.setTitle(texts.get(VideoEditViewController::kTitleKey).stringValue());
    video.setTags(joinedTags(texts.get(VideoEditViewController::kTagsKey)));
}

}  // namespace

// The run loop, not the screen, owns the repeating timer, so it has to be invalidated here or it
// would go on firing for a screen that is gone.
VQMyUploadedVideosViewController::~VQMyUploadedVideosViewController() { stopTimer(); }

void VQMyUploadedVideosViewController::viewDidLoad() {
    VQMyUploadVideosViewController::viewDidLoad();
    setTitleText(uploads::kUploadedTitle);
    initMyUploadedTableView();
    initNavigatorRightItem();
}

// The delegate is set before placeList because that call loads the list, and what the list reports
// during the load should reach the screen.
void VQMyUploadedVideosViewController::initMyUploadedTableView() {
    if (uploadTableView_) return;
    uploadTableView_ = VQUploadedTableView::sharedUploadedTableView();
    uploadTableView_->setDelegate(weakFromThis<VQMyUploadedVideosViewController>());
    placeList(uploadTableView_);
}

// The delegate is set again because viewWillDisappear clears it. The list must exist by now, so
// viewDidLoad has to have run.
void VQMyUploadedVideosViewController::viewWillAppear(bool animated) {
    VQMyUploadVideosViewController::viewWillAppear(animated);
    uploadTableView_->setDelegate(weakFromThis<VQMyUploadedVideosViewController>());
    startTimer();
    uploadTableView_->viewWillAppear();
}

void VQMyUploadedVideosViewController::viewWillDisappear(bool animated) {
    VQMyUploadVideosViewController::viewWillDisappear(animated);
    stopTimer();
    uploadTableView_->setDelegate({});
    uploadTableView_->viewWillDisappear();
}

// Any earlier timer is stopped first, so repeated calls leave one timer running and its interval
// starts afresh.
void VQMyUploadedVideosViewController::startTimer() {
    stopTimer();
    myTimer_ = RunLoop::main().scheduleTimer(
        kPollSeconds, true,
        [weak = weakFromThis<VQMyUploadedVideosViewController>()](Timer&) {
            if (auto self = weak.lock()) self->errorStatuVideo();
        },
        this);
}

// Harmless to call twice or before any start: the weak pointer then locks to nothing.
void VQMyUploadedVideosViewController::stopTimer() {
    if (auto timer = myTimer_.lock()) timer->invalidate();
    myTimer_.reset();
}

// Looks at no video's status: a timer tick merely schedules the request, which goes out one second
// later if the list still exists.
void VQMyUploadedVideosViewController::errorStatuVideo() {
    RunLoop::main().after(
        kPollDelay,
        [weak = std::weak_ptr<VQUploadedTableView>(uploadTableView_)] {
            if (auto list = weak.lock()) list->getUserVideosWithCurrentPage();
        },
        this);
}

// Polling stops whatever `isDelegate` says, so a swiped row pauses it just as the title-bar button
// does.
void VQMyUploadedVideosViewController::changeToComplete(Button& button, bool isDelegate) {
    VQMyUploadVideosViewController::changeToComplete(button, isDelegate);
    stopTimer();
}

void VQMyUploadedVideosViewController::changeToEdit(Button& button, bool isDelegate) {
    VQMyUploadVideosViewController::changeToEdit(button, isDelegate);
    // Only a screen that shows polls: a list's late answer must not restart it after leaving.
    if (isOnScreen()) startTimer();
}

// viewDidLoad places and loads the list before it makes the button, so a call from the list may
// find no button and is then dropped.
void VQMyUploadedVideosViewController::changeEditBtnUserinterfaceEnable(bool enabled) {
    if (auto button = rightButton()) button->setUserInteractionEnabled(enabled);
}

void VQMyUploadedVideosViewController::playWithVideo(const std::shared_ptr<Video>& video) {
    if (auto app = AppContext::shared()) app->playVideo(video, sharedFromThis<ViewController>());
}

void VQMyUploadedVideosViewController::editWithVideo(const std::shared_ptr<Video>& video) {
    if (!video) return;
    Array tags;
    if (video->tags())
        for (const std::string& tag : split(*video->tags(), ",")) tags.push_back(tag);
    // A copy of the texts as they were before the edit. It fills the form and is also what
    // updateVideo restores on failure, so it must be built before the finish block changes the
    // record.
    const Dictionary info{
        {VideoEditViewController::kUrlKey, video->playURL() ? *video->playURL() : video->web_url().value_or("")},
        {VideoEditViewController::kThumbnailUrlKey, video->img().value_or("")},
        {VideoEditViewController::kDurationKey, video->duration().value_or("")},
        {VideoEditViewController::kTitleKey, video->title().value_or("")},
        {VideoEditViewController::kDescriptionKey, video->introduce().value_or("")},
        {VideoEditViewController::kVideoKey, Value(video)},
        {VideoEditViewController::kTagsKey, Value(std::move(tags))}};
    auto form = make<VideoEditViewController>();
    form->setVideoInfo(info);
    std::weak_ptr<VQMyUploadedVideosViewController> weak = weakFromThis<VQMyUploadedVideosViewController>();
    // The record takes the new texts at once, before the site has answered; `info` goes along for
    // the way back.
    form->setFinishBlock([weak, video, info](const Dictionary& answer) {
        applyTexts(*video, answer);
        if (auto self = weak.lock()) self->updateVideo(video, info);
    });
    form->setBackBlock([weak](const Dictionary&) {
        if (auto self = weak.lock()) self->closeEditForm();
    });
    auto navigation = make<NavigationController>(form);
    navigation->setNavigationBarHidden(true);
    // Holds the navigation controller, not the form inside it, because that is what is presented
    // and what closeEditForm compares with the top of the stack.
    editForm_ = navigation;
    if (auto app = AppContext::shared(); app && app->stack())
        app->presentOnStack(navigation, sharedFromThis<ViewController>());
    else
        presentViewController(navigation, true);
}

// Expects `video` to carry the new texts already and `editInfo` the old ones, under the form's
// keys. Either answer closes the form and redraws the rows from the records in memory.
void VQMyUploadedVideosViewController::updateVideo(const std::shared_ptr<Video>& video, const Dictionary& editInfo) {
    std::weak_ptr<VQMyUploadedVideosViewController> weak = weakFromThis<VQMyUploadedVideosViewController>();
    UploadManagerVideo::updateWithVideo(
        video,
        [weak](const std::shared_ptr<Video>&) {
            auto self = weak.lock();
            if (!self) return;
            self->closeEditForm();
            self->uploadTableView_->videoTableView()->reloadData();
        },
        [weak, editInfo](const std::shared_ptr<Video>& failed, const Error&) {
            // The site kept the old texts: the list shows them again even when the screen
            // has gone meanwhile, since the record may be shown elsewhere.
            applyTexts(*failed, editInfo);
            Tools::showToastInWindow(uploads::kEditFailed);
            auto self = weak.lock();
            if (!self) return;
            self->closeEditForm();
            self->uploadTableView_->videoTableView()->reloadData();
        });
}

// The weak pointer is cleared first, so a second call finds no form and returns. The local pointer
// keeps the form alive between the pop and the dismissal, which runs for both ways of presenting.
void VQMyUploadedVideosViewController::closeEditForm() {
    auto form = editForm_.lock();
    editForm_.reset();
    if (!form) return;
    if (auto app = AppContext::shared(); app && app->stack() && app->stack()->topViewController() == form)
        app->stack()->popViewController();
    form->dismissViewController(true);
}

}  // namespace tavo
