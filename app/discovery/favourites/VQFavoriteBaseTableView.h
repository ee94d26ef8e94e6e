#pragma once
// The frame of a list view of the favourites kind: a plain table without separators that
// the view feeds itself, the status overlay over it (a tap on its no-network face runs
// refreshData), and the view's own API client. The template operations do nothing here;
// VQFavoriteTableView fills them. Main thread.

#include <memory>

#include "app/discovery/favourites/VQFavoriteBaseTableViewDelegate.h"
#include "app/kit/VQStatusView.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace tavo {

class ProtocolTools;

class VQFavoriteBaseTableView : public platform::View,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public ProtocolToolsDelegate {
    TAVO_OBJECT(VQFavoriteBaseTableView, platform::View)
public:
    static constexpr std::int32_t kPageSize = 30;

    VQFavoriteBaseTableView() = default;
    ~VQFavoriteBaseTableView() override;

    // Places the view, makes the table, the overlay and the client, and starts paging over.
    void layoutSubviewsWithFrame(const platform::Rect& frame);
    void initTableView();
    void initStausView();
    void initProtocols();
    void setNoContentViewHidden(bool hidden);
    void setNoNetworkViewHidden(bool hidden);
    void setLoadingViewHidden(bool hidden);

    // Template.
    virtual void refreshData() {}
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear();
    virtual void setEdit(bool edit) {}
    virtual void cellItemClickWithButton(platform::Button& button) {}
    virtual void cellGestureRecognizer(platform::GestureRecognizer& recognizer) {}

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override { return 0; }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    const std::shared_ptr<platform::TableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<ProtocolTools>& protocols() const { return protocols_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    std::shared_ptr<VQFavoriteBaseTableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQFavoriteBaseTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Kept for callers to come; nothing in the app calls these yet.
    // They serve lists that bring their own overlays, while the favourites use the status view.
    const std::shared_ptr<platform::View>& noContentView() const { return noContentView_; }
    const std::shared_ptr<platform::View>& noNetworkView() const { return noNetworkView_; }
    const std::shared_ptr<platform::View>& loadingView() const { return loadingView_; }

protected:
    std::shared_ptr<platform::TableView> videoTableView_;      // owned subview
    std::shared_ptr<ProtocolTools> protocols_;                 // owned; this view is its delegate
    std::weak_ptr<VQFavoriteBaseTableViewDelegate> delegate_;  // the screen
    std::shared_ptr<VQStatusView> statusView_;                 // owned subview, over the table
    std::shared_ptr<platform::View> noContentView_;
    std::shared_ptr<platform::View> noNetworkView_;
    std::shared_ptr<platform::View> loadingView_;
};

}  // namespace tavo
