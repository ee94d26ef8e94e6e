#pragma once
// What the screens and engines need of the application: the root navigation controller
// that screens push on, the modal stack that presented screens join, the play dispatch
// through which lists open their items, the download database's object context, and
// whether the application is in the background. The application delegate implements it
// and is found through the platform's application, so nothing under the shell includes the
// shell. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "app/kit/ViewControllerStack.h"
#include "platform/store/StoreContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class Video;

class AppContext {
public:
    virtual ~AppContext() = default;

    // The application's delegate, when it offers this interface; null before one is set
    // and in worlds that run no application delegate.
    static std::shared_ptr<AppContext> shared();

    // The root navigation controller, once the main screen is up.
    virtual std::shared_ptr<platform::NavigationController> rootNavigationController() const = 0;
    // The modal stack: a presented screen is pushed on it and popped when dismissed.
    virtual const std::shared_ptr<ViewControllerStack>& stack() const = 0;
    // Puts the screen on the modal stack and presents it with animation from `host`; a
    // refused presentation leaves the stack as it was.
    virtual void presentOnStack(const std::shared_ptr<platform::ViewController>& screen,
                                const std::shared_ptr<platform::ViewController>& host) = 0;

    // The play dispatch: opens a list item as the screen its kind asks for (a topic, an
    // album, a page only the web can show, or a video), after setting up the shared play
    // list with the context of the list the item came from. A video's page is made for the
    // item itself and hands it to the engine; the play list only says what plays next.
    using PlayList = std::vector<std::shared_ptr<Video>>;
    virtual void playVideo(const std::shared_ptr<Video>& video,
                           const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                           const std::optional<PlayList>& playList, int total, int videoType) = 0;
    // Index 0, no list, total 0, and the record's "vtype" as the list kind.
    virtual void playVideo(const std::shared_ptr<Video>& video,
                           const std::shared_ptr<platform::ViewController>& presenter) = 0;
    // As above, presented from the root navigation controller.
    virtual void playVideo(const std::shared_ptr<Video>& video) = 0;
    // The modal variant: a playable video's page is presented from `presenter` (and put on
    // the modal stack) instead of pushed; it knows no topic or album.
    virtual void playVideoWithPresent(const std::shared_ptr<Video>& video,
                                      const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                                      const std::optional<PlayList>& playList, int total, int videoType) = 0;
    virtual void playVideoWithPresent(const std::shared_ptr<Video>& video,
                                      const std::shared_ptr<platform::ViewController>& presenter) = 0;

    // The download database's object context, made on first use.
    virtual std::shared_ptr<platform::StoreContext> managedObjectContext() = 0;
    // Tries once more to open the download database when its opening failed (a full disk
    // at launch); the context, when there is one now.
    virtual std::shared_ptr<platform::StoreContext> reopenManagedObjectContext() = 0;
    // True from entering the background until the application is active again.
    virtual bool isEnterBack() const = 0;
};

}  // namespace tavo
