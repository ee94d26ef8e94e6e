/*
 * Opens the publish form for a recorded movie and turns its answer into an upload record.
 * goToVideoEditWith gives the form two blocks made by one helper: giving up saves the record,
 * finishing queues it. Each block builds the record with videoWithInfo, adds the topic, passes it
 * to the upload manager and then closes the form. The movie and topic travel inside the blocks, so
 * the form's answer need not carry them.
 */
#include "app/recording/publish/VideoEditHandOff.h"

#include <filesystem>

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/services/DateFormat.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

namespace {

// Must equal the number of setters in the table in videoWithInfo.
constexpr std::size_t kMostTags = 5;
constexpr const char* kDurationKey = "duration";

void closeForm(const std::weak_ptr<platform::NavigationController>& weakNavigation,
               const std::function<void()>& closed) {
    // When the navigation controller has already gone there is nothing to dismiss, and `closed`
    // does not run.
    auto navigation = weakNavigation.lock();
    if (!navigation) return;
    // A form shown through the modal stack is popped from it before it is dismissed, or the stack
    // would still name it as its top. One that the host presented directly is not the top and
    // skips this.
    if (auto app = AppContext::shared(); app && app->stack() && app->stack()->topViewController() == navigation)
        app->stack()->popViewController();
    navigation->dismissViewController(true, closed);
}

}  // namespace

std::shared_ptr<VQUploadVideo> VideoEditHandOff::videoWithInfo(const RecordedMovie& movie,
                                                               const platform::Dictionary& info) {
    auto video = VQUploadVideo::uploadVideoWithLocalPath(
        movie, UploadCoreDataStorage::sharedUploadStorage()->managedObjectContext());
    const std::string name = std::filesystem::path(movie.name()).filename().string();
    std::string subject = platform::trimmed(info.get(VideoEditViewController::kTitleKey).stringValue());
    if (subject.empty()) {
        // "clip.mov" gives the subject "clip"; an empty file name falls back to the current time.
        const std::string extension = std::filesystem::path(name).extension().string();  // with its dot
        subject = name.size() > extension.size() ? name.substr(0, name.size() - extension.size())
                                                 : DateFormat::stringForYyyymmddhhmmss(platform::Date::now());
    }
    video->setSubject(subject);
    if (const auto* content = info.find(VideoEditViewController::kDescriptionKey))
        video->setContent(content->stringValue());
    const auto& tags = info.get(VideoEditViewController::kTagsKey).array();
    // The record has one setter for each tag place, so the table maps position i to its setter.
    // With seven tags the last two are dropped; with two, the other three setters are not called.
    void (VQUploadVideo::*const setters[kMostTags])(MaybeText) = {&VQUploadVideo::setTags0, &VQUploadVideo::setTags1,
                                                                  &VQUploadVideo::setTags2, &VQUploadVideo::setTags3,
                                                                  &VQUploadVideo::setTags4};
    for (std::size_t i = 0; i < kMostTags && i < tags.size(); ++i) (video.get()->*setters[i])(tags[i].stringValue());
    return video;
}

std::shared_ptr<VideoEditViewController> VideoEditHandOff::goToVideoEditWith(
    const RecordedMovie& movie, std::optional<std::string> topicId,
    const std::shared_ptr<platform::ViewController>& host, std::function<void()> closed,
    std::optional<double> duration) {
    auto form = platform::make<VideoEditViewController>();
    platform::Dictionary info{{VideoEditViewController::kUrlKey, movie.fileUrl()}};
    if (duration) info.set(kDurationKey, *duration);
    form->setVideoInfo(std::move(info));
    auto navigation = platform::make<platform::NavigationController>(form);
    navigation->setNavigationBarHidden(true);
    // The navigation controller holds the form and the form holds the blocks, so a strong
    // reference inside them would close a ring and keep all of them alive.
    std::weak_ptr<platform::NavigationController> weakNavigation = navigation;
    // `queue` is fixed when a block is made, so the two endings differ in nothing but the manager
    // call.
    auto answer = [movie, topicId, weakNavigation, closed](bool queue) {
        return [movie, topicId, weakNavigation, closed, queue](const platform::Dictionary& result) {
            auto video = videoWithInfo(movie, result);
            video->setTopic_id(topicId);
            auto manager = UploadManager::sharedUploadManager();
            if (queue)
                manager->addToUploadQueueWithVideo(video);
            else
                manager->saveOrInsertVideo(video);
            closeForm(weakNavigation, closed);
        };
    };
    form->setBackBlock(answer(false));
    form->setFinishBlock(answer(true));
    if (auto app = AppContext::shared(); app && app->stack())
        app->presentOnStack(navigation, host);
    else
        host->presentViewController(navigation, true);
    return form;
}

}  // namespace tavo
