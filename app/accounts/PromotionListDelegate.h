#pragma once
// How the promotion list reports its loads: a page that arrived (with that page's
// promoters, already added to the list) or a load that failed. Main thread.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace tavo {

class PromotionList;

class PromotionListDataLoadDelegate {
public:
    virtual ~PromotionListDataLoadDelegate() = default;
    virtual void promotionListDidLoadPromoters(PromotionList& list, const platform::Array& promoters) = 0;
    virtual void promotionListDidFailToLoad(PromotionList& list, const platform::Error& error) = 0;
};

}  // namespace tavo
