#pragma once
// The play dispatch: the one place where a list item of the site becomes a screen. By the
// item's kind it opens a topic, an album or a video (after setting up the shared play list)
// or the in-app browser on a page only the web can show. The browser is presented from the
// given screen; the video page is always pushed on the root navigation controller. Without
// a network nothing opens. It keeps no state. Main thread only.

#include <memory>
#include <optional>

#include "app/kit/AppContext.h"

namespace tavo {

class Video;
class VQTopicItem;

class PlayDispatch {
public:
    using PlayList = AppContext::PlayList;

    // `app` gives the root navigation controller and the modal stack; it outlives the dispatch.
    explicit PlayDispatch(AppContext& app) : app_(app) {}

    void playVideo(const std::shared_ptr<Video>& video, const std::shared_ptr<platform::ViewController>& presenter,
                   int playIndex, const std::optional<PlayList>& playList, int total, int videoType);
    // Index 0, no list, total 0, and the record's "vtype" as the list kind. A kind of our
    // own files (-1 offline, 5 local recording) or one no site list has is never taken
    // from a site item: it plays as a single site video (kind 0).
    void playVideo(const std::shared_ptr<Video>& video, const std::shared_ptr<platform::ViewController>& presenter);
    // As above, presented from the root navigation controller.
    void playVideo(const std::shared_ptr<Video>& video);
    // The modal variant: a playable video's page is presented (and put on the modal stack).
    void playVideoWithPresent(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                              const std::optional<PlayList>& playList, int total, int videoType);
    void playVideoWithPresent(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter);
    // Pushes the topic screen for the record on the root navigation controller.
    void openTopic(const std::shared_ptr<VQTopicItem>& topicItem);

private:
    // The in-app browser on the item's web page, on the modal stack, presented.
    void presentWebOnlyItem(const Video& video, const std::shared_ptr<platform::ViewController>& presenter);

    AppContext& app_;
};

}  // namespace tavo
