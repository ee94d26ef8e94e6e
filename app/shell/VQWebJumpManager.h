#pragma once
// The own scheme's route "camera_topic": a page on the web (or another app) opens a topic
// and its camera from wherever the user is. Every open alert dialog closes first; the
// screens in the way leave by their own ways out. Class operations only; main thread.
//
// The scheme's text is read strictly: it must begin with "com.TavoVideo://" (case as
// written), and what follows the first "//" (up to a second "//") is a list of
// key=value pairs joined by "&", with no "?" and no percent-decoding.

#include <memory>
#include <optional>
#include <string>

namespace tavo {

class VQTopicItem;

class VQWebJumpManager {
public:
    static constexpr const char* kScheme = "com.TavoVideo://";
    static constexpr const char* kTypeKey = "type";
    static constexpr const char* kCameraTopicType = "camera_topic";
    static constexpr const char* kTopicIdKey = "topic_id";

    VQWebJumpManager() = delete;

    // The pairs text of an own-scheme address; nothing for any other address.
    static std::optional<std::string> dealWeatherConfitRUzudadaJump(const std::string& url);
    // The value of the first pair whose key matches; nothing when none.
    static std::optional<std::string> findValueWithKey(const std::string& key, const std::string& pairs);
    // The topic id of a well-formed camera route (a non-empty id of digits), else nothing.
    static std::optional<std::string> cameraTopicId(const std::string& url);

    // The camera jump while the app runs, from whatever screen is visible.
    static void persentCam(const std::string& topicId);
    // The camera jump right after a cold launch: the main screen is the only one.
    static void persentCamAfterBeKilled(const std::string& topicId);

    static void moveToTopicListViewController();
    static void gotoTopicDetailAndCameraViewController(const std::string& topicId);
    static void gotoTopicDetailViewController(const std::shared_ptr<VQTopicItem>& item);
    static void gotoCameraViewController(const std::string& topicId);
    static void gotoCameraViewControllerUseStackTopViewController(const std::string& topicId);
    static void dealWithCameraViewController(const std::string& topicId);
    static void dealWithVideoDetailViewController(const std::string& topicId);
    static void dealWithFullScreenViewController(const std::string& topicId);
    static void dealWithTopicNewDetailViewController(const std::string& topicId);
};

}  // namespace tavo
