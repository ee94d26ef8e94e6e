#include "server/Site.h"

#include <httplib.h>

#include <filesystem>

#include "platform/foundation/Config.h"
#include "server/exchange/Replies.h"
#include "server/services/LargePictures.h"

namespace server {

using Endpoint = ApiRouter::Endpoint;

// The folder, counters and stop signal come from the caller and must outlive the site; the
// catalogue is taken over.
Site::Site(const DataFolder& folder, Catalogue catalogue, Counters& counters, const StopSignal& stopping)
    : folder_(folder),
      catalogue_(std::move(catalogue)),
      accounts_(folder.state() / "accounts.json"),
      userLists_(folder.state() / "user-lists.json"),
      router_(platform::Config::shared().text("salts.api")),
      commentApi_(catalogue_, accounts_),
      homeApi_(catalogue_, accounts_, userLists_),
      videoApi_(catalogue_, commentApi_),
      userApi_(catalogue_, accounts_, userLists_,
               [this](const std::string& flvid) {
                   // uploadApi_ stands further down this list, so this callback must not be called
                   // before construction is finished. An upload that is not published gives an
                   // empty value.
                   const auto listed = uploadApi_.publishedListing(flvid);
                   return listed ? platform::Value(*listed) : platform::Value();
               }),
      locationApi_(catalogue_),
      topicApi_(catalogue_, accounts_),
      searchApi_(catalogue_, platform::Config::shared().text("site.domain")),
      clientApi_(counters),
      playInfo_(
          catalogue_, folder.media(), [this](const std::string& account) { return accounts_.userHexOf(account); },
          [this](const std::string& flvid) { return publishedUpload(flvid); }),
      files_(stopping),
      passport_(accounts_, captchas_),
      // The site counts an upload's plays as it counts any video's: from the play reports.
      beacon_(counters, [this](const std::string& vid) { return uploadApi_.countPlay(vid); }),
      push_(counters),
      ads_(counters),
      promotion_(folder.pictures()),
      outerLoginBind_(accounts_),
      uploadApi_(accounts_, platform::Config::shared().text("salts.upload"), folder.state()),
      userVideosApi_(accounts_, uploadApi_) {
    // Each service registers its calls with the router here, before mount opens the endpoints that
    // lead to it.
    homeApi_.addTo(router_);
    videoApi_.addTo(router_);
    commentApi_.addTo(router_);
    userApi_.addTo(router_);
    locationApi_.addTo(router_);
    topicApi_.addTo(router_);
    searchApi_.addTo(router_);
    clientApi_.addTo(router_);
    userVideosApi_.addTo(router_);
}

// Turns an upload's media into what the play information needs; with no media for the id the
// result is empty.
std::optional<PlayInfoService::Upload> Site::publishedUpload(const std::string& flvid) {
    const auto media = uploadApi_.mediaOf(flvid);
    if (!media) return std::nullopt;
    std::error_code error;
    // The overload with an error code does not throw, so a file that cannot be measured is given
    // the size 0 below.
    const auto size = std::filesystem::file_size(media->file, error);
    // The address must fit the /uploads route in mount: id 123 with a file ending in ".mp4" gives
    // "/uploads/123.mp4".
    return PlayInfoService::Upload{"/uploads/" + flvid + media->file.extension().string(), error ? 0 : size,
                                   media->video.get("author").stringValue(), UploadApiService::lengthText(*media),
                                   UploadApiService::pictureAddress(flvid)};
}

void Site::sendFile(Exchange& exchange, const std::optional<std::filesystem::path>& file) const {
    if (!file) return replies::html(exchange.response, "404", "Not Found", 404);
    // The file sender takes a folder and a name within it, so the full path is split in two.
    files_.send(exchange, file->parent_path(), file->filename().string());
}

void Site::mount(const Mount& mount) {
    // The endpoint is captured by value, since the loop variable is gone when a request arrives.
    // The router learns from it which of the three addresses was used.
    for (Endpoint endpoint : {Endpoint::Cached, Endpoint::Public, Endpoint::App}) {
        mount("GET", ApiRouter::path(endpoint), [this, endpoint](Exchange& e) { router_.handle(e, endpoint); });
    }
    mount("GET", "/u66/relate_m.phtml", [this](Exchange& e) { videoApi_.relatedPage(e); });
    // One path segment with an optional closing slash: "/mobile/abc/" passes on "abc".
    mount("GET", R"(/mobile/([^/]+)/?)", [this](Exchange& e) { playInfo_.handle(e, e.request.matches[1]); });
    // The group also takes slashes, so "/media/a/b.mp4" asks for "a/b.mp4" below the media folder;
    // /pic works alike.
    mount("GET", R"(/media/(.+))", [this](Exchange& e) { files_.send(e, folder_.media(), e.request.matches[1]); });
    mount("GET", R"(/pic/(.+))", [this](Exchange& e) { files_.send(e, folder_.pictures(), e.request.matches[1]); });
    // A published upload's movie, by its id (the play information names it), and its picture.
    mount("GET", R"(/uploads/(\d+)(\.[A-Za-z0-9]+)?)", [this](Exchange& e) {
        // Only the digits choose the file. The ending is optional and not compared, so
        // "/uploads/12" and "/uploads/12.mp4" send the same movie.
        const auto media = uploadApi_.mediaOf(e.request.matches[1]);
        sendFile(e, media ? std::optional(media->file) : std::nullopt);
    });
    // The constant becomes the start of a pattern here, so characters with a special meaning in
    // patterns would act as such.
    mount("GET", std::string(UploadApiService::kPicturePath) + R"((\d+)\.jpg)",
          [this](Exchange& e) { sendFile(e, uploadApi_.pictureOf(e.request.matches[1])); });

    // Signing in, registering and the captcha calls share one passport_, so they work on the same
    // accounts and captchas.
    mount("POST", "/t-signin2", [this](Exchange& e) { passport_.signIn(e); });
    mount("POST", "/sb/comTavo-reg", [this](Exchange& e) { passport_.registerAccount(e); });
    mount("POST", "/AjaxRegisterAuth.do", [this](Exchange& e) { passport_.checkName(e); });
    mount("GET", "/getcode.do", [this](Exchange& e) { passport_.captchaPicture(e); });
    mount("GET", "/ajax/showTavoCaptcha", [this](Exchange& e) { passport_.captchaNeeded(e); });
    // A fixed answer that needs no service, hence the empty capture.
    mount("GET", "/reg/callback_json", [](Exchange& e) {
        replies::json(e.response, platform::Dictionary{{"code", 1}});
    });

    mount("GET", "/cooperate/api/outerLoginBind.php", [this](Exchange& e) { outerLoginBind_.bind(e); });
    // The usual OAuth order: the consent page first, then the token by POST, then the profile and
    // posting calls below.
    mount("GET", "/oauth2/authorize", [this](Exchange& e) { outside_.consentPage(e); });
    mount("POST", "/oauth2/access_token", [this](Exchange& e) { outside_.grantToken(e); });
    mount("GET", "/2/users/show.json", [this](Exchange& e) { outside_.microblogProfile(e); });
    mount("POST", "/2/statuses/upload_url_text.json", [this](Exchange& e) { outside_.microblogPostUrlText(e); });
    mount("POST", "/2/friendships/create.json", [this](Exchange& e) { outside_.microblogFollow(e); });
    mount("GET", "/user/get_user_info", [this](Exchange& e) { outside_.qqUserInfo(e); });
    mount("POST", "/share/add_share", [this](Exchange& e) { outside_.qqAddShare(e); });
    mount("POST", "/moxtel/share/url", [this](Exchange& e) { outside_.moxtelShareUrl(e); });

    // The upload API host and the conversion hosts' information service.
    mount("POST", UploadApiService::kCheckPath, [this](Exchange& e) { uploadApi_.check(e); });
    // These calls must reach the same uploadApi_ that the /uploads routes, the play information
    // and the play counter ask; a second one would keep its uploads apart from them.
    mount("POST", UploadApiService::kSavePath, [this](Exchange& e) { uploadApi_.save(e); });
    mount("POST", UploadApiService::kUpdatePath, [this](Exchange& e) { uploadApi_.update(e); });
    mount("POST", UploadApiService::kDeletePath, [this](Exchange& e) { uploadApi_.remove(e); });

    // Play reports arrive here, and beacon_ can pass a video's id on to uploadApi_ through the
    // callback given in the constructor.
    mount("GET", "/stat.gif", [this](Exchange& e) { beacon_.handle(e); });
    mount("GET", "/api/api.mqtt.php", [this](Exchange& e) { push_.handle(e); });

    mount("GET", "/phtml/switch.phtml", [this](Exchange& e) { ads_.adSwitch(e); });
    // The number in the path is matched but not passed on as an argument. The dots are escaped so
    // that they match only dots.
    mount("POST", R"(/api/(\d+)/api\.ad_167\.json)", [this](Exchange& e) { ads_.ads(e); });
    // The older ad address, which the client's older ad request still posts to.
    mount("POST", R"(/api/api\.ad_old\.json)", [this](Exchange& e) { ads_.ads(e); });
    // This and the next three differ only in the name they report under. Something must follow the
    // last slash, so "/ad/view/" alone does not match.
    mount("GET", R"(/ad/view/.+)", [this](Exchange& e) { ads_.report(e, "exposure.user"); });
    mount("GET", R"(/ad/acs_view/.+)", [this](Exchange& e) { ads_.report(e, "exposure.site"); });
    mount("GET", R"(/ad/acs_click/.+)", [this](Exchange& e) { ads_.report(e, "click"); });
    mount("GET", R"(/ad/page/.+)", [this](Exchange& e) { ads_.report(e, "page"); });
    mount("GET", "/promotion/list", [this](Exchange& e) { promotion_.list(e); });

    // Web pages the client opens in its browser: plain stand-ins.
    mount("GET", R"(/u\d+/v_.+\.html)", [this](Exchange& e) { webPages_.page(e, "视频页面"); });
    mount("GET", R"(/m/v_.+\.html)", [this](Exchange& e) { webPages_.page(e, "视频页面"); });
    mount("GET", R"(/album/.+)", [this](Exchange& e) { webPages_.page(e, "专辑"); });
    mount("GET", R"(/topic/.+)", [this](Exchange& e) { webPages_.page(e, "话题"); });
    // These three paths are constants of WebPages, so a change there moves the route along with
    // it.
    mount("GET", WebPages::kMorePath, [this](Exchange& e) { webPages_.more(e); });
    mount("GET", WebPages::kArticlePath, [this](Exchange& e) { webPages_.article(e); });
    mount("GET", WebPages::kAgreementPath, [this](Exchange& e) { webPages_.agreement(e); });
    // What the faults "picture-page" and "large-picture" serve (LargePictures).
    mount("GET", LargePictures::kPathPattern, [](Exchange& e) { LargePictures::serve(e); });
}

}  // namespace server
