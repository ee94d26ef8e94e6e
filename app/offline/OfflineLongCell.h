#pragma once
// One row of the offline list, 70 points high, from the interface file "OfflineLongCell":
// the picture, a title of one or two lines, and the size line (downloaded / total and the
// queue state on the caching page, the size alone on the downloaded page).

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class OfflineLongCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(OfflineLongCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "OfflineLongCell";
    static constexpr double kHeight = 70;

    OfflineLongCell();
    // Loads a row from its interface file (null when the file is missing or broken).
    static std::shared_ptr<OfflineLongCell> load();

    // Two lines (31 points) when the title is wider than one line, else one (15 points).
    void setTitleLabelText(const std::string& text);
    // Loads the picture with the list placeholder; a picture not from the cache fades in.
    void setImageWithURL(const std::string& url);
    // The box of a size text: bold 12 points within 148 × 30.
    static platform::Size getStringSize(const std::string& text);

    const std::shared_ptr<platform::ImageView>& picImageView() const { return picImageView_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& downLoadedSizeLabel() const { return downLoadedSizeLabel_; }
    const std::shared_ptr<platform::Label>& totalSizeLabel() const { return totalSizeLabel_; }
    const std::shared_ptr<platform::View>& statusView() const { return statusView_; }
    const std::shared_ptr<platform::Label>& downloadingFlagLabel() const { return downloadingFlagLabel_; }
    const std::shared_ptr<platform::Label>& slantLineLabel() const { return slantLineLabel_; }
    const std::shared_ptr<platform::View>& maskView() const { return maskView_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override { return {}; }

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::View> rowView_;  // the file's view, holding the parts; main thread
    std::shared_ptr<platform::ImageView> picImageView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> downLoadedSizeLabel_;
    std::shared_ptr<platform::Label> totalSizeLabel_;
    std::shared_ptr<platform::View> statusView_;
    std::shared_ptr<platform::Label> downloadingFlagLabel_;
    std::shared_ptr<platform::Label> slantLineLabel_;
    std::shared_ptr<platform::View> maskView_;
};

}  // namespace tavo
