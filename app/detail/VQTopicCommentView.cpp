/*
 * Shows one video's comments above its host and lets the user add to them. Opening reads and halts
 * the shared player, then prepares the table, request object, status view and composer bar before
 * page 1 is asked for. Answers pass the pager, which drops stale pages; CommentPaging merges the
 * rest into listArray_, and the table is reloaded from it. Text sent from the bar goes through
 * composer_ and comes back in composerDidPost as a new first row. The video has to be set before
 * viewWillAppear, which reads its comment count and id; viewWillDisappear undoes the wiring and
 * tells the host.
 */
#include "app/detail/VQTopicCommentView.h"

#include <algorithm>

#include "app/detail/CommentComposerRules.h"
#include "app/detail/CommentPaging.h"
#include "app/detail/DetailTexts.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kGetCommentProtocol = "get_comment";
const Color kBarBackground = Color::white(251 / 255.0);

}  // namespace

VQTopicCommentView::VQTopicCommentView() {
    outlets_.bind("commentTV", commentTV_);
    outlets_.bind("commentL", commentL_);
}

VQTopicCommentView::~VQTopicCommentView() = default;

// Takes the file's first top-level object. An empty file or an object of another class ends in a
// bare overlay, and a missing table or label is replaced, so later methods use commentTV_ and
// commentL_ without a null check.
std::shared_ptr<VQTopicCommentView> VQTopicCommentView::load() {
    auto objects = InterfaceLoader::load(kInterfaceFile, nullptr);
    auto overlay =
        objects && !objects->empty() ? std::dynamic_pointer_cast<VQTopicCommentView>(objects->front()) : nullptr;
    if (!overlay) overlay = make<VQTopicCommentView>();
    if (!overlay->commentTV_) {
        overlay->commentTV_ = make<TableView>(Rect{0, 44, kWidth, kShortHeight - 44}, TableViewStyle::Plain);
        overlay->addSubview(overlay->commentTV_);
    }
    if (!overlay->commentL_) overlay->commentL_ = make<Label>();
    return overlay;
}

bool VQTopicCommentView::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

// The actions hold weak references, so a control that keeps one does not keep the overlay alive.
// An unknown name gets an empty action.
InterfaceAction VQTopicCommentView::actionNamed(std::string_view name) {
    auto weak = weakFromThis<VQTopicCommentView>();
    if (name == "didClickBackBtn:") {
        return [weak](View*) {
            if (auto self = weak.lock()) self->didClickBackBtn();
        };
    }
    if (name == "clickCommentBtn") {
        return [weak](View*) {
            if (auto self = weak.lock()) self->clickCommentBtn();
        };
    }
    return {};
}

// MARK: - Opening and closing

void VQTopicCommentView::viewWillAppear() {
    open_ = true;
    // Both heights leave 20 points of the screen they are meant for: a 568-point screen gives 548,
    // a 480-point one 460.
    const double height = Screen::bounds().height() >= 568 ? kTallHeight : kShortHeight;
    setFrame({0, Tools::deltas(), kWidth, height});

    auto player = VideoPlayer::sharedInstance();
    const std::int32_t state = player->state();
    // Has to come from the state read before pause() or stop() below changes it. A video still
    // loading gives false, so closing plays it; a paused or idle one gives true, and closing
    // leaves it alone.
    isPauseBeforeComment_ =
        state != VideoPlayer::kGettingUrl && state != VideoPlayer::kLoading && state != VideoPlayer::kPlaying;
    if (state == VideoPlayer::kPlaying || state == VideoPlayer::kPaused)
        player->pause();
    else
        player->stop();

    // A missing video or count is taken as 0, and below 1 the label is emptied. With "12" the
    // label shows 12 between the opening and closing texts.
    const std::int64_t count = video_ && video_->comment() ? integerValueOfText(*video_->comment()) : 0;
    commentL_->setText(count >= 1 ? detail::kCommentCountOpen + *video_->comment() + detail::kCommentCountClose
                                  : std::string());

    initGesture();
    initProtocols();
    commentTV_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    wireList(true);
    composer_->followKeyboard();
    protocols_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VQTopicCommentView>()));
    stopLoading();
    initStausView();
    initData();
    initCommentHeader();
    statusView_->setLoadingViewHidden(false);
    commentTV_->setScrollEnabled(false);
    // Asked for last, because the answer's handlers use the status view and the table prepared
    // above.
    requestData(1);
    if (headerView_) headerView_->setHidden(false);
}

