#pragma once
// A row of the published list: one of the user's videos on the site with its thumbnail,
// play count and the site's processing state; the play button shows only for a video
// that can be played.

#include <memory>
#include <string>
#include <vector>

#include "app/services/Video.h"
#include "app/uploads/VQUploadListCell.h"

namespace tavo {

class VQUploadedVideoCell : public VQUploadListCell {
    TAVO_OBJECT(VQUploadedVideoCell, VQUploadListCell)
public:
    static constexpr const char* kIdentifier = "VQUploadedVideoCellIdentifier";
    // The site's review states ("video_status").
    static constexpr int kTranscoding = 0;
    static constexpr int kProcessing = 10;
    static constexpr int kPublished = 20;
    static constexpr int kTranscodingFailed = 30;
    static constexpr int kBlocked = 31;
    static constexpr int kRemoved = 32;

    VQUploadedVideoCell();
    // A new row with its views.
    static std::shared_ptr<VQUploadedVideoCell> cell() { return makeCell<VQUploadedVideoCell>(); }
    static std::shared_ptr<VQUploadedVideoCell> cellForTableView(platform::TableView& table);

    void buildViews() override;
    void resetCell();
    void bindCellWithVideo(const std::vector<std::shared_ptr<platform::Object>>& videos, platform::TableView& table,
                           platform::IndexPath path);

    // "暂无播放" for "0", else "%@次播放".
    static std::string playCountText(const std::string& times);

    const std::shared_ptr<platform::Label>& times() const { return times_; }

private:
    std::shared_ptr<platform::Label> times_;  // owned through the tree
};

}  // namespace tavo
