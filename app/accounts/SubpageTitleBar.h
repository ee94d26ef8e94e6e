#pragma once
// The title bar of a page the settings push onto the root navigation (recommended apps,
// feedback): a bar from "VQNavgationBarView" under the status bar offset, the page's
// title, no right button, and a back button that pops the page. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/kit/VQNavgationBarView.h"

namespace tavo {

class VQBaseViewController;

class SubpageTitleBar {
public:
    // The bar, added to `screen`'s view, its back button calling `screen.backToPreNav()`
    // while the screen lives; null when the interface file cannot be read.
    template <typename Screen>
    static std::shared_ptr<VQNavgationBarView> add(Screen& screen, const std::string& title) {
        return add(screen, title, [weak = screen.template weakFromThis<Screen>()] {
            if (auto self = weak.lock()) self->backToPreNav();
        });
    }
    static std::shared_ptr<VQNavgationBarView> add(VQBaseViewController& screen, const std::string& title,
                                                   std::function<void()> back);
    // Pops the top page of the root navigation.
    static void popPage();
};

}  // namespace tavo
