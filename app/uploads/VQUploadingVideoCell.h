#pragma once
// A row of the unpublished list: one upload record with its thumbnail, its progress (a
// mask over the part of the thumbnail not yet sent, and "uploaded M/total M"), its state
// as a text, and a status button over the row's text that starts, pauses or retries it.

#include <memory>
#include <string>
#include <vector>

#include "app/records/VQUploadVideo.h"
#include "app/uploads/VQUploadListCell.h"

namespace tavo {

class VQUploadingVideoCell : public VQUploadListCell {
    TAVO_OBJECT(VQUploadingVideoCell, VQUploadListCell)
public:
    static constexpr const char* kIdentifier = "VQUploadingVideoCellIdentifier";

    VQUploadingVideoCell();
    // A new row with its views.
    static std::shared_ptr<VQUploadingVideoCell> cell() { return makeCell<VQUploadingVideoCell>(); }
    static std::shared_ptr<VQUploadingVideoCell> cellForTableView(platform::TableView& table);

    void buildViews() override;
    void resetCell();
    void bindCellWithVideo(const std::vector<std::shared_ptr<platform::Object>>& videos, platform::IndexPath path,
                           platform::TableView& table);
    // 0 to 1; a value that is not a number changes nothing, 1 or more hides the mask.
    void setProgress(float progress);

    // The texts of a record: the whole percent with the fraction dropped ("0" when the
    // progress is not a number or infinite), and the sizes in megabytes.
    static std::string percentText(double progress);
    static std::string megabytesText(double bytes);
    // The status and progress texts a record shows; an empty progress text stays hidden.
    struct Texts {
        std::string status;
        std::string progress;
        bool showsProgress = false;
        bool showsError = false;
    };
    static Texts textsForVideo(const VQUploadVideo& video);

    const std::shared_ptr<platform::Label>& progressLabel() const { return progressLabel_; }
    const std::shared_ptr<platform::View>& progressMaskView() const { return progressMaskView_; }
    const std::shared_ptr<platform::Button>& vStausMaskBtn() const { return vStausMaskBtn_; }

private:
    std::shared_ptr<platform::Label> progressLabel_;    // owned through the tree
    std::shared_ptr<platform::View> progressMaskView_;  // owned through the tree
    std::shared_ptr<platform::Button> vStausMaskBtn_;   // owned through the tree
};

}  // namespace tavo
