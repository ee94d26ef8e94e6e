/*
 * Fills a row that consists of one wide button. The row's width selects a layout with an inset and
 * four pictures, and the episode's state then decides which of those pictures each button state
 * gets. The title, colours and video are set on the same button afterwards. Every fill first
 * resets the button, because a reused row may arrive disabled or with another title.
 */
#include "app/detail/EntainmentVideoCell.h"

#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {

struct EntainmentLayout {
    double inset;
    VideoRelatedCell::EpisodePictures pictures;
};

// Indexed by the code from whichLayoutWithWidth, so the order of the entries must match those
// codes, and a new code needs its own entry here.
constexpr EntainmentLayout kEntainmentLayouts[] = {
    {24, {"plot_list_bg_normal", "plot_list_bg_pressed", "plot_list_bg_new_normal", "plot_list_bg_new_pressed"}},
    {12,
     {"right_plot_list_normal", "right_plot_list_pressed", "right_plot_list_new_normal",
      "right_plot_list_new_pressed"}},
    {32,
     {"right_plot_list_normal_p5", "right_plot_list_pressed_p5", "right_plot_list_new_normal_p5",
      "right_plot_list_new_pressed_p5"}},
};

}  // namespace

// The outlet name has to match the one in the interface file, since the button is bound by that
// string.
EntainmentVideoCell::EntainmentVideoCell() : VideoRelatedCell(kEntainmentVideoCellIdentifier) {
    outlets_.bind("cellBtn", cellBtn_);
}

void EntainmentVideoCell::resetCell() {
    if (!cellBtn_) return;
    cellBtn_->setEnabled(true);
    cellBtn_->setTitle("", ControlStateNormal);
}

void EntainmentVideoCell::reloadCellWithVideos(const Videos& videos, IndexPath indexPath, TableView& tableView) {
    VideoRelatedCell::reloadCellWithVideos(videos, indexPath, tableView);
    // Runs before the early return, so a row past the end of the list is left with an empty title
    // instead of the previous one.
    resetCell();
    if (!cellBtn_ || indexPath.row >= videos.size()) return;
    const std::shared_ptr<Video>& video = videos[indexPath.row];
    int layoutCode = whichLayoutWithWidth(
        bounds().width(), nullptr, [this] { usePanelBackground(); }, [this] { usePanelBackground(); }, nullptr);
    const EntainmentLayout& layout = kEntainmentLayouts[layoutCode];
    auto normal = imageNamed(layout.pictures.normal);
    auto pressed = imageNamed(layout.pictures.pressed);
    auto newNormal = imageNamed(layout.pictures.newNormal);
    auto newPressed = imageNamed(layout.pictures.newPressed);
    Size size = normal->size();
    // The button takes the size of the normal picture, whichever picture is shown in the end.
    cellBtn_->setFrame({layout.inset, 0, size.width, size.height});

    EpisodeState state = episodeStateAt(indexPath.row);
    const auto& rest = state.newest ? newNormal : normal;
    const auto& touched = state.newest ? newPressed : pressed;
    if (state.playing) {
        // The touched picture goes on all three states because the playing button may be enabled
        // or disabled and has to look pressed either way. If it is also the newest, that is the
        // new pressed picture.
        cellBtn_->setEnabled(state.last);
        for (unsigned look : {ControlStateNormal, ControlStateHighlighted, ControlStateDisabled})
            cellBtn_->setBackgroundImage(touched, look);
    } else {
        cellBtn_->setBackgroundImage(rest, ControlStateNormal);
        cellBtn_->setBackgroundImage(touched, ControlStateHighlighted);
        cellBtn_->setBackgroundImage(rest, ControlStateDisabled);
    }

    // A null entry in the list gives an empty title, yet the button still gets its pictures.
    cellBtn_->setTitle(video ? video->title().value_or("") : std::string(), ControlStateNormal);
    cellBtn_->setTitleColor(titleColorForLayout(layoutCode), ControlStateNormal);
    cellBtn_->setTitleColor(highlightedTitleColor(), ControlStateHighlighted);
    cellBtn_->setFont(titleFont());
    cellBtn_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    cellBtn_->titleLabel()->setLineBreakMode(LineBreakMode::TruncateTail);
    cellBtn_->setTitleEdgeInsets({1, 25, 0, 10});
    setVideoOfButton(*cellBtn_, video);
}

}  // namespace tavo
