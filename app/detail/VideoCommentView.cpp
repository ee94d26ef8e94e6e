/*
 * Runs the comments page of the detail area, with a composer that lives outside the page, in a
 * veil laid over the area's parent. A video change rebuilds veil and bar, in that order, then asks
 * for page 1 unless the same video's rows are already loaded. Answers pass the pager's check for
 * stale pages before CommentPaging changes listArray_ and the table is reloaded. Opening the
 * composer pauses the player and blocks rotation; isPauseBeforeComment_ records whether the video
 * may play on afterwards. Delegates are connected when the page appears and cut when it
 * disappears, but posts still land in the list.
 */
#include "app/detail/VideoCommentView.h"

#include <algorithm>

#include "app/detail/CommentComposerRules.h"
#include "app/detail/CommentPaging.h"
#include "app/detail/DetailTexts.h"
#include "app/detail/VideoDetailView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace tavo {

using namespace platform;

namespace {}  // namespace

VideoCommentView::VideoCommentView() { outlets_.bind("commentTV", commentTV_); }

VideoCommentView::~VideoCommentView() {
    // The veil is a subview of another view, so it would stay there after the page is gone.
    if (textViewBG_) textViewBG_->removeFromSuperview();
}

bool VideoCommentView::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

void VideoCommentView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (auto parent = superview()) {
        Size size = parent->bounds().size;
        // The third place in a row of pages: with a parent 320 wide, x is 640.
        setFrame({2 * size.width, 0, size.width, size.height});
    }
    if (!commentTV_) {
        // A broken interface file still gets a list.
        commentTV_ = make<TableView>(bounds(), TableViewStyle::Plain);
        commentTV_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // At index 0, below the status view that the base lay-out has already added.
        insertSubview(commentTV_, 0);
    }
}

void VideoCommentView::wireDelegates(bool on) {
    if (protocols_) protocols_->setDelegate(on ? asProtocolDelegate() : std::weak_ptr<ProtocolToolsDelegate>{});
    wireList(on);
    wireBar(on);
}

void VideoCommentView::viewWillAppear() {
    VideoBaseView::viewWillAppear();
    // Comes before wireDelegates, which skips a request object that is not there yet.
    initProtocols();
    if (commentTV_) commentTV_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    composer_->followKeyboard();
    wireDelegates(true);
    // Rows may have come while the table had no data source (a post answered meanwhile).
    if (commentTV_) commentTV_->reloadData();
    // Requests cancelled by viewWillDisappear bring no answer, so indicators they left running end
    // here.
    stopLoading();
}

void VideoCommentView::viewWillDisappear() {
    VideoBaseView::viewWillDisappear();
    composer_->stopFollowingKeyboard();
    // A page that is not shown asks for no pages: clearing the request object's delegate
    // cancels those on their way. Posts have request objects of their own and land in the
    // list, hidden or not, when their answers come.
    wireDelegates(false);
}

void VideoCommentView::reloadDataWithPlayingVideo() {
    VideoBaseView::reloadDataWithPlayingVideo();
    auto playing = PlayListManager::sharedInstance()->playingVideo();
    // The veil comes first, since initCommentHeader puts the bar into it.
    initData();
    initCommentHeader();
    composer_->followKeyboard();
    setLoadingViewHidden(false);
    // Same video with rows in hand: the loading view goes again and no request is made, so further
    // pages already loaded are kept. With an empty list the request goes out even for the same
    // video.
    if (video_ && playing && video_->flvid() == playing->flvid() && !listArray_.empty()) {
        setLoadingViewHidden(true);
        return;
    }
    video_ = playing;
    requestData(1);
}

void VideoCommentView::onPlayingVideoChanged() {
    VideoBaseView::onPlayingVideoChanged();
    // The base class reloads for play list types 0, 1 and 4 alone; this call makes the page follow
    // the new video for the other types too.
    reloadDataWithPlayingVideo();
}

