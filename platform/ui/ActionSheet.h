#pragma once
// A sheet of choices that slides up from the bottom of the screen over a dimmed screen:
// an optional title, the buttons (a destructive one in red), and the cancel button apart
// below them. A tapped button (or a tap on the dimmed screen or back, which count as
// cancel) closes the sheet and then runs the button's block. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OverlayWindow.h"

namespace platform {

class ActionSheet : public View {
    TAVO_OBJECT(ActionSheet, View)
public:
    using Block = std::function<void()>;
    static constexpr double kButtonHeight = 44;
    static constexpr double kSlideDuration = 0.3;

    ActionSheet();
    explicit ActionSheet(std::string title);

    int addButtonWithTitle(std::string title, Block block = nullptr);
    int setDestructiveButtonTitle(std::string title, Block block = nullptr);
    int setCancelButtonTitle(std::string title, Block block = nullptr);
    int numberOfButtons() const { return int(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }

    void show();
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    bool isVisible() const { return window_ != nullptr; }

    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    struct Entry {
        std::string title;
        Block block;
    };
    int add(std::string title, Block block);
    // A tap on the dimmed screen or back, while it shows: as the cancel button.
    void cancelFromOutside();
    void build(double width);

    std::string title_;
    std::vector<Entry> buttons_;
    std::vector<std::shared_ptr<Button>> buttonViews_;  // subviews
    std::shared_ptr<OverlayWindow> window_;             // owned while shown
    std::vector<Rect> groups_;                          // white rounded groups, own coordinates
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
};

}  // namespace platform
