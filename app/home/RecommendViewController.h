#pragma once
// The recommend feed: the home entry of the home tab. A picture banner over one section
// per channel (or the signed-in user's interests), each with its header and rows of tiles.
//
// It shows the stored answers at once and refreshes when created, whenever the home entry
// is chosen again, on a pull, after sign-in or sign-out and after the interest tags
// change. While the application is active a one-shot three-hour timer refreshes it
// automatically; such an answer never changes a list the user is looking at: it waits in
// the response cache (`needsReload`) until the feed is next shown. The banner changes at
// once. Coming back from the background refreshes when the app was away 10 minutes or the
// last refresh is more than three hours old. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/home/SectionHearderViewDelegate.h"
#include "app/home/TopRecommendViewDelegate.h"
#include "app/kit/TabSubBaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

class Channel;
class ChannelsVideosDataSource;
class TopRecommendView;
class Video;

class RecommendViewController : public TabSubBaseViewController,
                                public TopRecommendViewDelegate,
                                public SectionHearderViewDelegate {
    TAVO_OBJECT(RecommendViewController, TabSubBaseViewController)
public:
    static constexpr double kBannerHeight = 201;
    static constexpr double kSectionHeaderHeight = 35;
    static constexpr double kAutoRefreshInterval = 10800;  // three hours
    static constexpr double kLongAbsence = 600;            // in the background
    static constexpr double kTabBarAndStatusBar = 68;
    static constexpr unsigned kUserCenterTab = 3;

    RecommendViewController() = default;
    ~RecommendViewController() override;

    void viewDidLoad() override;

    // The home tab says whether the feed is its visible content.
    void messageOfViewIsShow(bool shown);
    // A refresh with the pull-down header loading (the home tab, the foreground).
    void refreshLoading();
    void refreshData() override;
    // A refresh behind the full loading overlay (the failure overlay's action).
    void touchRefreshData();
    void autoRefreshData();
    // Shows the stored answers an automatic refresh left, when there are any.
    void refreshFromeCache();
    void doInit();
    void handleTopRecommendResult(const platform::Value& answer);
    void handleRecommendVideosResult(const platform::Value& answer);
    void getTopRecommendResult(const platform::Notification& notification);
    void getRecommendVideosResult(const platform::Notification& notification);
    void loginChange() { refreshData(); }
    void subTagIsChange() { refreshData(); }
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    std::shared_ptr<platform::View> customNavigationBarTitleView() override;
    void titleBtnAction();

    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    double heightForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override {}
    // The banner's picture and a section's "more".
    void selectedAtIndex(TopRecommendView& banner, std::uint32_t index) override;
    void selectedAtIndex(SectionHearderView& header, std::uint32_t index) override;

    // An update note "更新至2014-06-15期" as the tile shows it: "更新至14-06-15期".
    static std::string shortenedUpdateNote(const std::string& note);

    // Process-wide moments, wall-clock seconds: the last successful section answer of a
    // refresh that was not automatic, and the last entry into the background.
    static double lastRefreshDataTime();
    static void setLastRefreshDataTime(double seconds);

    const std::shared_ptr<ChannelsVideosDataSource>& source() const { return source_; }
    const std::vector<std::shared_ptr<Video>>& topRecommend() const { return topRecommend_; }
    const std::shared_ptr<TopRecommendView>& topRecommendView() const { return topRecommendView_; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    bool viewIsShow() const { return viewIsShow_; }
    bool needsReload() const { return needsReload_; }
    bool isAutoRefresh() const { return isAutoRefresh_; }

private:
    // A successful answer whose "data" is a list, the shape both feed answers have.
    static bool isFeedAnswer(const platform::Value& answer);
    bool hasContent() const;
    bool hasSectionVideos() const;
    std::shared_ptr<Channel> channelOfSection(std::size_t section) const;
    void sendRequests();
    void restartTimer();
    void stopTimer();
    void dismissOverlays();
    void showLoadingOverlay();
    void showFailureOverlay();

    std::shared_ptr<ChannelsVideosDataSource> source_;    // owned; the table's data source
    std::vector<std::shared_ptr<Video>> topRecommend_;    // the banner's videos
    std::shared_ptr<TopRecommendView> topRecommendView_;  // owned; the table's header view
    std::shared_ptr<platform::Timer> timer_;              // the pending automatic refresh
    bool viewIsShow_ = false;
    bool needsReload_ = false;
    bool isAutoRefresh_ = false;
    platform::Subscriptions subscriptions_;
};

}  // namespace tavo