void VQTopicCommentView::viewWillDisappear() {
    if (!open_) return;  // the swipe's end and the back button may both come
    open_ = false;
    if (!isPauseBeforeComment_) VideoPlayer::sharedInstance()->play();
    composer_->stopFollowingKeyboard();
    wireList(false);
    if (headerView_) headerView_->hp_textView()->resignFirstResponder();
    wireBar(false);
    // Cancels the pages on their way; posts go on and say how they ended in a toast.
    if (protocols_) protocols_->setDelegate({});
    if (statusView_) statusView_->setTouchEvent(nullptr);
    // Told after the wiring is undone, so the host may take the overlay away during this call.
    if (auto host = commentDelegate()) host->disappear();
}

void VQTopicCommentView::initGesture() {
    for (SwipeDirection direction : {SwipeDirectionRight, SwipeDirectionLeft}) {
        auto swipe = make<SwipeGestureRecognizer>([weak = weakFromThis<VQTopicCommentView>()](GestureRecognizer& g) {
            if (auto self = weak.lock()) self->didSwipe(static_cast<SwipeGestureRecognizer&>(g));
        });
        swipe->direction = direction;
        addGestureRecognizer(swipe);
    }
}

void VQTopicCommentView::didSwipe(SwipeGestureRecognizer& recognizer) {
    if (recognizer.direction != SwipeDirectionRight) return;
    auto weak = weakFromThis<VQTopicCommentView>();
    // The frame moves right by its own width, from x 0 to x 320, and closing waits for the slide's
    // end. By then the overlay may be gone or already closed by the back button: the weak
    // reference covers the first case, open_ the second.
    View::animate(
        kSlideDuration,
        [this] {
            Rect f = frame();
            setFrame({f.width(), f.y(), f.width(), f.height()});
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->viewWillDisappear();
        });
}

void VQTopicCommentView::didClickBackBtn() { viewWillDisappear(); }

void VQTopicCommentView::initProtocols() {
    if (!protocols_) protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VQTopicCommentView>()));
}

void VQTopicCommentView::initStausView() {
    if (statusView_) return;
    statusView_ = VQStatusView::statusViewWithFrame({0, 0, bounds().width(), commentTV_->bounds().height()});
    statusView_->setIsSupportRelatedView(false);
    // A tap shows the loading view again and asks for a refresh. The status view is a member, so a
    // strong reference here would keep the overlay alive through its own view.
    statusView_->setTouchEvent([weak = weakFromThis<VQTopicCommentView>()] {
        auto self = weak.lock();
        if (!self) return;
        self->statusView_->setLoadingViewHidden(false);
        self->noContentNeedRefreshData();
    });
    commentTV_->addSubview(statusView_);
}

void VQTopicCommentView::initData() {
    TableViewAdditional::setPageNumber(*commentTV_, 1);
    // The half-black veil behind the composer bar is made once, while its size and hidden state
    // are set again on each call. A tap on it closes the composer.
    if (!textViewBG_) {
        textViewBG_ = make<Button>(Rect{0, 0, kWidth, 480});
        textViewBG_->setBackgroundColor(Color::black().withAlpha(0.5));
        textViewBG_->addTarget(
            this,
            [weak = weakFromThis<VQTopicCommentView>()](Control&) {
                if (auto self = weak.lock()) self->clickTextViewBG();
            },
            ControlEventTouchUpInside);
        addSubview(textViewBG_);
    }
    textViewBG_->setFrame({0, 0, kWidth, std::max(480.0, bounds().height())});
    textViewBG_->setHidden(true);
    commentTV_->reloadData();
    pager()->addTableHeaderView(bounds().width());
}

