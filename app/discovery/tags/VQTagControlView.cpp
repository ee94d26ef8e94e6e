/*
 * Loads the two tag lists, cuts windows out of them and sends subscribe and unsubscribe requests,
 * leaving the display to the subclass hooks. Each request carries its protocol name in the
 * user-info, and the two answer methods use that name to find the list, flag or hook concerned. A
 * list's asked flag is set when its request goes out and cleared by its answer, its failure or the
 * page's disappearing, so at most one request per list is awaited.
 */
#include "app/discovery/tags/VQTagControlView.h"

#include <utility>

#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"

namespace tavo {

using namespace platform;

VQTagControlView::~VQTagControlView() {
    // The client may be held elsewhere through protocols(), so it is told to stop answering a
    // manager that is going away.
    if (protocols_) protocols_->setDelegate({});
    if (contentScrollView_) contentScrollView_->setDelegate({});
}

std::string VQTagControlView::noNetworkText() { return Bundle::main()->localizedString(keys::kNoNetworkKey); }

void VQTagControlView::ensureProtocols() {
    // An existing client is left as it is, even with its delegate cleared; takeAnswersAgain
    // restores that.
    if (protocols_) return;
    protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(weakFromThis<VQTagControlView>());
}

void VQTagControlView::takeAnswersAgain() {
    ensureProtocols();
    if (protocols_->delegate()) return;
    // The flags must be cleared before asking again, since getMyTags and getRecommandTags return
    // early while theirs is set.
    const bool mine = std::exchange(mineAsked_, false);
    const bool recommend = std::exchange(recommendAsked_, false);
    protocols_->setDelegate(weakFromThis<VQTagControlView>());
    if (mine) getMyTags();
    if (recommend) getRecommandTags();
}

void VQTagControlView::viewWillDisappear() {
    if (protocols_) protocols_->setDelegate({});
    // Their answers are dropped from now on: the next ask sends again.
    recommendAsked_ = false;
    mineAsked_ = false;
}

void VQTagControlView::refreshNetworkData() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(noNetworkText(), 1.0);
        showNoNetwork();
        return;
    }
    getMyTags();
    getRecommandTags();
}

void VQTagControlView::getRecommandTags() {
    ensureProtocols();
    // Comes before the flag check, so a repeated ask still shows the loading state although no
    // second request is sent.
    setLoadingHidden(false);
    if (recommendAsked_) return;
    recommendAsked_ = true;
    protocols_->getRecommendTagsWithStart("0", kWholeListCount, {{"protocol", kRecommendProtocol}}, 0);
}

void VQTagControlView::getMyTags() {
    ensureProtocols();
    setLoadingHidden(false);
    if (mineAsked_) return;
    // Set before sending: an answer that came back during the call would clear the flag, and
    // setting it afterwards would block later asks.
    mineAsked_ = true;
    protocols_->getSubscribeTagsWithStart("0", kWholeListCount, {{"protocol", kSubscribedProtocol}}, 0);
}

void VQTagControlView::subscriptionTag(const TagPtr& tag) {
    ensureProtocols();
    // The tag travels with the request and comes back with its answer, so the hooks know which
    // change to confirm or undo. It must not be null.
    protocols_->subscribeTagWithTagId(
        valueOfText(tag->tagID()),
        {{"protocol", kSubscribeProtocol}, {"tag", Value(std::static_pointer_cast<Object>(tag))}}, 0);
}

void VQTagControlView::unSubscriptionTag(const TagPtr& tag) {
    ensureProtocols();
    protocols_->unSubscribeTagWithTagId(
        valueOfText(tag->tagID()),
        {{"protocol", kUnsubscribeProtocol}, {"tag", Value(std::static_pointer_cast<Object>(tag))}}, 0);
}

VQTagControlView::OptionalList VQTagControlView::getSubscriptionRecommandTagListWithTag(const TagPtr& tag) {
    // Absent means not loaded: the call starts the load, and the pages are refreshed when the
    // answer arrives.
    if (!recommandTagsArray_) {
        getRecommandTags();
        return std::nullopt;
    }
    return wrappingWindow(*recommandTagsArray_, tag);
}

