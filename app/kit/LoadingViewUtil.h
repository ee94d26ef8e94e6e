#pragma once
// A one-line loading indicator (the spinner and an optional text) laid over a view and
// found again by its tag.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace tavo {

class LoadingViewUtil {
public:
    static constexpr int kTag = 12345679;

    // Added to `view` at `y`, or centred vertically when y is negative or not a number;
    // the caller does not have to hold it.
    static std::shared_ptr<platform::View> showLoadingViewForView(platform::View& view,
                                                                  const std::optional<std::string>& text, float y = -1);
    static std::shared_ptr<platform::View> showLoadingViewForWebView(platform::View& view,
                                                                     const std::optional<std::string>& text);
    // Builds the same tagged indicator without adding it.
    static std::shared_ptr<platform::View> showLoadingViewForWebView(platform::View& view,
                                                                     const std::optional<std::string>& text, float y);
    static void dismissLoadingViewForView(platform::View& view);

private:
    static std::shared_ptr<platform::View> indicator(platform::View& view, const std::optional<std::string>& text,
                                                     float y);
};

}  // namespace tavo
