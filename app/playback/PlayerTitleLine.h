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
    // Makes the line and adds it to `topPanel` (when there is one), in front of the panel's
    // other views. Until then the line is null and the steps below do nothing.
    void attach(const std::shared_ptr<platform::View>& topPanel);

    const std::shared_ptr<AutoScrollLabel>& label() const { return label_; }
    // The video's short title when it has one: the line is narrow. No video leaves the line.
    void showShortTitleOf(const Video* video);
    void showTitleOf(const Video* video);
    void scrollIfWide();

private:
    std::shared_ptr<AutoScrollLabel> label_;
};

}  // namespace tavo
