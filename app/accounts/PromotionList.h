#pragma once
// The analytics vendor's app-promotion list, our own layer over the vendor's service
// ("hosts.promotion" + "/promotion/list", tavo-server here): a plain table that loads the
// recommended applications page by page in the background and opens the store page of
// the one the user taps through the URL opener. Each promoter is a dictionary with
// "title", "ad_words", "icon" (a picture address) and "app_id" (the store identifier).
//
// Loading the first page again replaces the list; a next page adds to it. One load runs
// at a time: asking again cancels the one on its way, which then reports nothing. An
// answer that is not a JSON object with a "promoters" list of dictionaries, an error
// status or a dropped connection is a failure and leaves the list as it was. Main thread.

#include <cstddef>
#include <memory>
#include <string>

#include "app/accounts/PromotionListDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace platform {
class HttpRequest;
class Image;
class ViewController;
}  // namespace platform

namespace tavo {

class PromotionList : public platform::TableView {
    TAVO_OBJECT(PromotionList, platform::TableView)
public:
    static constexpr std::size_t kPageSize = 5;
    static constexpr double kRowHeight = 80;

    PromotionList();
    // `slotId` is empty for the whole list; the current view controller is where a store
    // sheet would be shown.
    PromotionList(const platform::Rect& frame, platform::TableViewStyle style, std::string appKey, std::string slotId,
                  std::weak_ptr<platform::ViewController> currentViewController);
    ~PromotionList() override;

    void setDataLoadDelegate(std::weak_ptr<PromotionListDataLoadDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PromotionListDataLoadDelegate> dataLoadDelegate() const { return delegate_.lock(); }

    void requestPromoterDataInBackground();
    void requestMorePromoterInBackground();

    const platform::Array& promoterDatas() const { return promoters_; }
    bool isAllLoaded() const { return allLoaded_; }
    bool isLoading() const;

    bool isHeaderLoading() const { return headerLoading_; }
    void setHeaderLoading(bool loading) { headerLoading_ = loading; }
    bool isFooterLoading() const { return footerLoading_; }
    void setFooterLoading(bool loading) { footerLoading_ = loading; }

    // Opens the promoter's store page; false when it names no application or the address
    // is refused. `index` is the promoter's row.
    bool didClickPromoterAtIndex(const platform::Dictionary& promoter, std::size_t index);
    // The store page of an application: "itms-apps://<store.host>/app/id<id>" from system
    // version 7.0 on, the older software-page form before; the identifier percent-encoded.
    // "" for an empty identifier.
    static std::string storePageUrl(const std::string& appId);
    static std::string storeUrlOf(const platform::Dictionary& promoter) {
        return storePageUrl(promoter.get("app_id").stringValue());
    }

    // The list's cell, subtitle style, reused under one identifier.
    std::shared_ptr<platform::TableViewCell> cellForPromoter(const platform::Dictionary& promoter);
    // The picture the list shows when nothing could be loaded.
    static std::shared_ptr<platform::Image> noNetworkImage();

private:
    void load(std::size_t page);
    void finished(std::size_t page, const std::shared_ptr<platform::HttpRequest>& request);
    void fail(platform::Error error);

    std::string appKey_;
    std::string slotId_;
    std::weak_ptr<platform::ViewController> currentViewController_;
    std::weak_ptr<PromotionListDataLoadDelegate> delegate_;
    std::shared_ptr<platform::HttpRequest> request_;  // the load on its way; main thread, as all below
    platform::Array promoters_;
    std::size_t loadedPages_ = 0;
    bool allLoaded_ = false;
    bool headerLoading_ = false;
    bool footerLoading_ = false;
};

}  // namespace tavo
