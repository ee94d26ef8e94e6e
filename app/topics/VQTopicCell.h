#pragma once
// A row of the topic list, laid out by the interface file "VQTopicCell": the file holds the
// two row layouts, the large first row (banner picture and title, outlet "topicHeader")
// and the regular row (wide picture, outlet "topicCell"). The file's owner (the list's data
// source) puts a layout into a new cell's content view and hands its parts on to the cell.
// Main thread only.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQTopicCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(VQTopicCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "VQTopicCell";
    static constexpr double kFadeDuration = 1.3;
    static constexpr const char* kFadeKey = "fade";

    VQTopicCell();
    // A cell showing `layout` (one of the file's two row views).
    static std::shared_ptr<VQTopicCell> cellWithLayout(const std::shared_ptr<platform::View>& layout);

    // Loads `address` into the picture, `placeholder` (a bundle picture name, may be empty
    // for none) showing meanwhile; a picture that did not come from a cache fades in.
    void setImageWithURL(const std::string& address, const std::string& placeholder);

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ImageView>& topicImageView() const { return topicImageView_; }
    const std::shared_ptr<platform::Label>& cooperateLabel() const { return cooperateLabel_; }
    const std::shared_ptr<platform::Button>& gotoPBButton() const { return gotoPBButton_; }
    const std::shared_ptr<platform::ImageView>& topicTypeIV() const { return topicTypeIV_; }
    const std::shared_ptr<platform::ImageView>& topicHeaderTypeIV() const { return topicHeaderTypeIV_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

private:
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::ImageView> topicImageView_;
    std::shared_ptr<platform::Label> cooperateLabel_;
    std::shared_ptr<platform::Button> gotoPBButton_;  // its action is the owner's "gotoPBVC:"
    std::shared_ptr<platform::ImageView> topicTypeIV_;
    std::shared_ptr<platform::ImageView> topicHeaderTypeIV_;
    platform::OutletTable outlets_;
};

}  // namespace tavo
