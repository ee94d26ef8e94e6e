#pragma once
// The user centre's network-error row, 220 points: "网络不给力，轻触屏幕重试" on the grey
// ground of the list; the centre retries when it is tapped. Main thread only.

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace tavo {

class UserCenterErrorCell {
public:
    static constexpr double kHeight = 220;

    static std::shared_ptr<platform::TableViewCell> netWorkErrorCell();
};

}  // namespace tavo
