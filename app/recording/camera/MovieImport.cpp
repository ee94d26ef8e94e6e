/*
 * Brings a movie from the photo library into the recordings folder. presentPicker opens the
 * library or explains a refusal, importPicked turns the picker's answer into a file path, and
 * copyIn checks size and room and starts the copy. The result comes back later on the main thread
 * and goes to the caller's handOff, or a toast tells of the failure. Nothing is kept between the
 * calls, so what a later step needs travels in its arguments.
 */
#include "app/recording/camera/MovieImport.h"

#include <system_error>

#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/ViewControllerStack.h"
#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/services/FileUrl.h"
#include "app/services/Tools.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/services/Analytics.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/AlertView.h"

namespace tavo {

namespace fs = std::filesystem;

void MovieImport::presentPicker(const std::shared_ptr<platform::ViewController>& presenter,
                                std::weak_ptr<platform::ImagePickerControllerDelegate> delegate) {
    TAVO_ASSERT_MAIN_THREAD();
    // Only a restricted or denied library ends here; any other status goes on to the picker.
    const auto status = platform::PhotoLibrary::sharedInstance()->authorizationStatus();
    if (status == platform::PhotoAuthorization::Restricted || status == platform::PhotoAuthorization::Denied) {
        auto alert = platform::make<platform::AlertView>(shell::kNoticeTitle, camera::kLibraryRefused);
        alert->setCancelButtonTitle(shell::kGotItTitle);
        alert->show();
        return;
    }
    platform::Analytics::sharedInstance()->event("localVideoButtonPressed");
    auto picker = platform::make<platform::ImagePickerController>();
    picker->setSourceType(platform::ImagePickerSourceType::PhotoLibrary);
    picker->setMediaTypes(platform::kImagePickerMediaTypeMovie);
    picker->setVideoQuality(platform::ImagePickerQuality::Size640x480);
    picker->setDelegate(std::move(delegate));
    // With an app stack the picker is presented through it, which is why dismissPicker pops that
    // stack too; without one the presenter shows it directly.
    if (auto app = AppContext::shared(); app && app->stack())
        app->presentOnStack(picker, presenter);
    else
        presenter->presentViewController(picker, true);
}

void MovieImport::dismissPicker(platform::ImagePickerController& picker, bool animated) {
    TAVO_ASSERT_MAIN_THREAD();
    // The pop takes whatever is on top, so this must be called while the picker is still the last
    // thing on the stack.
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    picker.dismissViewController(animated);
}

void MovieImport::importPicked(const platform::ImagePickerController& picker, const platform::Dictionary& info,
                               const std::shared_ptr<platform::View>& view, std::weak_ptr<const void> alive,
                               HandOff handOff) {
    TAVO_ASSERT_MAIN_THREAD();
    // An answer from any other source is dropped without a toast and without calling handOff.
    if (picker.sourceType() != platform::ImagePickerSourceType::PhotoLibrary) return;
    const auto* url = info.find(platform::kImagePickerMediaURL);
    // No URL in the answer and a URL that gives no file path end the same way, as an empty path
    // and a toast.
    auto path = url ? FileUrl::filePathOfUrl(url->stringValue()) : std::nullopt;
    if (!path) {
        Tools::showToast(camera::kCannotUpload, view);
        return;
    }
    copyIn(*path, view, std::move(alive), std::move(handOff));
}

void MovieImport::copyIn(const fs::path& source, const std::shared_ptr<platform::View>& view,
                         std::weak_ptr<const void> alive, HandOff handOff) {
    TAVO_ASSERT_MAIN_THREAD();
    std::error_code error;
    // The overload with an error code does not throw, so a source that cannot be measured ends
    // here, before any copy is queued.
    const auto size = fs::file_size(source, error);
    if (error) {
        platform::logError(RecordingsFolder::kLogArea, "copy file error!");
        Tools::showToast(camera::kImportFailed, view);
        return;
    }
    if (!RecordingsFolder::hasRoomFor(size)) {
        Tools::showToast(camera::kNoSpace, view);
        return;
    }
    // The view is held weakly because the copy may finish long after the screen has gone and
    // should not keep its view alive until then.
    std::weak_ptr<platform::View> weakView = view;
    RecordingsFolder::copyIn(
        source, [alive = std::move(alive), weakView, handOff = std::move(handOff)](platform::Result<fs::path> kept) {
            // The copy cannot be called back once queued, so its result is checked against the
            // waiting owner here. A kept file is deleted, or it would stay in the folder with no
            // one to use it.
            if (alive.expired()) {  // nobody is left to open the form with it
                std::error_code ignored;
                if (kept.ok()) fs::remove(*kept, ignored);
                return;
            }
            if (!kept.ok()) {
                platform::logError(RecordingsFolder::kLogArea, "copy file error!");
                Tools::showToast(camera::kImportFailed, weakView.lock());
                return;
            }
            // Called without a test, so callers must pass a real function: calling an empty
            // std::function throws.
            handOff(*kept);
        });
}

}  // namespace tavo
