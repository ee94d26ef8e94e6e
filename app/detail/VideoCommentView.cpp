#include "app/detail/VideoCommentView.h"

#include <algorithm>

#include "app/accounts/LoginViewController.h"
#include "app/detail/CommentPaging.h"
#include "app/detail/CommentRows.h"
#include "app/detail/VideoDetailView.h"
#include "app/playback/PlayListManager.h"
#include "app/playback/VideoPlayer.h"
#include "app/services/AccountTools.h"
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

namespace {

constexpr const char* kTooShort = "内容过短，不得少于2个字符";
constexpr const char* kPosted = "评论发布成功";
constexpr const char* kPostFailed = "评论发布失败，再试一次吧";
constexpr const char* kNoMore = "没有更多数据";
constexpr const char* kFieldPlaceholder = "你有什么想说的？";
constexpr const char* kBarPrompt = "添加评论";

std::string noNetwork() { return Bundle::main()->localizedString("nonetwork"); }

Value flvidOf(const std::shared_ptr<Video>& video) {
    return video && video->flvid() ? Value(*video->flvid()) : Value("");
}

}  // namespace

VideoCommentView::VideoCommentView() { outlets_.bind("commentTV", commentTV_); }

VideoCommentView::~VideoCommentView() {
    unregisterKeyboardEvent();
    if (textViewBG_) textViewBG_->removeFromSuperview();
}

bool VideoCommentView::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

void VideoCommentView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (auto parent = superview()) {
        Size size = parent->bounds().size;
        setFrame({2 * size.width, 0, size.width, size.height});
    }
    if (!commentTV_) {
        // A broken interface file still gets a list.
        commentTV_ = make<TableView>(bounds(), TableViewStyle::Plain);
        commentTV_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        insertSubview(commentTV_, 0);
    }
}

void VideoCommentView::wireDelegates(bool on) {
    auto self = sharedFromThis<VideoCommentView>();
    if (protocols_) protocols_->setDelegate(on ? asProtocolDelegate() : std::weak_ptr<ProtocolToolsDelegate>{});
    if (commentTV_) {
        commentTV_->setDelegate(on ? std::static_pointer_cast<TableViewDelegate>(self) : std::weak_ptr<TableViewDelegate>{});
        commentTV_->setDataSource(on ? std::static_pointer_cast<TableViewDataSource>(self)
                                     : std::weak_ptr<TableViewDataSource>{});
    }
    if (!headerView_) return;
    headerView_->setCommentListHeaderViewDelegate(on ? std::static_pointer_cast<CommentListHeaderViewDelegate>(self)
                                                     : std::weak_ptr<CommentListHeaderViewDelegate>{});
    headerView_->textView()->setDelegate(on ? std::static_pointer_cast<TextViewDelegate>(self)
                                            : std::weak_ptr<TextViewDelegate>{});
    if (auto field = headerView_->hp_textView()) {
        field->setDelegate(on ? std::static_pointer_cast<GrowingTextViewDelegate>(self)
                              : std::weak_ptr<GrowingTextViewDelegate>{});
    }
}

void VideoCommentView::viewWillAppear() {
    VideoBaseView::viewWillAppear();
    initProtocols();
    if (commentTV_) commentTV_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    registerKeyboardEvent();
    wireDelegates(true);
    stopLoading();
}

void VideoCommentView::viewWillDisappear() {
    VideoBaseView::viewWillDisappear();
    unregisterKeyboardEvent();
    // A page that is not shown hears no answers: clearing the request object's delegate
    // cancels what is on its way. A post cancelled so keeps its text in the composer.
    wireDelegates(false);
    pending_.clear();
}

void VideoCommentView::reloadDataWithPlayingVideo() {
    VideoBaseView::reloadDataWithPlayingVideo();
    auto playing = PlayListManager::sharedInstance()->playingVideo();
    initData();
    initCommentHeader();
    registerKeyboardEvent();
    setLoadingViewHidden(false);
    if (video_ && playing && video_->flvid() == playing->flvid() && !listArray_.empty()) {
        setLoadingViewHidden(true);
        return;
    }
    video_ = playing;
    requestData(pager()->page());
}