void VideoCommentView::initData() {
    initProtocols();
    TableViewAdditional::setPageNumber(*commentTV_, 1);
    wireDelegates(true);
    // The old veil goes out with the bar inside it; otherwise each reload would leave another one
    // in the host.
    if (textViewBG_) textViewBG_->removeFromSuperview();
    // At least the phone's 320 x 480; a taller video page is dimmed to its bottom edge.
    auto host = dimmingHost();
    // A host 568 tall gives 568; a shorter one, or none, gives 480.
    const double height = std::max(kDimmingHeight, host ? host->bounds().height() : 0.0);
    textViewBG_ = make<Button>(Rect{0, 0, kDimmingWidth, height});
    textViewBG_->setBackgroundColor(Color::black().withAlpha(0.5));
    textViewBG_->setHidden(true);
    textViewBG_->addTarget(
        this,
        [weak = weakFromThis<VideoCommentView>()](Control&) {
            if (auto self = weak.lock()) self->clickTextViewBG();
        },
        ControlEventTouchUpInside);
    if (host) host->addSubview(textViewBG_);
    pager()->addTableHeaderView(bounds().width());
}

void VideoCommentView::initCommentHeader() {
    // Read before the bar is replaced, so an unsent draft survives the rebuild; it is put back
    // below once the new bar is wired.
    std::string keptText = composer_->text();
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = CommentListHeaderView::load(CommentListHeaderView::kVideoPageFile);
    composer_->setBar(headerView_);
    if (!headerView_) return;
    auto weak = weakFromThis<VideoCommentView>();
    headerView_->replyButton()->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->sendButtonPressed();
        },
        ControlEventTouchUpInside);
    headerView_->faceBtn()->setTag(CommentListHeaderView::kFaceEmoticons);
    headerView_->faceBtn()->addTarget(
        this,
        [weak](Control& sender) {
            if (auto self = weak.lock()) self->clickFaceBtn(static_cast<Button&>(sender));
        },
        ControlEventTouchUpInside);
    // Inside the veil, so raising the veil in openComposer raises the bar with it.
    textViewBG_->addSubview(headerView_);
    Rect bar = headerView_->frame();
    headerView_->setFrame({0, textViewBG_->bounds().height() - bar.height(), kDimmingWidth, bar.height()});
    headerView_->initUI();
    // Repeats initData's wiring because wireBar has to reach the new bar.
    wireDelegates(true);
    headerView_->hp_textView()->setText(keptText);
    headerView_->replyButton()->setEnabled(CommentComposerRules::sendEnabled(keptText, ""));
    headerView_->setHidden(true);
}

std::shared_ptr<View> VideoCommentView::dimmingHost() const {
    // Null in the full-screen panel, where the page has no area; the veil then gets no parent.
    auto area = container();
    return area ? area->superview() : nullptr;
}

bool VideoCommentView::composerOpen() const { return headerView_ && !headerView_->isHidden(); }

// MARK: - Pages

void VideoCommentView::requestData(int page) {
    initProtocols();
    // initProtocols sets the delegate just when it fetches the object, and viewWillDisappear
    // clears it, so it is set again for this request.
    protocols_->setDelegate(asProtocolDelegate());
    pager()->setFlvid(videoFlvid());
    protocols_->getCommentsWithFlvid(Value(videoFlvid()), page, pager()->userInfoForPage(page));
}

void VideoCommentView::noNetNeedRefreshData() {
    VideoBaseView::noNetNeedRefreshData();
    // The base call reaches the area; the comments themselves are asked for here.
    pager()->refresh();
}

void VideoCommentView::noContentNeedRefreshData() {
    VideoBaseView::noContentNeedRefreshData();
    pager()->refresh();
}

void VideoCommentView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kGetCommentProtocol) {
        stopLoading();
        return;
    }
    // An answer for another video or a page the rows moved past has nothing to show; the
    // request that took its place ends the indicators.
    const int page = pager()->pageToApply(userInfo);
    if (page == 0) return;
    stopLoading();
    showPage(result, page);
}

void VideoCommentView::showPage(const Dictionary& result, int page) {
    setLoadingViewHidden(true);
    const CommentPaging::Outcome outcome = CommentPaging::apply(listArray_, page, result);
    if (outcome.shown) pager()->pageShown(*outcome.shown);
    // An answer without a total leaves the count in the area's title unchanged.
    if (outcome.total) setCommentNumber(static_cast<std::int32_t>(*outcome.total));
    commentTV_->setHidden(false);
    commentTV_->reloadData();
    pager()->followPage(outcome.addLoadMore, outcome.noMore, sharedFromThis<View>());
    if (outcome.empty) setNoContentViewHidden(false);
}

