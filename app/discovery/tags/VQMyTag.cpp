/*
 * Shows a user's tags on one page with page dots, reading them from whichever panel the page is
 * bound to. The recommended tags requested by initUI are only stored when they arrive; no redraw
 * follows.
 */
#include "app/discovery/tags/VQMyTag.h"

#include "app/discovery/tags/VQSubscriptionControlView.h"
#include "platform/foundation/MainThread.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQMyTag> VQMyTag::sharedSubscriptionMeView() { return make<VQMyTag>(); }

VQMyTag::~VQMyTag() {
    if (protocol_) protocol_->setDelegate({});
}

void VQMyTag::initUI() {
    if (tagTableView()) tagTableView()->setScrollEnabled(false);
    if (!protocol_) {
        protocol_ = ProtocolTools::sharedProtocolTools();
        protocol_->setDelegate(weakFromThis<VQMyTag>());
    }
    protocol_->getRecommendTagsWithStart(Value("0"), Value(std::to_string(kRecommendedCount)), {}, 0);
}

void VQMyTag::reloadData() {
    auto manager = baseView();
    // This panel type can start a fetch when its list is missing; other managers just hand over
    // what they hold.
    if (auto control = std::dynamic_pointer_cast<VQSubscriptionControlView>(manager))
        showTags(control->getSubscriptionMeTagList());
    else if (manager)
        showTags(manager->myTagsArray());
    // A new control is built on each reload, so the old one must go first or the dots would pile
    // up.
    if (pageControl_) pageControl_->removeFromSuperview();
    pageControl_ = CustomPageControl::tagPageDots(
        {0, bounds().height() - kPageControlRise, bounds().width(), kPageControlHeight}, numberOfPages_, currentPage_);
    addSubview(pageControl_);
}

void VQMyTag::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    TAVO_ASSERT_MAIN_THREAD();
    // An answer whose data is not an array leaves the earlier tags in place.
    const Value& data = result.get("data");
    if (data.isArray()) tagsArray_ = data.array();
}

void VQMyTag::protocolErrorWithResult(const Value&, const Dictionary&) {}

}  // namespace tavo
