#pragma once
// A page of the user's subscribed tags as one unscrolled list with page dots, which also
// fetches the first six recommended tags for itself. It stands ready for a panel that
// wants the whole list on one page. Main thread only.

#include <memory>

#include "app/discovery/tags/VQSubscriptionMeView.h"
#include "app/kit/CustomPageControl.h"
#include "app/services/ProtocolTools.h"

namespace tavo {

class VQMyTag : public VQSubscriptionMeView, public ProtocolToolsDelegate {
    TAVO_OBJECT(VQMyTag, VQSubscriptionMeView)
public:
    static constexpr int kRecommendedCount = 6;
    static constexpr double kPageControlHeight = 26;
    static constexpr double kPageControlRise = 20;  // above the page's bottom edge

    // Kept for callers to come; nothing in the app calls it yet.
    // A new page each call, despite the name.
    static std::shared_ptr<VQMyTag> sharedSubscriptionMeView();
    ~VQMyTag() override;

    // Kept for callers to come; nothing in the app calls it yet.
    // After the layout: the table stops scrolling and the recommended tags are asked for.
    void initUI();
    // The manager's whole list of my tags, and the page dots anew.
    void reloadData() override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const platform::Array& tagsArray() const { return tagsArray_; }
    void setNumberOfPages(int pages) { numberOfPages_ = pages; }
    void setCurrentPage(int page) { currentPage_ = page; }
    const std::shared_ptr<CustomPageControl>& pageControl() const { return pageControl_; }

private:
    std::shared_ptr<ProtocolTools> protocol_;  // owned; delegate the page
    platform::Array tagsArray_;                // the recommended tags' answer, as sent
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    std::shared_ptr<CustomPageControl> pageControl_;  // owned by the tree; replaced on reload
};

}  // namespace tavo
