/*
 * Turns a video's id into paths through DownloadItem and works on what lies there, keeping no
 * state of its own. A row supplies only the id and the announced size; byte counts are read from
 * the disk at each call. A path that cannot be made is an empty optional, which the methods take
 * as no file.
 */
#include "app/transfer/DownloadFiles.h"

#include <algorithm>
#include <filesystem>

#include "app/records/DownloadItem.h"
#include "app/services/Tools.h"
#include "platform/foundation/FileSystem.h"
#include "platform/net/ResumeRecord.h"

namespace tavo {

void DownloadFiles::removeFile(const std::optional<std::string>& path) {
    if (!path) return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(*path, ec)) std::filesystem::remove(*path, ec);
}

void DownloadFiles::removeVideoFiles(const std::string& flvid) {
    removeFile(DownloadItem::finishedPathForId(flvid));
    removeFile(DownloadItem::partialPathForId(flvid));
    // The partial file's resume record goes with it.
    if (auto partial = DownloadItem::partialPathForId(flvid))
        removeFile(platform::ResumeRecord::pathFor(*partial).string());
}

bool DownloadFiles::hasFinishedFile(const platform::StoreObject& row) {
    const std::string flvid = row.text("flvid");
    auto finished = DownloadItem::finishedPathForId(flvid);
    auto partial = DownloadItem::partialPathForId(flvid);
    const auto announced = static_cast<std::int64_t>(row.real("size"));
    // A new row announces 0 bytes, so without the size test an empty file could pass as whole.
    if (!finished || !partial || announced <= 0 || platform::FileSystem::exists(*partial)) return false;
    return Tools::fileSizeAtPath(*finished) == announced;
}

double DownloadFiles::heldFraction(const platform::StoreObject& row) {
    const double size = row.real("size");
    auto partial = DownloadItem::partialPathForId(row.text("flvid"));
    const double held = partial && size > 0 ? static_cast<double>(Tools::fileSizeAtPath(*partial)) : 0;
    // With 200 bytes announced, 50 held give 0.25 and 210 held are cut to 1; an announced size of
    // 0 gives 0 without dividing.
    return std::clamp(size > 0 ? held / size : 0.0, 0.0, 1.0);
}

void DownloadFiles::removeLeftovers() {
    platform::FileSystem::removeStaleTemporariesIn(Tools::downloadTmpPath());
    platform::ResumeRecord::removeOrphansIn(Tools::downloadTmpPath());
}

}  // namespace tavo
