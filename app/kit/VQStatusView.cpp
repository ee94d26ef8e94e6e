/*
 * Covers a list with a loading, no-content or no-network overlay, and separately with an upload
 * guide. Showing a state detaches the previous overlay, builds a background box and fresh content,
 * centres the content and attaches it. Loading and no-network share one pointer, so a single drop
 * routine clears either. Retry taps pass from a transparent button to the host's block by way of
 * the main run loop. The view should already be in its host when a state is shown, because texts
 * and backgrounds depend on its superviews.
 */
#include "app/kit/VQStatusView.h"

#include "app/kit/ControlsUtil.h"
#include "app/kit/ListWidthLayout.h"
#include "app/kit/ShellKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kLabelHeight = 13;
const char* const kPanelPicture = "right_related_bg@2x";

// Hosts of later areas, known here by class name only.
struct HostText {
    const char* hostClass;
    const char* text;
};
constexpr HostText kHostTexts[] = {
    {"VQUploadedTableView", shell::kNoPublishedVideo},         {"VQUploadingTableView", shell::kNoUnpublishedVideo},
    {"VQSubscriptionRecommandView", shell::kNoRecommendedTag}, {"VQSubscriptionMeView", shell::kNoSubscribedTag},
    {"VQFavoriteTableView", shell::kNoFavoriteVideo},
};

// False for a null view, so a status view without a superview falls through to the general
// no-content text.
bool isKind(const std::shared_ptr<View>& view, const char* className) { return view && view->isKindOfClass(className); }