void VideoCommentView::onPlayingVideoChanged() {
    VideoBaseView::onPlayingVideoChanged();
    reloadDataWithPlayingVideo();
}

void VideoCommentView::initData() {
    initProtocols();
    TableViewAdditional::setPageNumber(*commentTV_, 1);
    wireDelegates(true);
    if (textViewBG_) textViewBG_->removeFromSuperview();
    // At least the phone's 320 x 480; a taller video page is dimmed to its bottom edge.
    auto host = dimmingHost();
    const double height = std::max(kDimmingHeight, host ? host->bounds().height() : 0.0);
    textViewBG_ = make<Button>(Rect{0, 0, kDimmingWidth, height});
    textViewBG_->setBackgroundColor(Color::black().withAlpha(0.5));
    textViewBG_->setHidden(true);
    textViewBG_->addTarget(this, [weak = weakFromThis<VideoCommentView>()](Control&) {
        if (auto self = weak.lock()) self->clickTextViewBG();
    }, ControlEventTouchUpInside);
    if (host) host->addSubview(textViewBG_);
    pager()->addTableHeaderView(bounds().width());
}

void VideoCommentView::initCommentHeader() {
    std::string keptText = composerText();
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = CommentListHeaderView::load(CommentListHeaderView::kVideoPageFile);
    if (!headerView_) return;
    auto weak = weakFromThis<VideoCommentView>();
    headerView_->replyButton()->addTarget(this, [weak](Control&) {
        if (auto self = weak.lock()) self->sendButtonPressed();
    }, ControlEventTouchUpInside);
    headerView_->faceBtn()->setTag(CommentListHeaderView::kFaceEmoticons);
    headerView_->faceBtn()->addTarget(this, [weak](Control& sender) {
        if (auto self = weak.lock()) self->clickFaceBtn(static_cast<Button&>(sender));
    }, ControlEventTouchUpInside);
    textViewBG_->addSubview(headerView_);
    Rect bar = headerView_->frame();
    headerView_->setFrame({0, textViewBG_->bounds().height() - bar.height(), kDimmingWidth, bar.height()});
    headerView_->initUI();
    wireDelegates(true);
    headerView_->hp_textView()->setText(keptText);
    headerView_->replyButton()->setEnabled(CommentComposerRules::sendEnabled(keptText, ""));
    headerView_->setHidden(true);
}

std::shared_ptr<View> VideoCommentView::dimmingHost() const {
    auto area = container();
    return area ? area->superview() : nullptr;
}

std::string VideoCommentView::composerText() const {
    return headerView_ && headerView_->hp_textView() ? headerView_->hp_textView()->text() : std::string();
}

bool VideoCommentView::composerOpen() const { return headerView_ && !headerView_->isHidden(); }

// MARK: - Pages

void VideoCommentView::requestData(int page) {
    initProtocols();
    protocols_->setDelegate(asProtocolDelegate());
    protocols_->getCommentsWithFlvid(flvidOf(video_), page, Dictionary{{"protocol", kGetCommentProtocol}});
}

void VideoCommentView::noNetNeedRefreshData() {
    VideoBaseView::noNetNeedRefreshData();
    pager()->refresh();
}

void VideoCommentView::noContentNeedRefreshData() {
    VideoBaseView::noContentNeedRefreshData();
    pager()->refresh();
}








void VideoCommentView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == kAddCommentProtocol) {
        // A refused post arrives as an answer whose error code is not 0.
        finishPost(NetworkTools::isSuccessAnswer(Value(result)));
        return;
    }
    stopLoading();
    if (protocol == kGetCommentProtocol) showPage(result);
}

void VideoCommentView::showPage(const Dictionary& result) {
    setLoadingViewHidden(true);
    const int page = pager()->page();
    const CommentPaging::Outcome outcome = CommentPaging::apply(listArray_, page, result);
    if (outcome.total) setCommentNumber(static_cast<std::int32_t>(*outcome.total));
    commentTV_->setHidden(false);
    commentTV_->reloadData();
    if (outcome.addLoadMore) pager()->addTableFooterView(bounds().width());
    if (outcome.noMore) {
        Tools::showToast(kNoMore, sharedFromThis<View>());
        pager()->removeFooterV();
    }
    if (outcome.empty) setNoContentViewHidden(false);
}

