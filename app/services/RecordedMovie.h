#pragma once
// A recording or an imported movie waiting for upload: a file in the local recordings
// folder (Tools::localVideoPath). The camera and the import hand it to the publish form, the
// form's answer turns it into an upload record, whose store row keeps only the file name,
// and the uploader, the FTP transfer, the lists and a delete find the file again from that
// name. This value is made once from whichever form of the place is at hand and gives out
// every other form from the one resolved path, so the folder is joined in one place only.
//
// It names a file inside the recordings folder or nothing: a name with ".." that climbs out,
// a path or file URL elsewhere, or an empty text is refused, so no stored or handed-over
// text can point an upload, a thumbnail or a delete at another file.

#include <optional>
#include <string>
#include <utility>

namespace tavo {

class RecordedMovie {
public:
    // From the file name the upload store keeps ("20140521143005.mp4"), or from the movie's
    // absolute path or file URL, as the camera and the import have it and as rows of earlier
    // versions may hold it: those count when they lead into the recordings folder, and the
    // movie is then known by its name there.
    static std::optional<RecordedMovie> at(const std::string& location);

    // The name inside the recordings folder: what the upload store keeps.
    const std::string& name() const { return name_; }
    // "<recordings folder>/<name>".
    const std::string& path() const { return path_; }
    // "file://" and the path, as the publish form and the player take a local movie.
    std::string fileUrl() const;

    bool operator==(const RecordedMovie&) const = default;

private:
    RecordedMovie(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

    std::string name_;
    std::string path_;
};

}  // namespace tavo