void VQTopicCommentView::initCommentHeader() {
    headerView_ = CommentListHeaderView::load(CommentListHeaderView::kTopicFile);
    // Set before the null check, so the composer is not left with an earlier bar when the file
    // gives none. The methods that show or move the bar then return early.
    composer_->setBar(headerView_);
    if (!headerView_) return;
    auto weak = weakFromThis<VQTopicCommentView>();
    headerView_->replyButton()->addTarget(
        this,
        [weak](Control&) {
            if (auto overlay = weak.lock()) overlay->sendButtonPressed();
        },
        ControlEventTouchUpInside);
    headerView_->faceBtn()->addTarget(
        this,
        [weak](Control&) {
            if (auto overlay = weak.lock()) overlay->clickFaceBtn();
        },
        ControlEventTouchUpInside);
    headerView_->backgroundBtn()->setHidden(true);
    headerView_->setBackgroundColor(kBarBackground);
    addSubview(headerView_);
    placeBarAtBottom();
    headerView_->initUI();
    wireBar(true);
    composer_->prepareField();
    composer_->clearReplyTarget();
}

void VQTopicCommentView::placeBarAtBottom() {
    if (!headerView_) return;
    // The bar's top is the overlay's height less its own: 548 with a 44-point bar gives 504.
    // clickbgBtn comes here too, to put the bar back once editing ends.
    Rect bar = headerView_->frame();
    headerView_->setFrame({0, bounds().height() - bar.height(), bar.width(), bar.height()});
}

// MARK: - Pages

void VQTopicCommentView::requestData(int page) {
    initProtocols();
    // The pager needs the id first, since the request takes both its id and the userInfo that
    // travels with it from the pager. That userInfo later lets pageToApply recognise the answer.
    pager()->setFlvid(videoFlvid());
    protocols_->getCommentsWithFlvid(Value(pager()->flvid()), page, pager()->userInfoForPage(page));
}

void VQTopicCommentView::noContentNeedRefreshData() { pager()->refresh(); }

void VQTopicCommentView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kGetCommentProtocol) {
        stopLoading();
        return;
    }
    const int page = pager()->pageToApply(userInfo);  // 0: a page the list moved past
    // Returns before stopLoading, so a dropped answer leaves the indicators to the request that
    // replaced it.
    if (page == 0) return;
    stopLoading();
    showPage(result, page);
}

void VQTopicCommentView::showPage(const Dictionary& result, int page) {
    Size content = commentTV_->contentSize();
    commentTV_->setContentSize({content.width, content.height + 1});
    statusView_->setLoadingViewHidden(true);
    const CommentPaging::Outcome outcome = CommentPaging::apply(listArray_, page, result);
    if (outcome.shown) pager()->pageShown(*outcome.shown);
    commentTV_->reloadData();
    // Nothing to list: the no-content view covers the table and scrolling is switched off.
    // Returning here also skips followPage, so no load-more is set up.
    if (outcome.empty) {
        commentTV_->bringSubviewToFront(statusView_.get());
        statusView_->setNoContentViewHidden(false);
        commentTV_->setScrollEnabled(false);
        return;
    }
    commentTV_->setHidden(false);
    commentTV_->setScrollEnabled(true);
    pager()->followPage(outcome.addLoadMore, outcome.noMore, sharedFromThis<View>());
}

void VQTopicCommentView::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    const bool commentPage = userInfo.get("protocol").stringValue() == kGetCommentProtocol;
    const int page = commentPage ? pager()->pageToApply(userInfo) : 0;
    if (commentPage && page == 0) return;
    stopLoading();
    if (commentPage) failPage(result, page);
}

void VQTopicCommentView::failPage(const Value& result, int page) {
    const CommentPaging::Failure failure = CommentPaging::failure(page, result);
    if (failure.toast) Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey));
    if (!failure.clears) return;
    listArray_.clear();
    pager()->pageShown(0);
    commentTV_->reloadData();
    statusView_->setLoadingViewHidden(true);
    commentTV_->bringSubviewToFront(statusView_.get());
    if (failure.empty) statusView_->setNoContentViewHidden(false);
    if (failure.noNetwork) statusView_->setNoNetworkViewHidden(false);
}

// MARK: - The composer

void VQTopicCommentView::showComposer() {
    if (!headerView_) return;
    headerView_->setHidden(false);
    textViewBG_->setHidden(false);
    // The order matters: the veil goes in front of the list, then the bar in front of the veil.
    // Reversed, the veil would cover the bar and take its taps.
    bringSubviewToFront(textViewBG_.get());
    bringSubviewToFront(headerView_.get());
    composer_->prepareField();
}

