#include "app/topics/VQTopicLocalVideoCell.h"

#include "app/topics/VQTopicVideo.h"

namespace tavo {

using namespace platform;

namespace {
constexpr const char* kIdentifier = "VQTopicLocalVideoCellIdentifier";
}  // namespace

VQTopicLocalVideoCell::VQTopicLocalVideoCell() : TableViewCell(TableViewCellStyle::Default, kIdentifier) {}

void VQTopicLocalVideoCell::build() {
    setFrame({0, 0, 320, getDefaultHeight()});
    setBackgroundColor(Color::rgb255(236, 236, 236));
    setSelectionStyle(TableViewCellSelectionStyle::None);
    auto card = make<View>(Rect{9, 10, 302, 249});
    card->setBackgroundColor(Color::whiteColor());
    addSubview(card);
    countLabel_ = make<Label>(Rect{19, 20, 282, 24});
    countLabel_->setFont(Font::boldSystemFont(14));
    countLabel_->setTextColor(Color::rgb255(92, 92, 92));
    addSubview(countLabel_);
    videoTitleLabel_ = make<Label>(Rect{19, 50, 282, 24});
    videoTitleLabel_->setFont(Font::systemFont(13));
    videoTitleLabel_->setTextColor(Color::rgb255(144, 144, 144));
    addSubview(videoTitleLabel_);
}

std::shared_ptr<VQTopicLocalVideoCell> VQTopicLocalVideoCell::topicLocalVideoCellWithTableView(TableView& table) {
    if (auto cell = std::dynamic_pointer_cast<VQTopicLocalVideoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    auto cell = make<VQTopicLocalVideoCell>();
    cell->build();
    return cell;
}

void VQTopicLocalVideoCell::reloadCellWithVideos(const std::vector<VQTopicVideoManager::Row>& videos, IndexPath,
                                                 TableView&, const std::string&) {
    countLabel_->setText("我的作品（" + std::to_string(videos.size()) + "）");
    videoTitleLabel_->setText(videos.empty() ? "" : videos.front()->text(VQTopicVideo::subject));
    if (auto delegate = topicDelegate_.lock(); delegate && !videos.empty())
        delegate->locatedInVideoWithVmd5(videos.front()->text(VQTopicVideo::v_md5));
}

}  // namespace tavo
