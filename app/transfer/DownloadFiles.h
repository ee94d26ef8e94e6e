#pragma once
// The files of a download row on disk, all named by the video's id: the finished file, the
// partial file beside the others and that partial file's resume record.

#include <optional>
#include <string>

#include "platform/store/StoreObject.h"

namespace tavo {

class DownloadFiles {
public:
    // Removes a file (never a folder); a missing one is skipped and errors are ignored.
    static void removeFile(const std::optional<std::string>& path);
    // Removes the video's finished file, its partial file and the partial file's resume record.
    static void removeVideoFiles(const std::string& flvid);
    // A row whose file is already whole in the finished folder, with no partial file.
    static bool hasFinishedFile(const platform::StoreObject& row);
    // The share of the row's announced size its partial file really holds, within [0, 1].
    static double heldFraction(const platform::StoreObject& row);
    // Nothing writes beside the partial files before the queue's first run: what is there
    // and belongs to no partial file a killed process left goes.
    static void removeLeftovers();
};

}  // namespace tavo