void VQTopicCommentView::clickCommentBtn() {
    showComposer();
    composer_->beginComment();
}

void VQTopicCommentView::replyButtonPressed(Button& sender) {
    // The button's tag is its row. A negative tag turns into a huge number, so the one comparison
    // below rejects it along with rows beyond the end; a row that is not a dictionary is ignored
    // too.
    const auto row = static_cast<std::size_t>(sender.tag());
    if (row >= listArray_.size() || !listArray_[row].isDictionary() || !headerView_) return;
    showComposer();
    composer_->beginReply(listArray_[row].dictionary());
}

void VQTopicCommentView::clickbgBtn() {
    if (!headerView_) return;
    auto inner = headerView_->hp_textView()->internalTextView();
    inner->resignFirstResponder();
    inner->setInputView(nullptr);
    placeBarAtBottom();
    textViewBG_->setHidden(true);
}

void VQTopicCommentView::clickTextViewBG() { clickbgBtn(); }

void VQTopicCommentView::clickFaceBtn() {
    if (headerView_)
        headerView_->switchKeyboard(std::static_pointer_cast<FacialViewDelegate>(sharedFromThis<VQTopicCommentView>()));
}

bool VQTopicCommentView::growingTextViewShouldBeginEditing(GrowingTextView&) {
    // A tap straight into the field does not pass through showComposer, so veil and bar are raised
    // here as well, in the same order.
    textViewBG_->setHidden(false);
    bringSubviewToFront(textViewBG_.get());
    bringSubviewToFront(headerView_.get());
    headerView_->placeHolderView()->setHidden(true);
    return true;
}

void VQTopicCommentView::growingTextViewDidChange(GrowingTextView& view) {
    if (!headerView_) return;
    auto send = headerView_->replyButton();
    Rect button = send->frame();
    // Keeps the button at the field's bottom edge as the field grows: a 60-point field and a
    // 30-point button give y 30. A field shorter than the button gives 0.
    send->setFrame(
        {button.x(), std::max(0.0, view.frame().height() - button.height()), button.width(), button.height()});
    headerView_->bringSubviewToFront(send.get());
    if (composer_->capField(view)) return;
    const auto& prefix = headerView_->hp_textView()->playholderReplyName();
    send->setEnabled(CommentComposerRules::longEnough(view.text(), prefix));
}

void VQTopicCommentView::growingTextViewDidEndEditing(GrowingTextView& view) {
    // The flag is true when the field holds just the reply prefix, with nothing typed after it.
    composer_->leaveField(view, view.text() == composer_->prefix());
}

// MARK: - Sending

void VQTopicCommentView::sendButtonPressed() {
    if (CommentComposerRules::tooShortToSend(composer_->text())) return;
    // Signed out, the comment goes anonymously.
    if (!postComment(composer_->replyCommentId())) return;  // the reply target stays with the text
    // Cleared after the post has taken its id; any earlier, a reply would go out as a plain
    // comment.
    composer_->clearReplyTarget();
    if (headerView_) {
        headerView_->hp_textView()->resignFirstResponder();
        headerView_->placeHolderView()->setText(detail::kCommentBarPrompt);
        headerView_->placeHolderView()->setHidden(!composer_->text().empty());
    }
    clickbgBtn();
}

bool VQTopicCommentView::postComment(const Value& replyCommentId) { return composer_->post(video_, replyCommentId); }

void VQTopicCommentView::composerDidPost(const Dictionary& record, const std::string&) {
    // Goes in front of the loaded rows, which all move down by one. replyButtonPressed looks rows
    // up by index, so the table is reloaded right away.
    listArray_.insert(listArray_.begin(), Value(record));
    commentTV_->reloadData();
    commentTV_->setContentOffset({0, 0}, true);
    commentTV_->setHidden(false);
    // Undoes what showPage did for an empty list, as this may be its first comment.
    statusView_->setNoContentViewHidden(true);
    commentTV_->setScrollEnabled(true);
}

}  // namespace tavo
