#pragma once
// The download-quality sheet: three rows (super, high, normal) that slide up from the
// bottom of the settings screen. The stored "videoQuality" marks a row when the sheet
// shows; the sheet's three buttons (tags 7780, 7781, 7782) send "chooseVideoQualityMethod:"
// to the sheet's owner, which stores the choice. Loaded from the interface file
// "VQVideoQualityView"; its own rows are its outlets, its buttons' actions go to the owner.
// Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQVideoQualityView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VQVideoQualityView, platform::View)
public:
    static constexpr const char* kQualityKey = "videoQuality";
    static constexpr const char* kSuper = "super";
    static constexpr const char* kHigh = "high";
    static constexpr const char* kNormal = "normal";
    // Quality numbers between the sheet and the settings screen.
    enum Quality : int { kNone = 0, kSuperQuality = 1, kHighQuality = 2, kNormalQuality = 3 };
    static constexpr int kSuperTag = 7780;
    static constexpr int kHighTag = 7781;
    static constexpr int kNormalTag = 7782;
    static constexpr double kHeight = 190;
    static constexpr double kWidth = 320;
    static constexpr double kSlideDuration = 0.2;  // the platform's default animation length

    VQVideoQualityView();
    // A new sheet from its interface file, its actions going to `owner`; null when the file
    // cannot be read.
    static std::shared_ptr<VQVideoQualityView> loadWithOwner(std::weak_ptr<platform::InterfaceOwner> owner);

    // Marks the stored quality (storing "super" when none is stored) and slides the sheet
    // onto the parent's bottom edge.
    void customShowInView(const std::shared_ptr<platform::View>& parent);
    // Marks the button's quality and answers its number; 0 and no change for another tag.
    int changeVideoQuality(const platform::View& button);
    void showSuperQuality();
    void showHighQuality();
    void showNormalQuality();
    // The stored text of a quality number; "" for none.
    static std::string storedTextOf(int quality);

    const std::shared_ptr<platform::View>& superQualityView() const { return superQualityView_; }
    const std::shared_ptr<platform::Label>& superQualityLabel() const { return superQualityLabel_; }
    const std::shared_ptr<platform::Label>& highQualityLabel() const { return highQualityLabel_; }
    const std::shared_ptr<platform::Label>& normalQualityLabel() const { return normalQualityLabel_; }
    const std::shared_ptr<platform::ImageView>& superQualityImageView() const { return superQualityImageView_; }
    const std::shared_ptr<platform::ImageView>& highQualityImageView() const { return highQualityImageView_; }
    const std::shared_ptr<platform::ImageView>& normalQualityImageView() const { return normalQualityImageView_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

private:
    void mark(int quality);

    platform::OutletTable outlets_;
    std::weak_ptr<platform::InterfaceOwner> owner_;     // the settings screen
    std::shared_ptr<platform::View> superQualityView_;  // owned through the tree; main thread
    std::shared_ptr<platform::View> highQualityView_;
    std::shared_ptr<platform::View> normalQualityView_;
    std::shared_ptr<platform::Label> superQualityLabel_;
    std::shared_ptr<platform::Label> highQualityLabel_;
    std::shared_ptr<platform::Label> normalQualityLabel_;
    std::shared_ptr<platform::ImageView> superQualityImageView_;
    std::shared_ptr<platform::ImageView> highQualityImageView_;
    std::shared_ptr<platform::ImageView> normalQualityImageView_;
};

}  // namespace tavo
