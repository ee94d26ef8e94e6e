#pragma once
// The older details page of the full-screen player, which the side panel's
// VideoInformationView replaced: it asks for the playing video's details itself and lays
// the fields it finds out as label pairs in a grid of two columns, the introduction below
// them in a rich-text box that opens whole on "ExpandDetailsNotification". Main thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/detail/VQFullScreenCoreTextView.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQFullScreenDetailView : public platform::View, public ProtocolToolsDelegate {
    TAVO_OBJECT(VQFullScreenDetailView, platform::View)
public:
    static constexpr const char* kProtocol = "getVideoDetailWithFlvid";
    static constexpr const char* kExpandDetailsNotification = "ExpandDetailsNotification";
    static constexpr int kCacheOption = 4;
    static constexpr std::size_t kIntroduceCut = 90;

    VQFullScreenDetailView() = default;
    explicit VQFullScreenDetailView(const platform::Rect& frame) : View(frame) {}
    ~VQFullScreenDetailView() override;

    // Asks for the playing video's details; the answer is shown, a failure ignored.
    void getDetailData();
    void showDetailView(const platform::Dictionary& result);
    // The fields of the answer's "data" that are a non-empty text or a number, as texts,
    // in the order of the field table; the introduction last.
    static std::vector<std::pair<std::string, std::string>> checkData(const platform::Value& data);
    // The value as the grid shows it: play counts in 万 ("W") or with a comma, durations
    // (milliseconds) as a time.
    static std::string shownValue(const std::string& field, const std::string& value);
    static std::string introduceMarkup(const std::string& introduce, bool whole);
    void showAllStringAction();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const std::string& introduce() const { return introduce_; }
    const std::shared_ptr<VQFullScreenCoreTextView>& coreTextView() const { return coreTextView_; }
    // The grid's labels, name and value in turn.
    const std::vector<std::shared_ptr<platform::Label>>& labels() const { return labels_; }

private:
    std::shared_ptr<ProtocolTools> protocolTools_;            // made on first use
    std::shared_ptr<VQFullScreenCoreTextView> coreTextView_;  // made on the first introduction
    std::vector<std::shared_ptr<platform::Label>> labels_;    // subviews
    std::string introduce_;
    platform::Subscription expandObserver_;
};

}  // namespace tavo
