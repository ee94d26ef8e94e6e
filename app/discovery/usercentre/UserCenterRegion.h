#pragma once
// What the user centre's region label shows for a "get_location" answer: the region the
// site names as text (or a number); "未知地区" when it names none (null, "unknowlocal" or
// any other value); "获取失败" when the answer has no "data" entries.

#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class UserCenterRegion {
public:
    static std::string textOfAnswer(const platform::Dictionary& result);
};

}  // namespace tavo