void VideoCommentView::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == kAddCommentProtocol) {
        finishPost(false);
        return;
    }
    RunLoop::main().after(kFailureSettle, [weak = weakFromThis<VideoCommentView>()] {
        if (auto self = weak.lock()) self->stopLoading();
    }, this);
    if (protocol == kGetCommentProtocol) failPage(result);
}

void VideoCommentView::failPage(const Value& result) {
    const int page = pager()->page();
    if (page >= 2) {
        Tools::showToastInWindow(noNetwork());
        return;
    }
    listArray_.clear();
    commentTV_->setHidden(false);
    commentTV_->reloadData();
    const std::int64_t type =
        result.isDictionary() ? result.dictionary().get(keys::kNetworkResultType).integerValue() : std::int64_t{NetworkTools::kNoNetwork};
    switch (type) {
    case NetworkTools::kNoUsableNum: setNoContentViewHidden(false); break;
    case NetworkTools::kNoNetwork:
    case NetworkTools::kTimedOut:
        Tools::showToastInWindow(noNetwork());
        setNoNetworkViewHidden(false);
        break;
    case NetworkTools::kTransportFailure:
    case NetworkTools::kErrorPage: setNoNetworkViewHidden(false); break;
    default: break;
    }
}

void VideoCommentView::stopLoading() { pager()->stopLoading(); }

void VideoCommentView::scrollViewDidEndDragging(ScrollView& scrollView, bool) { pager()->didEndDragging(scrollView); }

const std::shared_ptr<CommentPager>& VideoCommentView::pager() {
    if (!pager_) {
        pager_ = make<CommentPager>(commentTV_, [weak = weakFromThis<VideoCommentView>()](int page) {
            if (auto self = weak.lock()) self->requestData(page);
        });
    }
    return pager_;
}

// MARK: - Rows

std::size_t VideoCommentView::numberOfRowsInSection(TableView&, std::size_t) { return listArray_.size(); }

std::shared_ptr<TableViewCell> VideoCommentView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    const auto row = static_cast<long>(path.row);
    auto reply = [weak = weakFromThis<VideoCommentView>()](Button& sender) {
        if (auto self = weak.lock()) self->replyButtonPressed(sender);
    };
    return CommentRows::cellForRow(table, listArray_.at(path.row), row, bounds().width(), reply);
}

double VideoCommentView::heightForRowAtIndexPath(TableView&, IndexPath path) {
    return path.row < listArray_.size() ? CommentRows::heightForRow(listArray_[path.row]) : 0;
}

bool VideoCommentView::isContentEnoughBig(double height) const {
    return !commentTV_ || commentTV_->contentSize().height <= height;
}

void VideoCommentView::scrollViewDidScroll(ScrollView& scrollView) {
    dealScrollViewTranslation(scrollView.panGestureRecognizer()->translationInView(&scrollView), scrollView.contentOffset());
    pager()->didScroll(scrollView);
}


// MARK: - The composer

void VideoCommentView::openComposer() {
    setVideoDetailVCRotateWithFlag(false);
    if (!headerView_ || !textViewBG_) return;
    textViewBG_->setHidden(false);
    headerView_->setHidden(false);
    if (auto host = textViewBG_->superview()) host->bringSubviewToFront(textViewBG_.get());
    auto field = headerView_->hp_textView();
    field->resignFirstResponder();
    field->internalTextView()->setInputView(nullptr);
    field->internalTextView()->reloadInputViews();
    headerView_->faceBtn()->setTag(CommentListHeaderView::kFaceKeyboard);
    headerView_->containerView()->bringSubviewToFront(headerView_->placeHolderView().get());
    field->setPlaceholder(kFieldPlaceholder);
}

void VideoCommentView::clickCommentBtn() {
    auto player = VideoPlayer::sharedInstance();
    const std::int32_t state = player->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return;
    if (state == VideoPlayer::kPaused) {
        isPauseBeforeComment_ = true;
    } else {
        player->pause();
        isPauseBeforeComment_ = false;
    }
    openComposer();
    replyCommentId_ = Value();
    if (headerView_) headerView_->hp_textView()->internalTextView()->becomeFirstResponder();
}

