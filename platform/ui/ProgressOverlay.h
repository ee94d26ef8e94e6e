#pragma once
// An overlay over a view: a dark rounded box in the middle (moved by yOffset) holding a
// spinner or nothing (text mode) above a text and a smaller details text. It covers the
// whole view: with user interaction on it catches the touches meant for what is under
// it, with it off they pass through. It fades in and out (0.3 s) and can hide itself
// after a delay on the run loop; once hidden it leaves its view when
// removeFromSuperViewOnHide is set. forView() finds the newest overlay of a view.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

namespace platform {
class ActivityIndicatorView;
}

namespace platform {

class ProgressOverlay : public View {
    TAVO_OBJECT(ProgressOverlay, View)
public:
    enum class Mode { Indeterminate, Text };
    static constexpr double kFadeDuration = 0.3;

    ProgressOverlay();
    explicit ProgressOverlay(const Rect& frame);
    ~ProgressOverlay() override;

    // A new overlay over `view`'s bounds, added and shown.
    static std::shared_ptr<ProgressOverlay> showAddedTo(const std::shared_ptr<View>& view, bool animated);
    // Hides the newest overlay of `view`; false when it has none.
    static bool hideFor(const View& view, bool animated);
    // Hides every overlay of `view`; how many there were.
    static int hideAllFor(const View& view, bool animated);
    static std::shared_ptr<ProgressOverlay> forView(const View& view);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::string& labelText() const { return text_; }
    void setLabelText(std::string text);
    void setDetailsText(std::string text);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    // Runs once it is hidden.
    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }

    std::string displayedText() const override { return text_; }
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void assembleSubviews() override;

private:
    void finishHiding();

    Mode mode_ = Mode::Indeterminate;
    std::string text_;
    std::shared_ptr<Label> label_;                    // subview
    std::shared_ptr<Label> details_;                  // subview
    std::shared_ptr<ActivityIndicatorView> spinner_;  // subview, shown in indeterminate mode
    std::shared_ptr<Timer> hideTimer_;                // a delayed hide; main thread
    std::function<void()> completion_;
    Rect box_;  // the dark box, own coordinates
    double margin_ = 20;
    double yOffset_ = 0;
    bool removeOnHide_ = false;
    bool showing_ = false;
};

}  // namespace platform
