// Video's factories from the two stores' records. They live beside those records, which
// build on the client services, so that the services (where Video is, since the API client
// speaks it) never include a record of the stores.
#include "app/services/Video.h"

#include "app/records/DownloadItem.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/FileUrl.h"
#include "app/services/Tools.h"

namespace tavo {

std::shared_ptr<Video> Video::videoWithManagedObject(const DownloadItem& item) {
    auto video = platform::make<Video>();
    auto attribute = [&item](std::string_view name) { return tavo::stringWithObject(item.valueForKey(name)); };
    video->bimg_ = video->mimg_ = video->img_ = attribute("pic");
    video->cid_ = attribute("cid");
    video->duration_ = attribute("duration");
    video->flvid_ = attribute("flvid");
    video->title_ = attribute("title");
    video->web_url_ = attribute("url");
    video->vtype_ = attribute("vtype");
    video->opera_id_ = attribute("opera_id");
    video->definition_ = attribute("definition");
    video->textid_ = attribute("textid");
    if (video->flvid_)
        if (auto file = Tools::pathInFolder(Tools::downloadFinishedPath(), "vd_" + *video->flvid_ + ".mp4"))
            video->playURL_ = FileUrl::fileUrlOfPath(*file);
    video->token_ = getToken(attribute("singer"));
    video->isDownloadedCopy_ = true;
    return video;
}

std::shared_ptr<Video> Video::videoWithUploadVideo(const VQUploadVideo& upload) {
    auto video = platform::make<Video>();
    video->duration_ = "";
    video->flvid_ = "";
    video->title_ = upload.subject();
    if (const auto movie = upload.recordedMovie()) video->playURL_ = movie->fileUrl();
    video->vtype_ = std::to_string(5);
    return video;
}

}  // namespace tavo
