/*
 * Builds the row once, with its six chips hidden, then fills it from the network. initData comes
 * before refreshData and addTag, which return without a word while there is no request object.
 * Answers and failures come back through the two protocol methods, which tell the recommendation
 * request from the subscribe request by the "protocol" entry of userInfo. The total kept from one
 * answer chooses where the next request starts, and the kept tag list links a chip's index to the
 * tag that a tap subscribes to.
 */
#include "app/discovery/usercentre/UnSubScriptionView.h"

#include <string>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/discovery/usercentre/UserCenterToast.h"
#include "app/services/RandomNumbers.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kReuseIdentifier = "UnSubScriptionView";
constexpr double kChipWidth = 140, kChipHeight = 40, kChipGapX = 14, kChipGapY = 14, kChipsTop = 84;
constexpr const char* kChipsPerRequest = "6";

}  // namespace

UnSubScriptionView::UnSubScriptionView() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {}

// Building happens here and not in the constructor because weakFromThis needs a cell that a shared
// pointer already owns.
std::shared_ptr<UnSubScriptionView> UnSubScriptionView::unSubScriptionView() {
    auto cell = make<UnSubScriptionView>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setFrame({0, 0, 320, kHeight});
    cell->layoutIfNeeded();
    const auto& content = cell->contentView();
    content->setBackgroundColor(Color::hex(0xf2f3f5));
    cell->captionLabel_ = make<Label>(Rect{10, 18, 300, 20});
    cell->captionLabel_->setFont(Font::systemFont(14));
    cell->captionLabel_->setTextColor(Color::hex(0x7a7a7a));
    cell->captionLabel_->setTextAlignment(TextAlignment::Center);
    cell->captionLabel_->setText(usercenter::kNoSubscriptionCaption);
    content->addSubview(cell->captionLabel_);
    auto recommend = make<Label>(Rect{16, 52, 200, 20});
    recommend->setFont(Font::boldSystemFont(14));
    recommend->setTextColor(Color::hex(0x5c5c5c));
    recommend->setText(usercenter::kRecommendCaption);
    content->addSubview(recommend);
    // Centres two columns in 320 points: (320 - 280 - 14) / 2 gives 13, so the columns start at 13
    // and 167. The rows start at 84, 138 and 192, and the last one ends at 232, inside the
    // 300-point row.
    const double left = (320 - 2 * kChipWidth - kChipGapX) / 2;
    for (std::size_t i = 0; i < kChipCount; ++i) {
        const double x = left + static_cast<double>(i % 2) * (kChipWidth + kChipGapX);
        const double y = kChipsTop + static_cast<double>(i / 2) * (kChipHeight + kChipGapY);
        auto chip = UnSubTagView::tagViewWithFrame({x, y, kChipWidth, kChipHeight}, static_cast<int>(i));
        // Stays hidden until freshUI finds a tag for this index, so no blank chip shows before the
        // first answer.
        chip->setHidden(true);
        // The cell owns the chip and the chip its button, so a strong capture of the cell here
        // would form a cycle and keep the cell alive for ever.
        chip->addButton()->addTarget(
            cell.get(),
            [weak = cell->weakFromThis<UnSubScriptionView>()](Control& sender) {
                if (auto self = weak.lock()) self->addTag(sender);
            },
            ControlEventTouchUpInside);
        content->addSubview(chip);
        cell->tagViews_.push_back(chip);
    }
    return cell;
}

UnSubScriptionView::~UnSubScriptionView() {
    // The pointer is still null when initData was never called.
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

// Makes the cell the receiver of its requests' answers. The tag list starts empty, so a failure
// before the first answer is reported to the delegate as nothing to show; totalNumber_ is left as
// it was.
void UnSubScriptionView::initData(const std::shared_ptr<UnSubScriptionViewDelegate>& delegate) {
    delegate_ = delegate;
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<UnSubScriptionView>());
    tagList_.clear();
}

