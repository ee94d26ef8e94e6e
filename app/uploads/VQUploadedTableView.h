#pragma once
// The published list: the signed-in user's videos on the site from "get_user_videos", in
// pages of 30, grouped by the day of their save time, newest day first; pull down for the
// first page again, pull up for the next. Deleting goes through the upload API.
//
// Rules that keep the table sound:
// - A section dropped because its last video was deleted leaves the table in the same
//   update as the row, so the table is never asked for a section the list no longer
//   holds (the redraw 0.4 s later only reloads).
// - Answers are heard only while the screen shows (the client's delegate is cleared when
//   it goes away); a delete's or an edit's answer that comes after the list is gone acts
//   on nothing.
// - The 60-second poll asks the first page again while one page is loaded; with more
//   pages it asks the first page's items apart ("getUserVideo") and only refreshes the
//   videos already shown (their state, title, count), so paging stays where it is.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/records/VideoSectionInfo.h"
#include "app/uploads/PublishedSections.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "platform/ui/ProgressOverlay.h"

namespace tavo {

class VQUploadedTableView : public VQUploadBaseTableView, public VQRefreshTableDelegate {
    TAVO_OBJECT(VQUploadedTableView, VQUploadBaseTableView)
public:
    static constexpr int kPageSize = 30;
    static constexpr const char* kProtocolKey = "protocol";
    static constexpr const char* kListProtocol = "getUserVideos";
    static constexpr const char* kPollProtocol = "getUserVideo";
    static constexpr double kRedrawDelay = 0.4;

    // A new list on every call.
    static std::shared_ptr<VQUploadedTableView> sharedUploadedTableView();
    ~VQUploadedTableView() override;

    void layoutSubviewsWithFrame(const platform::Rect& frame) override;
    void resetTableViewPages();
    void refreshData() override;
    void setEdit(bool editing) override;
    void cellItemClickWithButton(platform::View& button) override;
    void playVideo(const std::shared_ptr<Video>& video);
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // Requests.
    void getUserVideosWithFirstPage();
    void getUserVideosWithNextPage();
    void getUserVideosWithCurrentPage();
    void getUserVideosWithRequest();
    void timerGetUserVideosWithRequest();
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void parseProtocolResultTosectionDictionary(const platform::Value& data);

    // Refresh views.
    void addTableHeaderView();
    void addTableFooterView();
    void removeFooterView();
    bool hasNextPage() const { return !hasNoNextPageData_; }
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    // Deleting.
    void deleteVideoAtIndexPath(platform::IndexPath path) override;
    void refreshLocalData();
    void weatherSetEdit();
    void showHUD(const std::string& text);
    void showHUD(const std::string& text, double duration);
    void hideHUD();
    // Hides the status bar's network activity indicator.
    // Kept for callers to come; nothing in the app calls it yet.
    static void setNetActivityhide();

    // Table.
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void willBeginEditingRowAtIndexPath(platform::TableView&, platform::IndexPath) override;
    void didEndEditingRowAtIndexPath(platform::TableView&, platform::IndexPath) override;

    const std::optional<std::string>& serverTimeStr() const { return serverTimeStr_; }
    bool hasNoNextPageData() const { return hasNoNextPageData_; }
    const std::shared_ptr<platform::ProgressOverlay>& hud() const { return hud_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }

protected:
    bool countsDaysFromServer() const override { return true; }
    std::optional<std::string> headerServerTime() const override { return serverTimeStr_; }

private:
    std::shared_ptr<Video> videoAt(platform::IndexPath path) const { return memberAt<Video>(path); }
    void finishRefreshViews();
    void tellEditButtonEnabled(bool enabled);
    static void showNoNetworkToast();
    void onDeleted(const std::shared_ptr<Video>& video);
    void onDeleteFailed(const platform::Error& error);
    // The poll's answer from page 2 on: the states of the videos shown.
    void refreshShownVideos(const platform::Value& data);

    PublishedSections sections_;  // the sections by day; main thread, as all below
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;  // in the table
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;  // in the table while pages remain
    std::shared_ptr<platform::ProgressOverlay> hud_;                    // over the list while deleting
    bool hasNoNextPageData_ = false;
    std::optional<std::string> serverTimeStr_;
    int updateTag_ = 0;  // 1 once "没有更多内容" was shown
};

}  // namespace tavo