std::shared_ptr<Label> greyLine(Rect frame, std::string text) {
    auto label = ControlsUtil::labelWithFrame(frame, std::move(text), Color::white(189 / 255.0), Font::systemFont(12),
                                              Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

std::shared_ptr<ImageView> fill(const Rect& bounds, std::shared_ptr<Image> picture) {
    auto view = make<ImageView>(bounds);
    view->setImage(std::move(picture));
    return view;
}
}  // namespace

// Starts hidden; a state operation called with false makes it visible.
std::shared_ptr<VQStatusView> VQStatusView::statusViewWithFrame(const Rect& frame) {
    auto view = make<VQStatusView>();
    view->setFrame(frame);
    view->setHidden(true);
    return view;
}

VQStatusView::~VQStatusView() { releaseAllSubviews(); }

// Stops the spinner and nothing else: the overlays stay attached and owned until they are dropped
// or the view goes.
void VQStatusView::releaseAllSubviews() {
    if (loadingV_) loadingV_->stopAnimating();
}

std::string VQStatusView::noContentText() const {
    auto host = superview();
    // The first matching entry wins, so if one listed class derived from another, the subclass
    // would have to come first.
    for (const auto& entry : kHostTexts)
        if (isKind(host, entry.hostClass)) return entry.text;
    if (hostIsCommentView()) return shell::kNoComment;
    return shell::kNoContent;
}

// Two arrangements count: the superview is itself the comment view, or the superview's parent is
// the topic comment view.
bool VQStatusView::hostIsCommentView() const {
    auto host = superview();
    return isKind(host, "VideoCommentView") || (host && isKind(host->superview(), "VQTopicCommentView"));
}

// Tests the superview's parent, not the superview, because the list holding this view sits inside
// the panel.
bool VQStatusView::inFullScreenPanel() const {
    auto host = superview();
    auto panel = host ? host->superview() : nullptr;
    return isKind(panel, "VQFullScreenRelateView") || isKind(panel, "VQFullScreenRightPanelView");
}

// Builds the white box behind a state's content, sized to the bounds at the time of the call. The
// panel picture is added on top of the white just for hosts that turned on isSupportRelatedView_;
// no-content and no-network then choose it by the enclosing panel's class.
std::shared_ptr<View> VQStatusView::container(Overlay overlay) {
    Rect area{0, 0, bounds().width(), bounds().height()};
    auto box = make<View>(area);
    box->setBackgroundColor(Color::whiteColor());
    if (!isSupportRelatedView_) return box;
    auto panelPicture = [&] { box->addSubview(fill(area, imageNamed(kPanelPicture))); };
    if (overlay == Overlay::Loading) {
        // The loading overlay goes by width alone: only a portrait-wide list stays white.
        if (ListWidthLayout::ofWidth(bounds().width()) != ListWidthLayout::kPortrait) panelPicture();
    } else if (inFullScreenPanel()) {
        panelPicture();
    }
    return box;
}

// Content of 120 by 100 in a box of 320 by 400 lands at (100, 150). The content must have its
// final size before this call.
void VQStatusView::centre(View& content, View& container) const {
    Size size = content.frame().size;
    Size area = container.bounds().size;
    content.setFrame({(area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height});
}

std::shared_ptr<Button> VQStatusView::retryButton() {
    auto button = make<Button>(Rect{0, 0, bounds().width(), bounds().height()});
    button->setBackgroundColor(Color::clear());
    // The weak pointer avoids a cycle: this view owns the overlay that holds the button, and the
    // button keeps the handler.
    button->addTarget(
        this,
        [weak = weakFromThis<VQStatusView>()](Control&) {
            if (auto self = weak.lock()) self->noContentNeedRefreshData();
        },
        ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<View> VQStatusView::defaultLoadingView() {
    auto content = make<View>(Rect{0, 0, 122, VQLoadingView::kSide});
    content->setBackgroundColor(Color::clear());
    // Replaces the previous spinner, so that one must be stopped first; setLoadingViewHidden does
    // so through dropLoadingOverlay.
    loadingV_ = VQLoadingView::initWithPiont({0, 0});
    content->addSubview(loadingV_);
    loadingV_->startAnimating();
    Rect spinner = loadingV_->frame();
    content->addSubview(ControlsUtil::labelWithFrame({spinner.maxX() + 9, spinner.y(), 80, VQLoadingView::kSide},
                                                     shell::kLoadingContent, Color::white(92 / 255.0),
                                                     Font::systemFont(12), Color::clear()));
    return content;
}

std::shared_ptr<View> VQStatusView::defaultNoContentView() {
    auto picture = imageNamed("loading_fail@2x");
    Size size = picture->size();
    // The additional 200 points leave 100 on each side of the picture, giving the text lines room
    // to be wider than it.
    auto content = make<View>(Rect{0, 0, size.width + 200, size.height + 49});
    content->setBackgroundColor(Color::clear());
    double width = content->bounds().width();
    content->addSubview(fill({(width - size.width) / 2, 0, size.width, size.height}, picture));
    auto first = greyLine({0, size.height + 15, width, kLabelHeight}, noContentText());
    content->addSubview(first);
    content->addSubview(greyLine({0, first->frame().maxY() + 10, width, kLabelHeight}, ""));
    // Comment hosts can retry from the empty state; for other hosts it is text and picture without
    // an action.
    if (hostIsCommentView()) content->addSubview(retryButton());
    return content;
}

// Holds no button itself; setNoNetworkViewHidden lays one over the whole box.
std::shared_ptr<View> VQStatusView::defaultNoNetworkView() {
    auto picture = imageNamed("loading_fail_small@2x");
    Size size = picture->size();
    auto content = make<View>(Rect{0, 0, size.width + 20, size.height + 49});
    content->setBackgroundColor(Color::clear());
    double width = content->bounds().width();
    content->addSubview(fill({10, 0, size.width, size.height}, picture));
    auto first = greyLine({0, size.height + 15, width, kLabelHeight}, shell::kPageLoadFailed);
    content->addSubview(first);
    content->addSubview(greyLine({0, first->frame().maxY() + 10, width, kLabelHeight}, shell::kTapToRetryStatus));
    return content;
}

void VQStatusView::noContentNeedRefreshData() {
    if (!touchEvent_) return;
    // The host's block may replace the overlay that contains the tapped button, so it runs after
    // the tap has ended. By then the view may be gone or the block cleared, hence both are checked
    // again.
    RunLoop::main().post([weak = weakFromThis<VQStatusView>()] {
        auto self = weak.lock();
        if (self && self->touchEvent_) self->touchEvent_();
    });
}

// Detaches the overlay but keeps the pointer, so loadingView() still returns the last one. It
// works for a toast too, which hangs in the host rather than in this view.
void VQStatusView::dropLoadingOverlay() {
    if (!loadingView_) return;
    if (loadingV_) loadingV_->stopAnimating();
    loadingView_->removeFromSuperview();
}

void VQStatusView::dropNoContentOverlay() {
    if (noContentView_) noContentView_->removeFromSuperview();
}

void VQStatusView::setLoadingViewHidden(bool hidden) {
    setHidden(hidden);
    dropNoContentOverlay();
    dropLoadingOverlay();
    if (hidden) return;
    loadingView_.reset();
    auto content = defaultLoadingView();
    auto box = container(Overlay::Loading);
    centre(*content, *box);
    // A toast puts the bare content straight into the host, without the box, so the list stays
    // visible around it. Its position was computed from this view's bounds and is reused in the
    // host's coordinates. Without a superview the content is kept but not shown.
    if (isToastLoading_) {
        loadingView_ = content;
        if (auto host = superview()) host->addSubview(content);
        return;
    }
    box->addSubview(content);
    loadingView_ = box;
    addSubview(box);
}

void VQStatusView::setNoContentViewHidden(bool hidden) {
    setHidden(hidden);
    dropLoadingOverlay();
    dropNoContentOverlay();
    if (hidden) return;
    auto box = container(Overlay::NoContent);
    auto content = defaultNoContentView();
    centre(*content, *box);
    box->addSubview(content);
    noContentView_ = box;
    addSubview(box);
}

void VQStatusView::setNoNetworkViewHidden(bool hidden) {
    setHidden(hidden);
    dropNoContentOverlay();
    dropLoadingOverlay();
    if (hidden) return;
    auto box = container(Overlay::NoNetwork);
    auto content = defaultNoNetworkView();
    centre(*content, *box);
    box->addSubview(content);
    // Added after the content so that it lies on top and receives taps across the entire box.
    box->addSubview(retryButton());
    // Stored in the loading slot so that the next state change removes it through
    // dropLoadingOverlay.
    loadingView_ = box;
    addSubview(box);
}

// Leaves the other overlays attached. Hiding also detaches the guide, but the object is kept for
// the next showing.
void VQStatusView::setGuideViewHide(bool hidden, std::weak_ptr<VQUploadGuideTarget> sender) {
    setHidden(hidden);
    if (guideView_) guideView_->setHidden(hidden);
    if (hidden) {
        if (guideView_) guideView_->removeFromSuperview();
        return;
    }
    addGuideViewWhenHaveNoUploadingVideo(std::move(sender));
}

void VQStatusView::addGuideViewWhenHaveNoUploadingVideo(std::weak_ptr<VQUploadGuideTarget> sender) {
    if (!guideView_) {
        guideView_ = make<View>(frame());
        Font font = Font::named("Helvetica-Bold", 15);
        // Both labels are laid out for a width of 320: 30 + 260 + 30. The camera button below is
        // centred for the same width, with 109 points to its left and 108 to its right.
        for (auto [y, text] : {std::pair{73.0, shell::kGuideNoTask}, std::pair{103.0, shell::kGuideShootOne}}) {
            auto label =
                ControlsUtil::labelWithFrame({30, y, 260, 30}, text, Color::white(183 / 255.0), font, Color::clear());
            label->setTextAlignment(TextAlignment::Center);
            guideView_->addSubview(label);
        }
        auto camera = make<Button>(Rect{109, 153, 103, 103});
        camera->setImage(imageNamed("closestory_btn_shooting1_normal"), ControlStateNormal);
        camera->setImage(imageNamed("closestory_btn_shooting1_press"), ControlStateHighlighted);
        // Holds the target weakly, so a tap after the list is gone does nothing. The cast holds
        // because this handler is attached to a Button.
        camera->addTarget(
            this,
            [sender](Control& button) {
                if (auto target = sender.lock()) target->cameraDidClick(static_cast<Button&>(button));
            },
            ControlEventTouchUpInside);
        guideView_->addSubview(camera);
    }
    guideView_->setHidden(false);
    // Needed on later showings as well, since hiding took the guide out of the tree.
    addSubview(guideView_);
}

}  // namespace tavo
