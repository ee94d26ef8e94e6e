#pragma once
// One row of a table: a content view (where screens add their own views), the standard
// text label, detail label and picture laid out by style, a selected background, an
// accessory at the right edge, a separator line and, for deleting, a delete button.
//
// Cells are reused: the table keeps cells that scrolled away under their reuse identifier
// and hands them out again through dequeueReusableCellWithIdentifier, after
// prepareForReuse. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
    TAVO_OBJECT(TableViewCell, View)
public:
    TableViewCell();
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    bool showsDeleteConfirmation() const { return deleteButton_ != nullptr; }
    // The swiped row's delete button while it shows, else none.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }

    // Left inset of the separator line; the table sets its colour and hides it when asked.
    void setSeparator(const Color& color, double leftInset, bool visible);

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    friend class TableView;
    // The table shows the delete button with its title; `confirm` runs on a tap.
    void showDeleteConfirmation(const std::string& title, std::function<void()> confirm);
    void hideDeleteConfirmation();
    void showSelection();
    void setEditControlAction(std::function<void()> action) { editTapped_ = std::move(action); }

    std::string reuseIdentifier_;
    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::shared_ptr<View> contentView_;             // owned subview
    std::shared_ptr<Label> textLabel_;              // in the content view
    std::shared_ptr<Label> detailTextLabel_;        // in the content view
    std::shared_ptr<ImageView> imageView_;          // in the content view
    std::shared_ptr<View> backgroundView_;          // behind everything when set
    std::shared_ptr<View> selectedBackgroundView_;  // shown while selected or highlighted
    std::shared_ptr<View> accessoryView_;           // the caller's, or the one drawn for the type
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> deleteButton_;  // while the delete confirmation shows
    std::shared_ptr<Button> editControl_;   // the round minus of edit mode
    std::function<void()> editTapped_;      // set by the table
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    double separatorInset_ = 15;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

}  // namespace platform
