#pragma once
// The server's data folder: the generated sample site and the server's own state.
//
//   stamp        what made the content (the digest of the generator's sources, the media set
//                count, the review owner); another stamp regenerates it
//   catalogue/   JSON files (Catalogue)          pictures/  generated PNG and JPEG files,
//                                                           pictures/stamp the drawing's digest
//   media/       MP4 files and segmented streams  state/     accounts, favourites, play records
//
// Generation happens once, at the first start with a new stamp; later starts reuse the
// folder. The stamps name the generator by the digests the build took of its sources
// (GeneratorDigest.h), so any change to what it makes is made at the next start. A new
// drawing of the pictures redraws only them, keeping the long-made media. Several processes
// may share one folder (test binaries run in parallel): a lock file lets one generate while
// the others wait. The state folder survives regeneration.

#include <filesystem>
#include <string>

namespace server {

class DataFolder {
public:
    // `stateFolder` empty: the root's state/.
    explicit DataFolder(std::filesystem::path root, std::filesystem::path stateFolder = {})
        : root_(std::move(root)), state_(stateFolder.empty() ? root_ / "state" : std::move(stateFolder)) {}

    // Generates what is missing or stale; false when the folder cannot be used at all.
    // Notes the time of the start in the lock file.
    bool prepare(int mediaSetCount, const std::string& reviewOwner);
    // Empties the folder at `root`, but for its lock file (which whoever waits on it holds),
    // when no start has prepared it since `since` and none prepares it now; true when it did.
    static bool emptyUnusedSince(const std::filesystem::path& root, std::filesystem::file_time_type since);

    std::filesystem::path catalogue() const { return root_ / "catalogue"; }
    std::filesystem::path pictures() const { return root_ / "pictures"; }
    std::filesystem::path media() const { return root_ / "media"; }
    std::filesystem::path state() const { return state_; }

private:
    static std::string stampText(int mediaSetCount, const std::string& reviewOwner);
    static std::string pictureStampText();
    void regenerate(int mediaSetCount, const std::string& reviewOwner);
    void completeMedia(int mediaSetCount);
    // Draws the pictures again when they were drawn by another version of the drawing.
    void refreshPictures(int mediaSetCount, const std::string& reviewOwner);

    std::filesystem::path root_;
    std::filesystem::path state_;
};

}  // namespace server
