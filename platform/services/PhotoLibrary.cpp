/*
 * Saves movies and pictures into one folder and lists what it holds. A save is checked on the
 * caller's thread, copied on the serial save queue and answered on the main run loop; refusals are
 * posted there too. Listing reads the folder without waiting for the queue and relies on the
 * leading dot of unfinished copies to leave them out. Errors made here carry code 1 for refused
 * access, 2 for a failed copy or rename, 3 for a file that is missing or of the wrong kind.
 */
#include "platform/services/PhotoLibrary.h"

#include <algorithm>
#include <system_error>

#include "platform/foundation/Config.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Keeps the dot, so "Clip.MOV" gives ".mov"; a name without an extension gives an empty text,
// which neither kind accepts.
std::string lowerExtension(const fs::path& path) {
    auto extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isMovie(const fs::path& path) {
    auto extension = lowerExtension(path);
    return extension == ".mov" || extension == ".mp4" || extension == ".m4v";
}

bool isPicture(const fs::path& path) {
    auto extension = lowerExtension(path);
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".heic";
}

// The source's name, or the first of "name 2.ext", "name 3.ext" ... that is free.
fs::path freeName(const fs::path& folder, const fs::path& name) {
    auto candidate = folder / name;
    // The number is added to the original stem each time: with "a.mov" and "a 2.mov" taken the
    // result is "a 3.mov", not "a 2 3.mov".
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = folder / (name.stem().string() + " " + std::to_string(n) + name.extension().string());
    return candidate;
}

Result<fs::path> copyInto(const fs::path& folder, const fs::path& source) {
    if (auto made = FileSystem::createDirectory(folder); !made) return made.error();
    auto hidden = folder / ("." + source.filename().string() + ".saving");
    std::error_code error;
    // copy_file refuses an existing target, so a leftover from an interrupted save has to go
    // first.
    fs::remove(hidden, error);
    fs::copy_file(source, hidden, error);
    if (error) {
        fs::remove(hidden, error);
        return Error{"photos", 2, "could not copy " + source.filename().string() + " into the library"};
    }
    // The library's one writer is the save queue, so the free name stays free until the rename.
    auto target = freeName(folder, source.filename());
    // A rename can replace an existing file, which is why the target has to be a free name.
    fs::rename(hidden, target, error);
    if (error) {
        fs::remove(hidden, error);
        return Error{"photos", 2, "could not save " + target.filename().string()};
    }
    return target;
}

void answerLater(const PhotoLibrary::Completion& completion, Result<fs::path> result) {
    RunLoop::main().post([completion, result = std::move(result)] {
        if (completion) completion(result);
    });
}

DispatchQueue& saveQueue() {
    static auto queue = DispatchQueue::serial("photo-library");
    return *queue;
}

}  // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::sharedInstance() { return platform::sharedInstance<PhotoLibrary>(); }

fs::path PhotoLibrary::folder() const {
    auto configured = Config::shared().text("capture.photoLibrary");
    return configured.empty() ? paths::home() / "Media" / "DCIM" : fs::path(configured);
}

bool PhotoLibrary::isVideoCompatibleWithSavedPhotosAlbum(const fs::path& movie) {
    std::error_code error;
    // The error code overload turns a missing file into false instead of an exception.
    return isMovie(movie) && fs::is_regular_file(movie, error);
}

void PhotoLibrary::writeVideoToSavedPhotosAlbum(const fs::path& movie, Completion completion) {
    if (!isVideoCompatibleWithSavedPhotosAlbum(movie))
        return answerLater(completion,
                           Error{"photos", 3, "not a movie the library takes: " + movie.filename().string()});
    save(movie, std::move(completion));
}

void PhotoLibrary::writeImageToSavedPhotosAlbum(const fs::path& picture, Completion completion) {
    std::error_code error;
    if (!isPicture(picture) || !fs::is_regular_file(picture, error))
        return answerLater(completion,
                           Error{"photos", 3, "not a picture the library takes: " + picture.filename().string()});
    save(picture, std::move(completion));
}

// Only Denied and Restricted refuse; NotDetermined saves. The status is read once, here, so
// changing it later does not stop a queued copy.
void PhotoLibrary::save(const fs::path& source, Completion completion) {
    if (status_ == PhotoAuthorization::Denied || status_ == PhotoAuthorization::Restricted)
        return answerLater(completion, Error{"photos", 1, "the photo library may not be used"});
    // The folder is looked up now and the block holds no `this`, so the queue touches no member.
    // Only the path of the source is captured: the file must stay in place until the copy is done.
    saveQueue().async([folder = folder(), source, completion = std::move(completion)] {
        answerLater(completion, copyInto(folder, source));
    });
}

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::vector<PhotoAsset> found;
    std::error_code error;
    // A folder that does not exist yet gives an empty iteration, hence an empty list.
    for (const auto& entry : fs::directory_iterator(folder(), error)) {
        const auto& path = entry.path();
        if (!entry.is_regular_file(error) || path.filename().string().starts_with(".")) continue;
        if (!isMovie(path) && !isPicture(path)) continue;
        auto modified = FileSystem::modificationDate(path);
        found.push_back({isMovie(path) ? PhotoAsset::Kind::Movie : PhotoAsset::Kind::Picture, path,
                         modified ? modified->timeIntervalSince1970 : 0});
    }
    // Equal times fall back to the path, so the order does not depend on how the folder is read.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    return found;
}

std::vector<PhotoAsset> PhotoLibrary::assets(PhotoAsset::Kind kind) const {
    auto all = assets();
    std::erase_if(all, [kind](const auto& asset) { return asset.kind != kind; });
    return all;
}

}  // namespace platform
