#pragma once
// The toasts of the publish form and the tag editor: over the key window's first view,
// 40 points above the middle, so the keyboard does not hide them.

#include <string_view>

namespace tavo {

class PublishToast {
public:
    static constexpr double kYOffset = -40;
    static void show(std::string_view text);
};

}  // namespace tavo