void VideoCommentView::replyButtonPressed(Button& sender) {
    const auto row = static_cast<std::size_t>(sender.tag());
    if (row >= listArray_.size() || !listArray_[row].isDictionary()) return;
    auto player = VideoPlayer::sharedInstance();
    if (player->state() == VideoPlayer::kPaused) {
        isPauseBeforeComment_ = true;
    } else {
        player->pause();
        isPauseBeforeComment_ = false;
    }
    openComposer();
    const Dictionary& comment = listArray_[row].dictionary();
    const std::string name = CommentRows::nameOf(comment);
    replyText_ = CommentComposerRules::replyPrefix(name);
    replyCommentId_ = comment.get("id");
    replyNick_ = name;
    if (!headerView_) return;
    auto field = headerView_->hp_textView();
    field->setPlayholderReplyName(replyText_);
    field->setText(replyText_);
    field->internalTextView()->becomeFirstResponder();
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
    if (!isPauseBeforeComment_ && composerOpen()) VideoPlayer::sharedInstance()->play();
    setVideoDetailVCRotateWithFlag(true);
    closeComposer();
}

void VideoCommentView::clickTextViewBG() { closeComposer(); }

void VideoCommentView::hiddenKeyBoard() { closeComposer(); }

void VideoCommentView::clickFaceBtn(Button&) {
    if (headerView_) headerView_->switchKeyboard(std::static_pointer_cast<FacialViewDelegate>(sharedFromThis<VideoCommentView>()));
}

void VideoCommentView::selectedFacialView(const std::string& code) {
    if (headerView_) headerView_->hp_textView()->internalTextView()->paste(code);
}

std::optional<bool> VideoCommentView::shouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                              const std::string& replacement) {
    if (replacement == "\n") {
        sendButtonPressed();
        return false;
    }
    const auto check = CommentComposerRules::checkChange(view.text(), range, replacement);
    if (check.verdict == CommentComposerRules::Verdict::Accept) return true;
    view.setText(check.replacement.text);
    view.setSelectedRange(check.replacement.caret);
    return false;
}

void VideoCommentView::growingTextViewDidChange(GrowingTextView& view) {
    if (CommentComposerRules::characterCount(view.text()) > CommentComposerRules::kMaxCharacters) {
        view.setText(CommentComposerRules::capped(view.text()));
        return;  // setText reports the change again
    }
    if (!headerView_) return;
    const auto& prefix = headerView_->hp_textView()->playholderReplyName();
    headerView_->replyButton()->setEnabled(CommentComposerRules::sendEnabled(view.text(), prefix));
    headerView_->placeHolderView()->setHidden(view.isFirstResponderNow() || !view.text().empty());
}

void VideoCommentView::growingTextViewDidBeginEditing(GrowingTextView&) {
    if (headerView_) headerView_->placeHolderView()->setHidden(true);
}

void VideoCommentView::growingTextViewDidEndEditing(GrowingTextView& view) {
    auto field = std::static_pointer_cast<CommentGrowingTextView>(view.sharedFromThis<GrowingTextView>());
    if (CommentComposerRules::emptiesOnEndEditing(view.text(), field->playholderReplyName())) {
        field->setPlayholderReplyName("");
        view.setText("");
    }
    if (headerView_) headerView_->placeHolderView()->setHidden(!view.text().empty());
}

void VideoCommentView::willChangeHeight(GrowingTextView& view, double height) {
    if (!headerView_) return;
    const double change = height - view.frame().height();
    Rect container = headerView_->containerView()->frame();
    headerView_->containerView()->setFrame({container.x(), container.y() - change, container.width(), container.height() + change});
    Rect bar = headerView_->frame();
    headerView_->setFrame({bar.x(), bar.y() - change, bar.width(), bar.height() + change});
}

std::optional<bool> VideoCommentView::growingTextViewShouldReturn(GrowingTextView&) {
    sendButtonPressed();
    return true;
}

// MARK: - Sending

