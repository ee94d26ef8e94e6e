#pragma once
// What the two pages of the cloud-play screen share: a paged list of videos shown two
// tiles a row, the page's place under the title bar and the tab bar (lower by the sign-in
// prompt while nobody is signed in), and the rule that drops a superseded answer: only the
// page right after the pages held may land (a first page once a refresh asked for it, the
// pages held then going back to none). Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/kit/TabSubBaseViewController.h"
#include "app/kit/tiles/VideoCellDelegate.h"

namespace tavo {

class Video;

class CloudPageBase : public TabSubBaseViewController, public VideoCellDelegate {
    TAVO_OBJECT(CloudPageBase, TabSubBaseViewController)
public:
    using Videos = std::vector<std::shared_ptr<Video>>;

    // Below the title bar and the tab bar.
    static constexpr double kPageTop = 93;
    // Room for the sign-in prompt above a signed-out page.
    static constexpr double kPromptRoom = 13;

    CloudPageBase() = default;

    void viewDidLoad() override;
    bool shouldLoadMore() override { return !isEnd_; }

    const Videos& items() const { return items_; }
    std::int32_t totalCount() const { return totalCount_; }
    std::int32_t currentPage() const { return currentPage_; }
    bool isEnd() const { return isEnd_; }

    // The failure overlay's retry.
    void touchRefreshData();

    // The video of tile `index` of a row, or null.
    std::shared_ptr<Video> videoOfTile(VideoCell& cell, std::uint32_t index) const;

    // Table.
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;

protected:
    // Places the page for the current sign-in state.
    void layoutPage();
    // A fresh start: the overlays gone, nothing held, the page placed.
    void resetPage();
    // Signed in: the first page behind the loading overlay, or the failure card without a
    // network.
    void loadFirstPageBehindOverlay();
    // The page's own request for the page at `start`.
    virtual void requestFrom(std::int32_t start) {}
    // With a network, the first page again (or the next one); without, the load ends.
    void requestFirstPage();
    void requestNextPage();
    // Whether an answer for `start` is still awaited.
    bool acceptsStart(std::int64_t start) const;
    // A page of videos arrived for `start`: a first page replaces, a later one extends;
    // the load ends, and the paging moves on, or an empty page ends the list (the toast,
    // or `emptyMessage` when nothing is held). Answers whether the page held any video.
    bool landPage(std::int64_t start, Videos page, const char* emptyMessage);
    // A failed page: the end of its load, the failure overlay when nothing is held, the toast.
    void failedAt(std::int64_t start);
    // Drops the failure, loading and message overlays.
    void dismissOverlays();
    platform::Control::Action retryAction();
    // Gives a row's cell what this page adds (the history's edit mode).
    virtual void configureCell(VideoCell& cell) {}

    Videos items_;  // main thread, as every field here
    std::int32_t totalCount_ = 0;
    std::int32_t currentPage_ = 0;
    bool isEnd_ = false;
};

}  // namespace tavo