void VideoCommentView::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    const bool commentPage = userInfo.get("protocol").stringValue() == kGetCommentProtocol;
    const int page = commentPage ? pager()->pageToApply(userInfo) : 0;
    if (commentPage && page == 0) return;
    // The indicators end after kFailureSettle, while failPage below runs at once. The page may be
    // gone by then, hence the weak reference.
    RunLoop::main().after(
        kFailureSettle,
        [weak = weakFromThis<VideoCommentView>()] {
            if (auto self = weak.lock()) self->stopLoading();
        },
        this);
    if (commentPage) failPage(result, page);
}

void VideoCommentView::failPage(const Value& result, int page) {
    const CommentPaging::Failure failure = CommentPaging::failure(page, result);
    if (failure.toast) Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey));
    // Without clears the loaded rows stay, and at most the toast is shown.
    if (!failure.clears) return;
    listArray_.clear();
    pager()->pageShown(0);
    commentTV_->setHidden(false);
    commentTV_->reloadData();
    if (failure.empty) setNoContentViewHidden(false);
    if (failure.noNetwork) setNoNetworkViewHidden(false);
}

bool VideoCommentView::isContentEnoughBig(double height) const {
    // With no table there is nothing to scroll, which counts as fitting. Content of 300 fits in
    // 300 or 400, not in 299.
    return !commentTV_ || commentTV_->contentSize().height <= height;
}

void VideoCommentView::scrollViewDidScroll(ScrollView& scrollView) {
    dealScrollViewTranslation(scrollView.panGestureRecognizer()->translationInView(&scrollView),
                              scrollView.contentOffset());
    // The shared list handling still has to run, as this override takes its place.
    CommentListBase::scrollViewDidScroll(scrollView);
}

// MARK: - The composer

void VideoCommentView::openComposer() {
    // Rotation stays off until clickbgBtn or a successful send turns it on.
    setVideoDetailVCRotateWithFlag(false);
    if (!headerView_ || !textViewBG_) return;
    textViewBG_->setHidden(false);
    headerView_->setHidden(false);
    if (auto host = textViewBG_->superview()) host->bringSubviewToFront(textViewBG_.get());
    composer_->prepareField();
}

void VideoCommentView::clickCommentBtn() {
    auto player = VideoPlayer::sharedInstance();
    const std::int32_t state = player->state();
    // In other states, such as loading, the button does nothing.
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return;
    if (state == VideoPlayer::kPaused) {
        // Remembered so that closing the composer does not start a video the user had paused.
        isPauseBeforeComment_ = true;
    } else {
        player->pause();
        isPauseBeforeComment_ = false;
    }
    openComposer();
    composer_->beginComment();
}

void VideoCommentView::replyButtonPressed(Button& sender) {
    const auto row = static_cast<std::size_t>(sender.tag());
    if (row >= listArray_.size() || !listArray_[row].isDictionary()) return;
    auto player = VideoPlayer::sharedInstance();
    if (player->state() == VideoPlayer::kPaused) {
        isPauseBeforeComment_ = true;
    } else {
        // Unlike in clickCommentBtn, a state other than paused does not stop the reply; the player
        // is paused whatever it was doing.
        player->pause();
        isPauseBeforeComment_ = false;
    }
    openComposer();
    composer_->beginReply(listArray_[row].dictionary());
}

void VideoCommentView::closeComposer() {
    if (!headerView_) return;
    auto field = headerView_->hp_textView();
    field->resignFirstResponder();
    field->internalTextView()->setInputView(nullptr);
    headerView_->setHidden(true);
    if (textViewBG_) textViewBG_->setHidden(true);
}

void VideoCommentView::clickbgBtn() {
    // Tested before closeComposer hides the bar, or composerOpen would be false. The test also
    // keeps a call that finds the composer already closed, such as a keyboard going down later,
    // from starting the player.
    if (!isPauseBeforeComment_ && composerOpen()) VideoPlayer::sharedInstance()->play();
    setVideoDetailVCRotateWithFlag(true);
    closeComposer();
}

// Just puts the composer away. Playing on and turning rotation back on belong to clickbgBtn, which
// a keyboard going down calls through composerKeyboardWillHide.
void VideoCommentView::clickTextViewBG() { closeComposer(); }

