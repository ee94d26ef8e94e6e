#pragma once
// A world for the tile and channel-list tests: the home screens' world and the catalogue's
// videos as the client sees them.

#include <memory>
#include <string>

#include "app/services/Video.h"
#include "platform/foundation/Text.h"
#include "server/Site.h"
#include "tests/app/home/HomeScreenWorld.h"

namespace tavo::testing {

class TilesTest : public HomeScreenTest {
protected:
    // A catalogue address as the client sees it.
    std::string address(const std::string& stored) const {
        return platform::replacingAll(stored, "{base}", server_->baseUrl());
    }
    // The `index`-th listed video of a channel, with its picture addresses made real.
    std::shared_ptr<Video> catalogueVideo(const std::string& cid, std::size_t index) const {
        const auto& catalogue = server_->site().catalogue();
        auto ids = catalogue.channelVideos(cid, "n");
        auto video = Video::videoWithDictionary(catalogue.record(ids.at(index)).dictionary());
        video->setImg(address(video->img().value_or("")));
        video->setMimg(address(video->mimg().value_or("")));
        return video;
    }
    static std::shared_ptr<Video> videoTitled(const std::string& title) {
        return Video::videoWithDictionary({{"flvid", "1"}, {"title", title}});
    }
};

}  // namespace tavo::testing