void VideoCommentView::sendButtonPressed() {
    const std::string text = composerText();
    if (CommentComposerRules::tooShortToSend(text)) {
        Tools::showToastInWindow(kTooShort);
        return;
    }
    if (!AccountTools::isLogin()) {
        // The composer keeps its text for when the user comes back signed in.
        clickbgBtn();
        LoginViewController::presentLogin();
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        // Nothing is sent and nothing typed is lost: the composer stays open as it is.
        Tools::showToastInWindow(noNetwork());
        return;
    }
    if (!isPauseBeforeComment_) VideoPlayer::sharedInstance()->play();
    setVideoDetailVCRotateWithFlag(true);
    postComment(replyCommentId_);
    replyCommentId_ = Value();
    replyNick_.clear();
    closeComposer();
    if (!headerView_) return;
    headerView_->placeHolderView()->setText(kBarPrompt);
    headerView_->placeHolderView()->setHidden(false);
}

void VideoCommentView::postComment(const Value& replyCommentId) {
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(noNetwork());
        return;
    }
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    const std::string text = CommentComposerRules::capped(composerText());
    const bool reply = replyCommentId.isText() && !replyCommentId.text().empty();
    pending_.push_back({text, reply ? replyCommentId : Value(), replyNick_});
    initProtocols();
    protocols_->setDelegate(asProtocolDelegate());
    protocols_->addCommentWithVideo(*video, pending_.back().replyCommentId, Value(text), Value(replyNick_), {});
}

void VideoCommentView::finishPost(bool accepted) {
    if (pending_.empty()) return;
    PendingPost post = std::move(pending_.front());
    pending_.pop_front();
    const bool textUnchanged = composerText() == post.text;
    if (!accepted) {
        // The text is still in the composer unless the user wrote something else since;
        // then the reply it belonged to is the composer's target again.
        if (textUnchanged && replyCommentId_.isNil()) {
            replyCommentId_ = post.replyCommentId;
            replyNick_ = post.replyNick;
        }
        Tools::showToastInWindow(kPostFailed);
        return;
    }
    listArray_.insert(listArray_.begin(), Value(CommentComposerRules::sentRecord(post.text, AccountTools::currentNickname())));
    commentTV_->reloadData();
    commentTV_->setContentOffset({0, 0}, true);  // the new comment is in sight
    if (auto area = container()) area->updateCommentCountWithAddCommentAction();
    pager()->setRefreshFooterView();
    commentTV_->setHidden(false);
    if (statusView_) statusView_->setNoContentViewHidden(true);
    if (textUnchanged && headerView_) {
        headerView_->hp_textView()->setPlayholderReplyName("");
        headerView_->hp_textView()->setText("");
    }
    Tools::showToastInWindow(kPosted);
}

// MARK: - Keyboard

void VideoCommentView::registerKeyboardEvent() {
    unregisterKeyboardEvent();
    auto weak = weakFromThis<VideoCommentView>();
    auto& center = NotificationCenter::defaultCenter();
    auto show = [weak](const Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    };
    keyboardWillChange_ = center.addObserver(this, kKeyboardWillChangeFrameNotification, nullptr, show);
    keyboardWillShow_ = center.addObserver(this, kKeyboardWillShowNotification, nullptr, show);
    keyboardWillHide_ = center.addObserver(this, kKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
        if (auto self = weak.lock()) self->keyboardWillHide();
    });
}

void VideoCommentView::unregisterKeyboardEvent() {
    keyboardWillChange_ = {};
    keyboardWillShow_ = {};
    keyboardWillHide_ = {};
}

void VideoCommentView::keyboardWillShow(const Notification& notification) {
    keyboardRect_ = rectFromValue(notification.userInfo.get(kKeyboardFrameEndKey));
    // The frame also changes on the way down; only a keyboard coming up covers the toasts.
    if (keyboardRect_.y() < Screen::bounds().height()) Tools::hiddenToastWithView(Application::shared().keyWindow());
    if (!headerView_ || !headerView_->hp_textView()->isFirstResponderNow() || !textViewBG_) return;
    auto host = textViewBG_->superview();
    const double hostHeight = host ? host->bounds().height() : kDimmingHeight;
    Rect bar = headerView_->frame();
    headerView_->setFrame({bar.x(), hostHeight - keyboardRect_.height() - bar.height(), bar.width(), bar.height()});
}

void VideoCommentView::keyboardWillHide() { clickbgBtn(); }

}  // namespace tavo
