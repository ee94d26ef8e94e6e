#pragma once
// What the two upload rows share: the views of a 76-point row (thumbnail with its border,
// play button, title, status text, error picture, separator), the title's one- or
// two-line height, and the separator that only a section's last row shows. The row's
// buttons report to the list that shows it, which the row finds up the view tree.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQUploadBaseTableView;

class VQUploadListCell : public platform::TableViewCell {
    TAVO_OBJECT(VQUploadListCell, platform::TableViewCell)
public:
    static constexpr const char* kPlaceholder = "pic_list_horizontal";
    static constexpr double kTitleOneLine = 14.5;
    static constexpr double kTitleTwoLines = 29;

    explicit VQUploadListCell(std::string reuseIdentifier);
    static double getDefaultHeight() { return 76; }
    // The title label's height for a title: one line when it fits, else two.
    static double titleHeightFor(const std::string& title, double labelWidth);

    const std::shared_ptr<platform::ImageView>& vImageView() const { return vImageView_; }
    const std::shared_ptr<platform::View>& vImageBackView() const { return vImageBackView_; }
    const std::shared_ptr<platform::Button>& vPlayBtn() const { return vPlayBtn_; }
    const std::shared_ptr<platform::Label>& vStatusLabel() const { return vStatusLabel_; }
    const std::shared_ptr<platform::ImageView>& vErrorImageView() const { return vErrorImageView_; }
    const std::shared_ptr<platform::Label>& vTitleLabel() const { return vTitleLabel_; }
    const std::shared_ptr<platform::ImageView>& lineImageView() const { return lineImageView_; }

    // Builds the row's views; subclasses add theirs after calling it. A view's subviews
    // can only be added once the view is owned, hence not in the constructor.
    virtual void buildViews();
    // After the standard layout, the swipe's delete button goes in front of the row's views.
    void layoutSubviews() override;

protected:
    template <typename T>
    static std::shared_ptr<T> makeCell() {
        auto cell = platform::make<T>();
        cell->buildViews();
        cell->resetCell();
        return cell;
    }
    // The common part of filling a row: the separator, the border, the title and its height.
    void bindCommon(const std::string& title, platform::TableView& table, platform::IndexPath path);
    // `button` sends the list `cellItemClickWithButton` on touch up inside.
    void reportTapsToList(const std::shared_ptr<platform::Button>& button);
    std::shared_ptr<VQUploadBaseTableView> enclosingList() const;

private:
    std::shared_ptr<platform::ImageView> vImageView_;  // the views are owned through the tree
    std::shared_ptr<platform::View> vImageBackView_;
    std::shared_ptr<platform::Button> vPlayBtn_;
    std::shared_ptr<platform::Label> vStatusLabel_;
    std::shared_ptr<platform::ImageView> vErrorImageView_;
    std::shared_ptr<platform::Label> vTitleLabel_;
    std::shared_ptr<platform::ImageView> lineImageView_;
};

}  // namespace tavo
