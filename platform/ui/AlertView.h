#pragma once
// A block-based alert dialog: a title, a message, a cancel button and further buttons,
// each with its own block. show() puts it in a window of its own above everything (the
// screen dims, the card pops in); a tapped button dismisses it and then runs its block, so
// a block may show the next dialog. Back does nothing while it shows: a dialog has no
// close control, and its cancel slot may hold the confirming choice. Only one dialog shows
// at a time: one shown while another is up waits for it. dismiss() closes it without
// running any block (the app closes its dialogs so when a jump begins). The look comes
// from appearance() when it is shown. Two buttons sit side by side (cancel on the left);
// more stack, cancel last.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertAppearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace platform {

class AlertView : public View {
    TAVO_OBJECT(AlertView, View)
public:
    using Block = std::function<void()>;
    static constexpr double kWidth = 284;
    static constexpr double kButtonHeight = 44;

    // The message as the card shows it. The phone's dialogs set a note apart from the
    // question with a run of blanks ("确定清除应用缓存吗？     （不会删除已下载的视频）"):
    // where the message is wider than one line of the card, each such run starts a new
    // line, so the note is not broken inside. The message itself stays as it was given.
    static std::string shownMessage(const std::string& message, double oneLineWidth, double width);

    AlertView();
    AlertView(std::string title, std::string message);
    ~AlertView() override;

    // The class-wide look (the app sets it once).
    static AlertAppearance& appearance();
    // Dialogs on screen or waiting, oldest first.
    static std::vector<std::shared_ptr<AlertView>> activeAlerts();

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    // Index of the cancel button (-1 when it has none).
    int setCancelButtonTitle(std::string title, Block block = nullptr);
    int addButtonWithTitle(std::string title, Block block = nullptr);
    int cancelButtonIndex() const { return cancelIndex_; }
    int numberOfButtons() const { return int(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    // Runs after it has gone, whichever way.
    void setDidDismissBlock(Block block) { didDismiss_ = std::move(block); }

    void show();
    // Closes it (or takes it off the waiting list) without running a button's block.
    void dismiss(bool animated = true);
    // As a tap on the button: closes it, then runs the button's block.
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    bool isVisible() const { return window_ != nullptr; }

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const override;

protected:
    void assembleSubviews() override;

private:
    struct Entry {
        std::string title;
        Block block;
        bool cancel = false;
    };
    void present();
    void applyAppearance();
    Size layoutContent(bool apply);
    std::vector<int> displayOrder() const;

    std::string title_;
    std::string message_;
    std::vector<Entry> buttons_;                        // in adding order
    std::vector<std::shared_ptr<Button>> buttonViews_;  // subviews, same order
    std::shared_ptr<Label> titleLabel_;                 // subview
    std::shared_ptr<Label> messageLabel_;               // subview
    std::shared_ptr<Window> window_;                    // owned while shown
    Block didDismiss_;
    int cancelIndex_ = -1;
    bool twoAcross_ = false;
};

}  // namespace platform
