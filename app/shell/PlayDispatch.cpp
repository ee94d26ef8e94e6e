#include "app/shell/PlayDispatch.h"

#include <algorithm>
#include <array>

#include "app/kit/ShellKeys.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/PlayListManager.h"
#include "app/records/VQTopicItem.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"

namespace tavo {

namespace {

// Item kinds of the home feed: "vtype" 4 is a special item, "sub_type" says which.
constexpr std::int64_t kSpecialItem = 4;
constexpr std::int64_t kTopicItem = 10;
constexpr std::int64_t kAlbumItem = 20;
constexpr int kAlbumList = 10;
constexpr int kSingleVideoList = 0;
// The play-list kinds of the site's lists: single video, TV play, variety show,
// favourites, topic, cloud and album.
constexpr std::array kSiteListKinds{0, 1, 2, 3, 6, 7, 9, 10};

// The local kinds (-1 offline, 5 local recording) belong to the lists of our own files,
// which set up the play list themselves: a site item that claims one has no file here.
// It plays as a single site video, as does an item of a kind no list knows, which would
// otherwise play whatever the list held before.
int siteListKind(int kind) {
    return std::find(kSiteListKinds.begin(), kSiteListKinds.end(), kind) != kSiteListKinds.end() ? kind
                                                                                                 : kSingleVideoList;
}

// Absent reads as 0, as the integer value of a missing text does.
std::int64_t integerField(const MaybeText& field) { return field ? platform::integerValueOfText(*field) : 0; }

bool isSpecial(const Video& video, std::int64_t subType) {
    return video.vtype() && integerField(video.vtype()) == kSpecialItem && video.sub_type() &&
           integerField(video.sub_type()) == subType && !video.sub_content().isNil();
}

bool isPlayable(const Video& video) {
    return video.flvid() && integerField(video.vtype()) != kSpecialItem && video.m_copyright() != "n";
}

std::shared_ptr<VideoDetailViewController> makeVideoPage(const std::shared_ptr<Video>& video, bool isPush) {
    auto page = platform::make<VideoDetailViewController>(video);
    page->setControl(true);
    page->setIsPush(isPush);
    return page;
}

}  // namespace

void PlayDispatch::playVideo(const std::shared_ptr<Video>& video,
                             const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                             const std::optional<PlayList>& playList, int total, int videoType) {
    if (!video || !Tools::isNetworkAvailableAndShowToast()) return;
    auto analytics = platform::Analytics::sharedInstance();
    if (isSpecial(*video, kTopicItem)) {
        auto topic = VQTopicItem::topicItemExpWithDictionary(video->sub_content());
        if (!topic) {
            Tools::showToastInWindow(shell::kItemErrorToast);
            return;
        }
        analytics->event(shell::kFocusToTopicDetailEvent);
        openTopic(topic);
        return;
    }
    auto playListManager = PlayListManager::sharedInstance();
    if (isSpecial(*video, kAlbumItem)) {
        if (!video->sub_content().isDictionary()) {
            Tools::showToastInWindow(shell::kItemErrorToast);
            return;
        }
        analytics->event(shell::kAlbumClickEvent);
        int episodes = static_cast<int>(platform::integerValueOfText(Video::getAlbumNum(*video)));
        playListManager->initPlayListManagerWithStartVideo(video, 0, std::nullopt, episodes, kAlbumList);
    } else if (!isPlayable(*video)) {
        presentWebOnlyItem(*video, presenter);
        return;
    } else {
        playListManager->initPlayListManagerWithStartVideo(video, playIndex, playList, total, siteListKind(videoType));
    }
    // The page is pushed whatever screen was given: only the browser is presented.
    if (auto navigation = app_.rootNavigationController())
        navigation->pushViewController(makeVideoPage(video, true), true);
}

void PlayDispatch::playVideo(const std::shared_ptr<Video>& video,
                             const std::shared_ptr<platform::ViewController>& presenter) {
    int videoType = video ? static_cast<int>(integerField(video->vtype())) : 0;
    playVideo(video, presenter, 0, std::nullopt, 0, videoType);
}

void PlayDispatch::playVideo(const std::shared_ptr<Video>& video) { playVideo(video, app_.rootNavigationController()); }

void PlayDispatch::playVideoWithPresent(const std::shared_ptr<Video>& video,
                                        const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                                        const std::optional<PlayList>& playList, int total, int videoType) {
    if (!video || !Tools::isNetworkAvailableAndShowToast()) return;
    if (!isPlayable(*video)) {
        presentWebOnlyItem(*video, presenter);
        return;
    }
    auto host = presenter ? presenter : app_.rootNavigationController();
    if (!host) return;
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, playIndex, playList, total,
                                                                         siteListKind(videoType));
    app_.presentOnStack(makeVideoPage(video, false), host);
}

void PlayDispatch::playVideoWithPresent(const std::shared_ptr<Video>& video,
                                        const std::shared_ptr<platform::ViewController>& presenter) {
    int videoType = video ? static_cast<int>(integerField(video->vtype())) : 0;
    playVideoWithPresent(video, presenter, 0, std::nullopt, 0, videoType);
}

void PlayDispatch::openTopic(const std::shared_ptr<VQTopicItem>& topicItem) {
    auto& application = platform::Application::shared();
    application.setStatusBarStyle(platform::StatusBarStyle::BlackOpaque);
    application.setStatusBarHidden(false, false);
    auto screen = platform::make<VQTopicNewDetailViewController>();
    screen->setTopicItem(topicItem);
    screen->setTopicDetailType(1);
    if (auto navigation = app_.rootNavigationController()) navigation->pushViewController(screen, true);
}

void PlayDispatch::presentWebOnlyItem(const Video& video, const std::shared_ptr<platform::ViewController>& presenter) {
    // An item with neither a video id nor a page (a peer that left both out) has nothing
    // to open: the browser would stay a blank page.
    if (!platform::WebView::isWebAddress(video.web_url().value_or(""))) {
        Tools::showToastInWindow(shell::kItemErrorToast);
        return;
    }
    auto host = presenter ? presenter : app_.rootNavigationController();
    if (!host) return;
    auto browser = platform::make<VQWebViewViewController>();
    browser->setType(VQWebViewViewController::kWebOnlyItem);
    browser->setUrl(video.web_url());
    app_.presentOnStack(browser, host);
}

}  // namespace tavo