void VideoCommentView::hiddenKeyBoard() { closeComposer(); }

void VideoCommentView::clickFaceBtn(Button&) {
    if (headerView_)
        headerView_->switchKeyboard(std::static_pointer_cast<FacialViewDelegate>(sharedFromThis<VideoCommentView>()));
}

std::optional<bool> VideoCommentView::shouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                              const std::string& replacement) {
    // The return key sends and puts no line break into the text.
    if (replacement == "\n") {
        sendButtonPressed();
        return false;
    }
    const auto check = CommentComposerRules::checkChange(view.text(), range, replacement);
    if (check.verdict == CommentComposerRules::Verdict::Accept) return true;
    // The rules' own version of the text goes in first, then the caret, which refers to that text.
    // False stops the field from applying the refused change on top.
    view.setText(check.replacement.text);
    view.setSelectedRange(check.replacement.caret);
    return false;
}

void VideoCommentView::growingTextViewDidChange(GrowingTextView& view) {
    if (composer_->capField(view) || !headerView_) return;  // a cut text reports the change again
    const auto& prefix = headerView_->hp_textView()->playholderReplyName();
    headerView_->replyButton()->setEnabled(CommentComposerRules::sendEnabled(view.text(), prefix));
    // The prompt shows only while the field is empty and not being edited.
    headerView_->placeHolderView()->setHidden(view.isFirstResponderNow() || !view.text().empty());
}

void VideoCommentView::growingTextViewDidBeginEditing(GrowingTextView&) {
    if (headerView_) headerView_->placeHolderView()->setHidden(true);
}

void VideoCommentView::growingTextViewDidEndEditing(GrowingTextView& view) {
    composer_->leaveField(view, CommentComposerRules::emptiesOnEndEditing(view.text(), composer_->prefix()));
}

// MARK: - Sending

void VideoCommentView::sendButtonPressed() {
    if (CommentComposerRules::tooShortToSend(composer_->text())) {
        Tools::showToastInWindow(detail::kCommentTooShort);
        return;
    }
    // Signed out, the comment goes anonymously. Without a network nothing is sent and
    // nothing typed is lost: the composer stays open as it is.
    if (!composer_->post(PlayListManager::sharedInstance()->playingVideo(), composer_->replyCommentId())) {
        return;
    }
    if (!isPauseBeforeComment_) VideoPlayer::sharedInstance()->play();
    setVideoDetailVCRotateWithFlag(true);
    // Comes after the post, which needed the id of the comment replied to.
    composer_->clearReplyTarget();
    closeComposer();
    if (!headerView_) return;
    headerView_->placeHolderView()->setText(detail::kCommentBarPrompt);
    headerView_->placeHolderView()->setHidden(false);
}

void VideoCommentView::postComment(const Value& replyCommentId) {
    composer_->post(PlayListManager::sharedInstance()->playingVideo(), replyCommentId);
}

void VideoCommentView::composerDidPost(const Dictionary& record, const std::string& flvid) {
    // A comment posted on a video the list no longer shows is that video's.
    if (videoFlvid() != flvid) return;
    listArray_.insert(listArray_.begin(), Value(record));
    commentTV_->reloadData();
    commentTV_->setContentOffset({0, 0}, true);  // the new comment is in sight
    // The area's count is the playing video's: a page hidden while another video started
    // still shows the old list, but the count has moved on.
    auto playing = PlayListManager::sharedInstance()->playingVideo();
    auto area = container();
    if (area && playing && playing->flvid() == flvid) area->updateCommentCountWithAddCommentAction();
    pager()->setRefreshFooterView();
    commentTV_->setHidden(false);
    // The new row may be the first one, which ends the empty state.
    if (statusView_) statusView_->setNoContentViewHidden(true);
}

// MARK: - Keyboard

void VideoCommentView::composerKeyboardWillRise() {
    // A keyboard coming up covers the toasts.
    Tools::hiddenToastWithView(Application::shared().keyWindow());
}

// A keyboard that goes down by itself takes the composer with it, and the video plays on if it was
// playing before.
void VideoCommentView::composerKeyboardWillHide() { clickbgBtn(); }

}  // namespace tavo
