#pragma once
// A row of the subscription feed, 140 points high, from the interface file "UserSubCell":
// two halves, each a picture under a tappable button and a title of up to two lines. Each
// picture lies on a still copy of the list placeholder, as the home feed's tiles do, so one
// that fades in never shows the white row through it.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class UserSubCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(UserSubCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "UserSubCell";
    static constexpr double kHeight = 140;

    UserSubCell();
    // A row from its interface file (null when the file is missing or broken).
    static std::shared_ptr<UserSubCell> load();

    // The picture keeps its aspect and is clipped; one from the network (not the loader's
    // cache) fades in.
    void setFirstImageWithURL(const std::string& url);
    void setSecondImageWithURL(const std::string& url);

    const std::shared_ptr<platform::View>& firstView() const { return firstView_; }
    const std::shared_ptr<platform::View>& secondView() const { return secondView_; }
    const std::shared_ptr<platform::Button>& firstPicButton() const { return firstPicButton_; }
    const std::shared_ptr<platform::ImageView>& firstPicImage() const { return firstPicImage_; }
    const std::shared_ptr<platform::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<platform::Button>& secondPicButton() const { return secondPicButton_; }
    const std::shared_ptr<platform::ImageView>& secondPicImage() const { return secondPicImage_; }
    const std::shared_ptr<platform::Label>& secondLabel() const { return secondLabel_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

private:
    static void setImageWithURL(const std::shared_ptr<platform::ImageView>& view, const std::string& url);

    platform::OutletTable outlets_;
    std::shared_ptr<platform::View> rowView_;  // the file's view, holding the halves; main thread
    std::shared_ptr<platform::View> firstView_;
    std::shared_ptr<platform::View> secondView_;
    std::shared_ptr<platform::Button> firstPicButton_;
    std::shared_ptr<platform::ImageView> firstPicImage_;
    std::shared_ptr<platform::Label> firstLabel_;
    std::shared_ptr<platform::Button> secondPicButton_;
    std::shared_ptr<platform::ImageView> secondPicImage_;
    std::shared_ptr<platform::Label> secondLabel_;
};

}  // namespace tavo
