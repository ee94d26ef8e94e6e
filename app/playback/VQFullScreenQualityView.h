#pragma once
// The full-screen quality picker: the engine's three qualities as three buttons (super,
// high, standard; tags 1 to 3), each available, current or unavailable; its background
// (tag 0) closes it. Choosing an available one switches the engine's quality; an
// unavailable one cannot be chosen. While it is on screen the bars stay up.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/playback/VQFullScreenPartView.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQFullScreenQualityView : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenQualityView, VQFullScreenPartView)
public:
    enum Entry : int { kAvailable = 0, kCurrent = 1, kUnavailable = 2 };
    enum Tag : int { kBackgroundTag = 0, kSuperTag = 1, kHighTag = 2, kStandardTag = 3 };

    VQFullScreenQualityView() = default;
    explicit VQFullScreenQualityView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}

    // Fills the buttons; the player calls it after adding the picker.
    void showQualityView();
    // The states of super, high and standard, in this order.
    void getQualityTags();
    void removeView(platform::View* sender);
    // Leaves the screen and tells the flag board and the closing handler that it is closed.
    void removeFromPicker();
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    const std::array<int, 3>& selectArray() const { return selectArray_; }
    const std::shared_ptr<platform::Button>& wvgaButton() { return assembled(wvgaButton_); }
    const std::shared_ptr<platform::Button>& vgaButton() { return assembled(vgaButton_); }
    const std::shared_ptr<platform::Button>& qvgaButton() { return assembled(qvgaButton_); }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    // The tags of the form the engine plays ("m_wvga"... for segmented streams).
    static std::array<std::string, 3> qualityTags();

    std::shared_ptr<platform::Button> background_;
    std::shared_ptr<platform::Button> wvgaButton_;
    std::shared_ptr<platform::Button> vgaButton_;
    std::shared_ptr<platform::Button> qvgaButton_;
    std::function<void()> onClose_;
    std::array<int, 3> selectArray_{kUnavailable, kUnavailable, kUnavailable};
};

}  // namespace tavo
