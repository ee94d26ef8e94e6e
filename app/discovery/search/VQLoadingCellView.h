#pragma once
// The row a guide section shows while it has no items: loading (type 0), empty or all
// done (1), or failed (3; 2 shows as 3), with a button over the whole row for a retry.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class VQLoadingCellView : public platform::View {
    TAVO_OBJECT(VQLoadingCellView, platform::View)
public:
    enum Type { kLoading = 0, kEmpty = 1, kFailedToo = 2, kFailed = 3 };

    static std::shared_ptr<VQLoadingCellView> fromInterface();

    const std::shared_ptr<platform::Label>& errorL() const { return errorL_; }
    const std::shared_ptr<platform::Button>& errorBtn() const { return errorBtn_; }
    int loadingType() const { return loadingType_; }
    void setLoadingType(int type) { loadingType_ = type; }

private:
    std::shared_ptr<platform::Label> errorL_;  // owned by the tree
    std::shared_ptr<platform::Button> errorBtn_;
    int loadingType_ = kLoading;
};

}  // namespace tavo
