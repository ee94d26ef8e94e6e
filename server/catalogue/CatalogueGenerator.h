#pragma once
// Writes the sample site's catalogue (the JSON files that Catalogue reads) and lists the
// pictures and media sets that go with it. Deterministic: the same options give the same
// files on every machine.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "server/catalogue/MediaSpec.h"
#include "server/catalogue/PictureSpec.h"
#include "server/catalogue/SampleRandom.h"

namespace server {

class CatalogueGenerator {
public:
    struct Generated {
        std::vector<PictureSpec> pictures;
        std::vector<MediaSpec> media;
    };

    // `reviewOwner`: the account whose own videos are under review (the demo account).
    CatalogueGenerator(int mediaSetCount, std::string reviewOwner);
    Generated generate(const std::filesystem::path& catalogueFolder);

private:
    struct ChannelSpec {
        const char* cid;
        const char* cname;
        const char* ctype;
        const char* portrait;
    };

    platform::Dictionary makeVideo(const ChannelSpec& channel, const std::string& title);
    // The video plays `set` and is listed with its length.
    static void playsMedia(platform::Dictionary& video, const MediaSpec& set);
    // The set of a video whose length the site draws between `shortest` and `longest` seconds.
    const MediaSpec& clipSet(int id, int drawnSeconds, int shortest, int longest) const;
    void addPlainVideos(const ChannelSpec& channel, int count);
    void addSeries(const ChannelSpec& channel, const std::vector<std::string>& names, const char* vtype, bool dated);
    void addMovies(const ChannelSpec& channel);
    void addReviewVideos();
    void addUsers();
    void addAlbums();
    void addTopics();
    platform::Value homePage();
    platform::Value channelList() const;
    platform::Value commentsOfVideos();
    platform::Value tagList();
    void picture(PictureSpec::Kind kind, std::string path, int width, int height, int hue, std::string title = {},
                 std::string caption = {});
    static bool isPortrait(const ChannelSpec& channel);

    int mediaSetCount_;
    std::string reviewOwner_;
    std::vector<MediaSpec> sampleSets_;  // 8 seconds, titled: MediaSpec::sets
    std::vector<MediaSpec> lengthSets_;  // MediaSpec::lengths
    SampleRandom random_{20131205};
    int nextFlvid_ = 100001;
    std::vector<ChannelSpec> channels_;
    platform::Array videos_;
    std::vector<std::size_t> listedVideoIndexes_;
    platform::Array series_;
    platform::Array albums_;
    platform::Array albumItems_;
    platform::Array topics_;
    platform::Array topicItems_;
    platform::Array users_;
    Generated generated_;
};

}  // namespace server
