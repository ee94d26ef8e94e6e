#pragma once
// The embedded player's title in its top panel: the playing video's title, scrolling when it
// is wider than the panel. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace tavo {

class AutoScrollLabel;
class Video;

class PlayerTitleLine {
public:
    // Adds the line to `topPanel` (when there is one), in front of the panel's other views.
    explicit PlayerTitleLine(const std::shared_ptr<platform::View>& topPanel);

    const std::shared_ptr<AutoScrollLabel>& label() const { return label_; }
    // The video's short title when it has one: the line is narrow.
    void showShortTitleOf(const Video& video);
    void showTitleOf(const Video& video);
    void scrollIfWide();

private:
    std::shared_ptr<AutoScrollLabel> label_;
};

}  // namespace tavo
