#pragma once
// The import of a movie from the photo library: the picker (movies only, at 640x480), the
// alert when the library was refused, and the picked movie copied under its own name into
// the local recordings folder. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class MovieImport {
public:
    using HandOff = std::function<void(const std::filesystem::path&)>;

    // The picker over `presenter`, which hears what is picked; an alert instead when the
    // user refused the library to the app.
    static void presentPicker(const std::shared_ptr<platform::ViewController>& presenter,
                              std::weak_ptr<platform::ImagePickerControllerDelegate> delegate);
    // Takes the picker off the modal stack and the screen.
    static void dismissPicker(platform::ImagePickerController& picker, bool animated);
    // The picked movie, copied in and handed on; a toast in `view` when there is none or it
    // cannot be copied. `alive` tells whether anybody still waits for the copy: when nobody
    // does, the copy is removed again.
    static void importPicked(const platform::ImagePickerController& picker, const platform::Dictionary& info,
                             const std::shared_ptr<platform::View>& view, std::weak_ptr<const void> alive,
                             HandOff handOff);
    static void copyIn(const std::filesystem::path& source, const std::shared_ptr<platform::View>& view,
                       std::weak_ptr<const void> alive, HandOff handOff);
};

}  // namespace tavo
