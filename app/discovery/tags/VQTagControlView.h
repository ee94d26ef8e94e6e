#pragma once
// What the two tag managers share: the user's subscribed tags and the recommended tags,
// loaded from the site, the windows of them that the list pages show, and subscribe and
// unsubscribe applied at once and rolled back when the request fails.
//
// A list is absent until its answer arrives. Each subscribe or unsubscribe request carries
// its tag in the user-info, so several may be in flight and each failure undoes exactly its
// own change. The two managers differ in where they show loading and no-network states,
// in their toasts and counts, and in when they load (VQSubscriptionControlView,
// VQAllTagsControlView). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/records/VQSubscriptionTag.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace tavo {

class VQTagControlView : public platform::View, public ProtocolToolsDelegate, public platform::ScrollViewDelegate {
    TAVO_OBJECT(VQTagControlView, platform::View)
public:
    using TagPtr = std::shared_ptr<VQSubscriptionTag>;
    using List = VQSubscriptionTag::List;
    using OptionalList = std::optional<List>;

    static constexpr const char* kRecommendProtocol = "getRecommendTags";
    static constexpr const char* kSubscribedProtocol = "getSubscribeTags";
    static constexpr const char* kSubscribeProtocol = "subscriptionTag";
    static constexpr const char* kUnsubscribeProtocol = "unSubscriptionTag";
    static constexpr const char* kWholeListCount = "20000";
    static constexpr std::size_t kWindow = 6;

    ~VQTagControlView() override;

    virtual void layoutSubviewsWithFrame(const platform::Rect& frame) = 0;
    virtual void viewWillAppear() = 0;
    virtual void viewWillDisappear();
    // Without a network: the "nonetwork" toast and the no-network state; else both lists.
    void refreshNetworkData();
    // Both lists absent: load them; otherwise the pages show the lists again.
    virtual void refreshCurrentPageControlIndex() = 0;
    void getRecommandTags();
    void getMyTags();
    virtual OptionalList getSubscriptionRecommandTagListWithTag(const TagPtr& tag);
    virtual void addTag(const TagPtr& tag) = 0;
    virtual void deleteTag(const TagPtr& tag) = 0;
    void subscriptionTag(const TagPtr& tag);
    void unSubscriptionTag(const TagPtr& tag);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    // The window of `list` that starts at `tag`: six tags, wrapping round to the start
    // without repeating one; the first six without a tag; empty for a tag not in the list.
    static List wrappingWindow(const List& list, const TagPtr& tag);
    // The same without wrapping: from the tag to at most six further.
    static List plainWindow(const List& list, const TagPtr& tag);

    const OptionalList& myTagsArray() const { return myTagsArray_; }
    const OptionalList& recommandTagsArray() const { return recommandTagsArray_; }
    const std::shared_ptr<ProtocolTools>& protocols() const { return protocols_; }
    const std::shared_ptr<platform::ScrollView>& contentScrollView() const { return contentScrollView_; }

protected:
    VQTagControlView() = default;
    void ensureProtocols();
    // The client answers this manager again after its host was hidden. Giving it the
    // delegate back cancels what it sent meanwhile (a sign-in's list request among them), so
    // a list asked then is asked once more.
    void takeAnswersAgain();
    static std::string noNetworkText();
    // The states as this manager shows them.
    virtual void setLoadingHidden(bool hidden) = 0;
    virtual void showNoNetwork() = 0;
    // A list answer arrived (after the list was stored).
    virtual void listArrived(const std::string& protocol, std::size_t count) {}
    virtual void subscribeSucceeded(const TagPtr& tag) = 0;
    virtual void unsubscribeSucceeded(const TagPtr& tag) = 0;
    virtual void subscribeFailed(const TagPtr& tag) = 0;
    virtual void unsubscribeFailed(const TagPtr& tag) = 0;
    virtual void listFailed(const std::string& protocol, std::int64_t failureType) = 0;
    virtual void anyFailure() {}
    static TagPtr tagOf(const platform::Dictionary& userInfo);
    static void append(OptionalList& list, const TagPtr& tag);
    static void removeFrom(OptionalList& list, const TagPtr& tag);

    OptionalList myTagsArray_;
    OptionalList recommandTagsArray_;
    std::shared_ptr<ProtocolTools> protocols_;  // own client, made on first use
    // A list asked and not yet answered: the pages ask whenever a list is absent, and a
    // second answer arriving after a subscribe would bring back the tag just moved.
    bool recommendAsked_ = false;
    bool mineAsked_ = false;
    std::shared_ptr<platform::ScrollView> contentScrollView_;  // owned by the tree
};

}  // namespace tavo
