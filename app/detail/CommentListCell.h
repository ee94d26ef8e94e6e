#pragma once
// The row of one comment in both comment lists: the commenter's name, the origin icon, the
// relative time, the comment's styled text with its emoticons (a CTView, always
// constrained) and two reply buttons. The interface file "CommentListCell" holds the
// parts on one view that the row puts in its content view, and the row owns the file's
// outlets; CommentRows fills, measures and lays it out.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/detail/CTView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class CommentListCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(CommentListCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "CommentListCell";
    // The measuring box of the row height and the room around the text.
    static constexpr double kMeasureWidth = 284, kChrome = 45;

    CommentListCell();

    // Loads a row from its interface file (null when the file is missing or broken).
    static std::shared_ptr<CommentListCell> load();
    // Once after loading: puts the rich text view where the hidden content label is.
    void initUI();
    // The row height for a measuring text: its height in bold 12 points, wrapped at any
    // character in 284 points, plus 45; no text gives 45.
    static double heightOfCell(const std::optional<std::string>& measuringText);

    const std::shared_ptr<platform::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<platform::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<platform::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::Button>& replyIconButton() const { return replyIconButton_; }
    const std::shared_ptr<platform::Button>& replyButton() const { return replyButton_; }
    const std::shared_ptr<platform::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<platform::ImageView>& fromLabel() const { return fromLabel_; }
    const std::shared_ptr<platform::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<CTView>& ctview() const { return ctview_; }

    // InterfaceOwner: the file's outlets are the row's parts.
    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override { return {}; }

private:
    std::shared_ptr<platform::View> rowView_;  // the file's view, holding the parts
    std::shared_ptr<platform::ImageView> bgView_;
    std::shared_ptr<platform::Label> nickLabel_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::Button> replyIconButton_;
    std::shared_ptr<platform::Button> replyButton_;
    std::shared_ptr<platform::Label> contentLabel_;
    std::shared_ptr<platform::ImageView> fromLabel_;
    std::shared_ptr<platform::ImageView> lineView_;
    std::shared_ptr<CTView> ctview_;  // owned (a subview), made by initUI
    platform::OutletTable outlets_;
};

}  // namespace tavo
