#pragma once
// One channel's videos as rows of tiles, 30 a page: the stored first page at once, then
// the first page again from the network behind the pull-down header; load-more at the
// end until a page brings nothing. The movie channel gets a switch between feature films
// and trailers, each with its own stored page.
//
// Only the answer the list is waiting for lands: one for the other switch position, a
// refresh overtaken by a later refresh, and a load-more whose list a refresh or a switch
// emptied are dropped. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/TabSubBaseViewController.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Button.h"

namespace tavo {

class Channel;
class ChannelsVideosDataSource;
class ProtocolTools;

class ChannelsVideosViewController : public TabSubBaseViewController, public ProtocolToolsDelegate {
    TAVO_OBJECT(ChannelsVideosViewController, TabSubBaseViewController)
public:
    static constexpr int kPageSize = 30;
    static constexpr double kMovieStripHeight = 49;
    static constexpr int kFeatureFilmsTag = 101;
    static constexpr int kTrailersTag = 102;

    ChannelsVideosViewController() = default;
    ~ChannelsVideosViewController() override;

    void setChannel(std::shared_ptr<Channel> channel);
    const std::shared_ptr<Channel>& channel() const { return channel_; }

    void viewDidLoad() override;
    void doInit();
    std::optional<platform::Dictionary> getCache();
    void requestFrom(std::int32_t start);

    void refreshData() override;
    void loadMoreData() override;
    bool shouldLoadMore() override { return !isEnd_; }
    void setViewHeight(float height) override;

    void initSelectionForMovie();
    void switchPre(platform::Control& sender);
    void touchRefreshData();
    std::shared_ptr<platform::View> customNavigationBarTitleView() override;
    void titleBtnAction();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override {}

    const std::shared_ptr<ProtocolTools>& protocolTools() const { return protocolTools_; }
    const std::shared_ptr<ChannelsVideosDataSource>& source() const { return source_; }
    const std::string& isPre() const { return isPre_; }
    const std::shared_ptr<platform::View>& selectionForMovieView() const { return selectionForMovieView_; }
    std::int32_t currentPage() const { return currentPage_; }
    bool isEnd() const { return isEnd_; }
    std::int32_t totalCount() const { return totalCount_; }

private:
    // The start of an answer the list waits for, after taking the loading overlay away;
    // nothing for an answer to drop (ending the footer of a load-more whose list moved on).
    std::optional<std::int64_t> acceptAnswer(const platform::Dictionary& userInfo);
    void showFailure();
    // A page that failed: the failure card on an empty list, and the server's words (or
    // the usual retry text) as a toast.
    void failedAt(std::int64_t start, const std::optional<std::string>& message);
    void emptyList();
    platform::Control::Action action(void (ChannelsVideosViewController::*method)());
    std::size_t videoCount() const;

    std::shared_ptr<Channel> channel_;                       // set before the view loads
    std::shared_ptr<ProtocolTools> protocolTools_;           // owned; this screen is its delegate
    std::shared_ptr<ChannelsVideosDataSource> source_;       // owned; the table's data source
    std::string isPre_ = "n";                                // "n" feature films, "y" trailers
    std::shared_ptr<platform::View> selectionForMovieView_;  // owned; movie channel only
    std::int32_t currentPage_ = 0;
    bool isEnd_ = false;
    std::int32_t totalCount_ = 0;
    // Which answers may land (all main thread): every request gets the next serial, and
    // only the last refresh and the last load-more are awaited; emptying the list stops
    // awaiting the load-more.
    std::int64_t requestSerial_ = 0;
    std::int64_t awaitedRefresh_ = 0;
    std::int64_t awaitedLoadMore_ = 0;
};

}  // namespace tavo
