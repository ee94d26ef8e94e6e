#pragma once
// The photo library as a folder of movies and pictures: the setting "capture.photoLibrary",
// or "Media/DCIM" in the home when it is empty. The app saves recordings into it and the
// movie picker lists from it. Access follows an authorisation status that the driver and
// tests set (a desktop grants it by default); saving is refused while it is denied or
// restricted.
//
// Saving copies on a background queue into a hidden file in the folder and renames it into
// place, under the source's name, or with " 2", " 3" ... before the extension when the name
// is taken, so a library never holds half a file or loses an earlier one. The completion
// gets the saved file's path or the error, on the main run loop. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

namespace platform {

enum class PhotoAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

struct PhotoAsset {
    enum class Kind { Movie, Picture };
    Kind kind = Kind::Movie;
    std::filesystem::path path;
    double modified = 0;  // seconds since 1970
};

class PhotoLibrary final : public Object {
    TAVO_OBJECT(PhotoLibrary, Object)
public:
    using Completion = std::function<void(Result<std::filesystem::path>)>;

    static std::shared_ptr<PhotoLibrary> sharedInstance();

    std::filesystem::path folder() const;
    PhotoAuthorization authorizationStatus() const { return status_; }
    void setAuthorizationStatus(PhotoAuthorization status) { status_ = status; }

    // Movies the library takes: .mov, .mp4 and .m4v files that exist.
    static bool isVideoCompatibleWithSavedPhotosAlbum(const std::filesystem::path& movie);
    void writeVideoToSavedPhotosAlbum(const std::filesystem::path& movie, Completion completion);
    void writeImageToSavedPhotosAlbum(const std::filesystem::path& picture, Completion completion);

    // What the library holds, newest first; `kind` none lists both.
    std::vector<PhotoAsset> assets() const;
    std::vector<PhotoAsset> assets(PhotoAsset::Kind kind) const;

private:
    void save(const std::filesystem::path& source, Completion completion);

    PhotoAuthorization status_ = PhotoAuthorization::Authorized;
};

}  // namespace platform
