#pragma once
// The user centre's row for a user with no subscribed tag: six recommended tags, the first
// six at first and later a random window of six from the whole list, and a tap on one
// subscribes to it (the user centre then reloads). It has its own API client. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/discovery/usercentre/UnSubScriptionViewDelegate.h"
#include "app/discovery/usercentre/UnSubTagView.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class UnSubScriptionView : public platform::TableViewCell, public ProtocolToolsDelegate {
    TAVO_OBJECT(UnSubScriptionView, platform::TableViewCell)
public:
    static constexpr double kHeight = 300;
    static constexpr std::size_t kChipCount = 6;

    UnSubScriptionView();
    static std::shared_ptr<UnSubScriptionView> unSubScriptionView();
    ~UnSubScriptionView() override;

    void initData(const std::shared_ptr<UnSubScriptionViewDelegate>& delegate);
    // Asks six recommended tags; the flag is not read.
    void refreshData(bool flag);
    void freshUI();
    // The chip whose control was tapped: subscribe to its tag.
    void addTag(const platform::View& control);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const std::vector<platform::Value>& tagList() const { return tagList_; }
    std::int64_t totalNumber() const { return totalNumber_; }
    const std::vector<std::shared_ptr<UnSubTagView>>& tagViews() const { return tagViews_; }
    // Where the next request starts: "0" while the whole list fits in six, else a random
    // place from which six remain.
    static std::string startFor(std::int64_t totalNumber);

private:
    std::shared_ptr<UnSubScriptionViewDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<ProtocolTools> protocolTools_;        // owned; main thread
    std::vector<platform::Value> tagList_;                // {"id", "tag"} of the last answer
    std::int64_t totalNumber_ = 0;                        // the recommended total of the last answer
    std::weak_ptr<UnSubScriptionViewDelegate> delegate_;  // the user centre
    std::shared_ptr<platform::Label> captionLabel_;       // owned by the view
    std::vector<std::shared_ptr<UnSubTagView>> tagViews_;
};

}  // namespace tavo
