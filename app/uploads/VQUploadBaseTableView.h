#pragma once
// The base of the two upload lists: a plain table filling the view, the status overlay
// above it (its no-network tap reloads), the list's own API client, and the screen as a
// non-owning delegate. Each screen owns exactly one subclass; the subclass fills the
// template operations, which do nothing here. The table shows the subclass's day
// sections (none until it fills them): 76-point rows under 32-point day headers, each row
// deletable through `deleteVideoAtIndexPath`.

#include <functional>
#include <memory>

#include <optional>
#include <string>
#include <vector>

#include "app/kit/VQStatusView.h"
#include "app/records/VideoSectionInfo.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "app/transfer/upload/UploadManagerDelegate.h"
#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQUploadBaseTableViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQUploadBaseTableView : public platform::View,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public UploadManagerDelegate,
                              public ProtocolToolsDelegate {
    TAVO_OBJECT(VQUploadBaseTableView, platform::View)
public:
    // Row content every tappable view of a row carries: {"video": the row's record}.
    static constexpr const char* kVideoKey = "video";
    // Tags of a row's buttons.
    static constexpr int kPlayButtonTag = 2;
    static constexpr int kStatusButtonTag = 4;
    // The delete of a row, in both lists.

    ~VQUploadBaseTableView() override;

    // Sets the frame and builds the table and the overlay; subclasses call it first.
    virtual void layoutSubviewsWithFrame(const platform::Rect& frame);
    void initTableView();
    void initStausView();
    // Makes the API client once, with the list as its delegate.
    void initProtocols();

    virtual void refreshData() {}
    virtual void deleteVideoAtIndexPath(platform::IndexPath path) {}
    virtual void cellItemClickWithButton(platform::View& button) {}
    virtual void setEdit(bool editing) {}
    // No separators below the last row.
    virtual void viewWillAppear();
    // An empty, clear footer: no separators drawn below the last row.
    static void setExtraCellLineHidden(platform::TableView& table);
    // Stops the overlay's spinner.
    virtual void viewWillDisappear();

    void setNoContentViewHidden(bool hidden);
    void setNoNetworkViewHidden(bool hidden);
    void setLoadingViewHidden(bool hidden);
    void setGuideViewHide(bool hidden, std::weak_ptr<VQUploadGuideTarget> sender);
    // A long press counts as a tap of its view; no upload row installs one.
    void cellGestureRecognizer(platform::GestureRecognizer& recognizer);

    std::shared_ptr<VQUploadBaseTableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUploadBaseTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::TableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<ProtocolTools>& protocols() const { return protocols_; }

    const std::vector<std::shared_ptr<VideoSectionInfo>>& sectionList() const { return sectionList_; }
    // The sections' days as "yyyy-MM-dd", in section order.
    const std::vector<std::string>& sectionDateList() const { return sectionDateList_; }

    // The table: the day sections.
    std::size_t numberOfSectionsInTableView(platform::TableView&) override { return sectionList_.size(); }
    std::size_t numberOfRowsInSection(platform::TableView&, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView&, platform::IndexPath) override;
    double heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) override;
    double heightForHeaderInSection(platform::TableView&, std::size_t) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    bool canEditRowAtIndexPath(platform::TableView&, platform::IndexPath) override { return true; }
    platform::TableViewCellEditingStyle editingStyleForRowAtIndexPath(platform::TableView&,
                                                                      platform::IndexPath) override {
        return platform::TableViewCellEditingStyle::Delete;
    }
    void commitEditingStyle(platform::TableView&, platform::TableViewCellEditingStyle style,
                            platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView&, platform::IndexPath) override {
        return uploads::kDeleteButton;
    }

protected:
    // The question before a delete: "确定" (in the cancel position) runs `confirmed`.
    static void askToDelete(std::function<void()> confirmed, std::function<void()> cancelled = nullptr);
    // The server's time that names the recent days in the headers; none: the device clock.
    virtual bool countsDaysFromServer() const { return false; }
    virtual std::optional<std::string> headerServerTime() const { return std::nullopt; }
    // The member at `path`, of the kind the list shows; none outside the sections.
    template <typename T>
    std::shared_ptr<T> memberAt(platform::IndexPath path) const {
        if (path.section >= sectionList_.size()) return nullptr;
        const auto& members = sectionList_[path.section]->videosOfSection();
        return path.row < members.size() ? std::dynamic_pointer_cast<T>(members[path.row]) : nullptr;
    }
    // The row record a tapped view carries, of the kind the list shows.
    template <typename T>
    static std::shared_ptr<T> recordOf(const platform::View& view) {
        const platform::Value& info = view.userInfo();
        if (!info.isDictionary()) return nullptr;
        return std::dynamic_pointer_cast<T>(info.dictionary().get(kVideoKey).object());
    }

    std::vector<std::shared_ptr<VideoSectionInfo>> sectionList_;  // what the table shows; main thread
    std::vector<std::string> sectionDateList_;                    // in section order

private:
    std::shared_ptr<platform::TableView> videoTableView_;    // owned through the tree
    std::shared_ptr<VQStatusView> statusView_;               // owned through the tree
    std::shared_ptr<ProtocolTools> protocols_;               // owned; made once
    std::weak_ptr<VQUploadBaseTableViewDelegate> delegate_;  // the screen
};

}  // namespace tavo