// For a total of 10 the remainder is taken by 4, so the start lies between 0 and 3, and even from
// 3 the six tags 3 to 8 exist. The early return also keeps the divisor from being 0 at a total of
// exactly 6, and the unsigned cast keeps the remainder from being negative.
std::string UnSubScriptionView::startFor(std::int64_t totalNumber) {
    if (totalNumber <= static_cast<std::int64_t>(kChipCount)) return "0";
    const auto windows = static_cast<std::uint32_t>(totalNumber - static_cast<std::int64_t>(kChipCount));
    return std::to_string(static_cast<std::uint32_t>(randomInt32()) % windows);
}

void UnSubScriptionView::refreshData(bool) {
    if (!protocolTools_) return;
    // totalNumber_ is 0 until an answer brings a total, so the first request starts at "0".
    protocolTools_->getRecommendTagsWithStart(startFor(totalNumber_), kChipsPerRequest,
                                              {{"protocol", usercenter::kRecommendTagsProtocol}}, 0);
}

void UnSubScriptionView::freshUI() {
    for (std::size_t i = 0; i < tagViews_.size(); ++i) {
        // Chips carry view tags 100 to 105 while their buttons carry 0 to 5, so this search cannot
        // stop at a button.
        auto chip = std::dynamic_pointer_cast<UnSubTagView>(
            contentView()->viewWithTag(UnSubTagView::kFirstViewTag + static_cast<int>(i)));
        if (!chip) continue;
        // With four tags, chips 0 to 3 show and 4 and 5 hide; tags beyond the sixth are not
        // displayed.
        const bool shown = i < tagList_.size();
        chip->setHidden(!shown);
        if (shown) chip->tagNameLabel()->setText(tagList_[i]["tag"].stringValue());
    }
}

void UnSubScriptionView::addTag(const View& control) {
    // The button's tag is used as an index into tagList_, so it is checked against the list as it
    // is now, which may be shorter than when the button was made.
    if (control.tag() < 0 || static_cast<std::size_t>(control.tag()) >= tagList_.size() || !protocolTools_) return;
    const Value& tag = tagList_[static_cast<std::size_t>(control.tag())];
    Analytics::sharedInstance()->event(usercenter::kTagAddEvent, tag["tag"].stringValue());
    protocolTools_->subscribeTagWithTagId(tag["id"], {{"protocol", usercenter::kSubscribeTagProtocol}}, 0);
}

void UnSubScriptionView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == usercenter::kRecommendTagsProtocol) {
        // An answer whose data is not an array leaves the earlier tags and chips in place.
        if (const Value& data = result.get("data"); data.isArray()) {
            tagList_.assign(data.array().begin(), data.array().end());
            freshUI();
        }
        // An answer without a total keeps the previous one, so the next random start still has a
        // range to draw from.
        if (!result.get("num").isNilOrNull()) totalNumber_ = integerValueOfText(result.get("num").stringValue());
        if (auto owner = delegate(); owner && owner->respondsToNotificationToVCOver())
            owner->notificationToVCOver(true);
    } else if (protocol == usercenter::kSubscribeTagProtocol) {
        // Set before the delegate is looked up, so the change is recorded even when the delegate
        // has gone.
        UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
        if (auto owner = delegate(); owner && owner->respondsToSubToUser()) {
            owner->subToUser();
            Tools::showToastInWindow(usercenter::kSubscribedToast);
        }
    }
}

void UnSubScriptionView::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == usercenter::kRecommendTagsProtocol) {
        auto owner = delegate();
        // With no tags to fall back on, the delegate hears false and no toast appears. When
        // earlier tags are still on the chips they stay usable, so the delegate hears true and a
        // toast alone tells of the failure.
        if (tagList_.empty()) {
            if (owner && owner->respondsToNotificationToVCOver()) owner->notificationToVCOver(false);
            return;
        }
        if (owner && owner->respondsToNotificationToVCOver()) owner->notificationToVCOver(true);
        usercenter::toastNoNetwork();
    } else if (protocol == usercenter::kSubscribeTagProtocol) {
        usercenter::toastNoNetwork();
    }
}

}  // namespace tavo
