/*
 * Builds a row of episode buttons from the slice of the video list that belongs to the row. The
 * width picks one of three layouts, which sets the number of buttons, their spacing and their
 * pictures; each button then gets its look from the episode's state, a title and a place. A tap
 * leads back through the button to playWithButton.
 */
#include "app/detail/SeriesVideoCell.h"

#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {

// inset is the left edge of the first button and gap the space between two neighbours; a button's
// size comes from its picture instead.
struct SeriesLayout {
    std::size_t perRow;
    double inset;
    double gap;
    VideoRelatedCell::EpisodePictures pictures;
};

constexpr VideoRelatedCell::EpisodePictures kPortraitPictures{"plot_tv_bg_normal", "plot_tv_bg_pressed",
                                                              "plot_tv_bg_new_normal", "plot_tv_bg_new_pressed"};
constexpr VideoRelatedCell::EpisodePictures kPanelPictures{"right_plot_tv_bg_normal", "right_plot_tv_bg_pressed",
                                                           "right_plot_tv_bg_new_normal",
                                                           "right_plot_tv_bg_new_pressed"};
// Indexed by the code whichLayoutWithWidth returns, so the order of the entries must follow those
// codes.
constexpr SeriesLayout kSeriesLayouts[] = {
    {6, 24, 9, kPortraitPictures},
    {6, 12, 10, kPanelPictures},
    {9, 32, 10, kPanelPictures},
};

}  // namespace

SeriesVideoCell::SeriesVideoCell() : VideoRelatedCell(kSeriesVideoCellIdentifier) {}

void SeriesVideoCell::resetCell() {
    auto views = contentView()->subviews();  // a copy: removing changes the list
    for (const auto& view : views) view->removeFromSuperview();
}

std::shared_ptr<Button> SeriesVideoCell::buttonWithVideo(const std::shared_ptr<Video>& video) {
    auto button = make<Button>();
    setVideoOfButton(*button, video);
    button->setFont(titleFont());
    button->setTitleColor(titleColorForLayout(currentLayout()), ControlStateNormal);
    button->setTitleColor(highlightedTitleColor(), ControlStateHighlighted);
    // The handler holds the cell weakly: a tap that arrives after the cell is gone does nothing,
    // and the button does not keep its cell alive.
    button->addTarget(
        this,
        [weak = weakFromThis<SeriesVideoCell>()](Control& sender) {
            auto self = weak.lock();
            if (auto tapped = dynamic_cast<Button*>(&sender); self && tapped) self->playWithButton(*tapped);
        },
        ControlEventTouchUpInside);
    return button;
}

void SeriesVideoCell::reloadCellWithVideos(const Videos& videos, IndexPath indexPath, TableView& tableView) {
    VideoRelatedCell::reloadCellWithVideos(videos, indexPath, tableView);
    // A reused row still holds the buttons of its last fill; they must go before new ones are
    // added, or both sets would lie on top of each other.
    resetCell();
    int layoutCode = whichLayoutWithWidth(
        bounds().width(), nullptr, [this] { usePanelBackground(); }, [this] { usePanelBackground(); }, nullptr);
    const SeriesLayout& layout = kSeriesLayouts[layoutCode];
    const EpisodePictures& pictures = layout.pictures;
    auto normal = imageNamed(pictures.normal);
    auto pressed = imageNamed(pictures.pressed);
    auto newNormal = imageNamed(pictures.newNormal);
    auto newPressed = imageNamed(pictures.newPressed);
    // The normal picture sets the size of all buttons in the row, whichever picture they show, so
    // it has to be present in the bundle.
    Size size = normal->size();
    // With six a row, row 2 starts at video 12 and would end at 17; a list of 14 stops it after
    // 13.
    std::size_t first = indexPath.row * layout.perRow;
    for (std::size_t i = first; i < first + layout.perRow && i < videos.size(); ++i) {
        auto button = buttonWithVideo(videos[i]);
        EpisodeState state = episodeStateAt(i);
        // The playing episode uses one picture for all three looks, so it appears pressed whether
        // or not it is enabled. The others are not disabled here and need only a normal and a
        // highlighted picture.
        if (state.playing) {
            const auto& shown = state.newest ? newPressed : pressed;
            button->setEnabled(state.newest || state.last);
            for (unsigned look : {ControlStateNormal, ControlStateHighlighted, ControlStateDisabled})
                button->setBackgroundImage(shown, look);
        } else {
            button->setBackgroundImage(state.newest ? newNormal : normal, ControlStateNormal);
            button->setBackgroundImage(state.newest ? newPressed : pressed, ControlStateHighlighted);
        }
        MaybeText index = videos[i] ? videos[i]->index() : MaybeText{};
        button->setTitle(index ? *index : std::to_string(i), ControlStateNormal);
        // For a picture 40 wide with inset 24 and gap 9, the third button starts at 24 + 2 × 49 =
        // 122.
        button->setFrame(
            {layout.inset + static_cast<double>(i - first) * (size.width + layout.gap), 0, size.width, size.height});
        contentView()->addSubview(button);
    }
}

}  // namespace tavo
