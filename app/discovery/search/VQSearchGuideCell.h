#pragma once
// A row of the search guide: two items side by side (history entries, hot words or
// recommended tags with check marks), each with a button over its half.

#include <memory>

#include "platform/foundation/IndexPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQSearchGuideCell : public platform::TableViewCell {
    TAVO_OBJECT(VQSearchGuideCell, platform::TableViewCell)
public:
    static constexpr const char* kIdentifier = "VQSearchGuideCell";
    static constexpr double kHeight = 25;

    VQSearchGuideCell() : TableViewCell(platform::TableViewCellStyle::Default, kIdentifier) {}
    // A reused cell of the table, or a new one.
    static std::shared_ptr<VQSearchGuideCell> cellForTableView(platform::TableView& table);

    const std::shared_ptr<platform::Label>& leftL() const { return leftL_; }
    const std::shared_ptr<platform::Label>& rightL() const { return rightL_; }
    const std::shared_ptr<platform::ImageView>& leftCheckIV() const { return leftCheckIV_; }
    const std::shared_ptr<platform::ImageView>& rightCheckIV() const { return rightCheckIV_; }
    const std::shared_ptr<platform::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<platform::Button>& rightBtn() const { return rightBtn_; }
    platform::IndexPath indexPath() const { return indexPath_; }
    void setIndexPath(platform::IndexPath path) { indexPath_ = path; }
    bool isLeftChecked() const { return isLeftChecked_; }
    void setIsLeftChecked(bool checked) { isLeftChecked_ = checked; }
    bool isRightChecked() const { return isRightChecked_; }
    void setIsRightChecked(bool checked) { isRightChecked_ = checked; }

private:
    void build();

    std::shared_ptr<platform::Label> leftL_;  // owned by the tree
    std::shared_ptr<platform::Label> rightL_;
    std::shared_ptr<platform::ImageView> leftCheckIV_;
    std::shared_ptr<platform::ImageView> rightCheckIV_;
    std::shared_ptr<platform::Button> leftBtn_;
    std::shared_ptr<platform::Button> rightBtn_;
    platform::IndexPath indexPath_;
    bool isLeftChecked_ = true;
    bool isRightChecked_ = true;
};

}  // namespace tavo
