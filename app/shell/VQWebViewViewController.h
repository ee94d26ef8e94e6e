#pragma once
// Interim form until its subsystem lands: the in-app browser keeps its page type and address; it loads nothing.

#include <string>

#include "app/services/RecordValue.h"
#include "app/shell/InterimScreen.h"

namespace tavo {

class VQWebViewViewController : public InterimScreen {
    TAVO_OBJECT(VQWebViewViewController, InterimScreen)
public:
    // Page types.
    static constexpr int kUsageAgreement = 0;
    static constexpr int kDisclaimer = 1;
    static constexpr int kWebOnlyItem = 2;
    static constexpr int kAdPage = 3;
    static constexpr int kLotteryPage = 4;

    VQWebViewViewController() : InterimScreen("VQWebViewViewController", "网页") {}

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const MaybeText& url() const { return url_; }
    void setUrl(MaybeText url) { url_ = std::move(url); }

private:
    int type_ = 0;   // set by the creator before the view loads; main thread
    MaybeText url_;  // the address to load
};

}  // namespace tavo