VQTagControlView::List VQTagControlView::wrappingWindow(const List& list, const TagPtr& tag) {
    const std::size_t n = list.size();
    if (!tag) return List(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, kWindow)));
    auto index = VQSubscriptionTag::indexOf(list, *tag);
    if (!index) return {};
    const std::size_t i = *index;
    if (i + kWindow < n)
        return List(list.begin() + static_cast<std::ptrdiff_t>(i),
                    list.begin() + static_cast<std::ptrdiff_t>(i + kWindow));
    List window(list.begin() + static_cast<std::ptrdiff_t>(i), list.end());
    // Capped at i so that no tag appears twice. With 8 tags and i = 5 the window is 5, 6, 7 and
    // then min(3, 5) = 3 more: 0, 1, 2. With 4 tags and i = 2 it is 2, 3, 0, 1.
    const std::size_t wrap = std::min(i + kWindow - n, i);
    window.insert(window.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(wrap));
    return window;
}

VQTagControlView::List VQTagControlView::plainWindow(const List& list, const TagPtr& tag) {
    const std::size_t n = list.size();
    if (!tag) return List(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, kWindow)));
    auto index = VQSubscriptionTag::indexOf(list, *tag);
    if (!index) return {};
    // With 8 tags and a start at 5 the end is min(8, 11) = 8, which leaves three tags.
    const std::size_t end = std::min(n, *index + kWindow);
    return List(list.begin() + static_cast<std::ptrdiff_t>(*index), list.begin() + static_cast<std::ptrdiff_t>(end));
}

VQTagControlView::TagPtr VQTagControlView::tagOf(const Dictionary& userInfo) {
    return std::dynamic_pointer_cast<VQSubscriptionTag>(userInfo.get("tag").object());
}

void VQTagControlView::append(OptionalList& list, const TagPtr& tag) {
    // An absent list becomes a present one with just this tag, while removeFrom leaves an absent
    // list absent.
    if (!list) list.emplace();
    list->push_back(tag);
}

void VQTagControlView::removeFrom(OptionalList& list, const TagPtr& tag) {
    if (list) VQSubscriptionTag::remove(*list, *tag);
}

void VQTagControlView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    if (userInfo.empty()) return;
    const std::string protocol = userInfo.get("protocol").stringValue();
    // The flag and the loading state are cleared before the data is checked, so an answer without
    // an array still allows another ask. The stored list then stays as it was.
    if (protocol == kRecommendProtocol || protocol == kSubscribedProtocol) {
        (protocol == kRecommendProtocol ? recommendAsked_ : mineAsked_) = false;
        setLoadingHidden(true);
        const Value& data = result.get("data");
        if (!data.isArray()) return;
        OptionalList& list = protocol == kRecommendProtocol ? recommandTagsArray_ : myTagsArray_;
        list = VQSubscriptionTag::tagsWithArray(data);
        // The list is stored first because the hook and the refresh may read it. The count is that
        // of the raw array, not of the parsed list.
        listArrived(protocol, data.array().size());
        refreshCurrentPageControlIndex();
        return;
    }
    const TagPtr tag = tagOf(userInfo);
    if (!tag) return;
    // Only a numeric code of 0 is success; a missing or non-numeric one takes the failure path.
    const bool ok = result.get("error")["code"].isNumber() && result.get("error")["code"].integerValue() == 0;
    if (protocol == kSubscribeProtocol) {
        if (ok)
            subscribeSucceeded(tag);
        else
            subscribeFailed(tag);
    } else if (protocol == kUnsubscribeProtocol) {
        if (ok)
            unsubscribeSucceeded(tag);
        else
            unsubscribeFailed(tag);
    }
}

void VQTagControlView::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    // Runs for every error, even one whose protocol matches none of the branches below.
    anyFailure();
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == kSubscribeProtocol) {
        if (auto tag = tagOf(userInfo)) subscribeFailed(tag);
    } else if (protocol == kUnsubscribeProtocol) {
        if (auto tag = tagOf(userInfo)) unsubscribeFailed(tag);
    } else if (protocol == kRecommendProtocol || protocol == kSubscribedProtocol) {
        (protocol == kRecommendProtocol ? recommendAsked_ : mineAsked_) = false;
        listFailed(protocol, result["NetworkResultType"].integerValue());
    }
}

}  // namespace tavo
