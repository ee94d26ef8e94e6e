#pragma once
// The base of the related page's three rows (related tiles, TV episode numbers, variety
// instalments). Its class operations answer the page's table questions by list kind and by
// layout: which row, how many rows, how tall, which row holds the playing item. The layout
// comes from the table's width against the screen's: as wide is the list under the player
// (0), narrower the full-screen panel of the 480-point screen (1), wider the one of the
// 568-point screen (2); the list status overlay picks its look with the same chooser.
//
// A row takes its parts from one top-level object of its interface file (the portrait
// variant first) and puts that object in its content view. Its item buttons carry their
// video under "Video" in the button's user info and play it through the page. Main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/ListWidthLayout.h"
#include "platform/foundation/IndexPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class Video;
class VideoBaseView;

class VideoRelatedCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(VideoRelatedCell, platform::TableViewCell)
public:
    using Videos = std::vector<std::shared_ptr<Video>>;

    static constexpr int kPortraitLayout = ListWidthLayout::kPortrait, kThreeInchLayout = ListWidthLayout::kThreeInch,
                         kFourInchLayout = ListWidthLayout::kFourInch;
    static constexpr const char* kSingleVideoCellIdentifier = "SingleVideoCellIdentifier";
    static constexpr const char* kSeriesVideoCellIdentifier = "SeriesVideoCellIdentifier";
    static constexpr const char* kEntainmentVideoCellIdentifier = "EntainmentVideoCellIdentifier";
    // Where an item button keeps its video in its user info.
    static constexpr const char* kVideoKey = "Video";

    // Where an episode stands in the play list: the one playing, the last of the series'
    // total, the newest of a series still being updated (listed first).
    struct EpisodeState {
        bool playing = false;
        bool last = false;
        bool newest = false;
    };
    // The four pictures of an episode button in one layout.
    struct EpisodePictures {
        const char* normal;
        const char* pressed;
        const char* newNormal;
        const char* newPressed;
    };

    VideoRelatedCell() = default;
    explicit VideoRelatedCell(std::string reuseIdentifier);

    // Clears what the row shows; nothing in the base.
    virtual void resetCell() {}
    // Shows the items of row `indexPath` from `videos`; the base turns the selection
    // highlight off and takes the table's width.
    virtual void reloadCellWithVideos(const Videos& videos, platform::IndexPath indexPath,
                                      platform::TableView& tableView);
    // The item buttons' action: plays the button's video through the page.
    void playWithButton(platform::Button& button);
    void layoutSubviewsWithNewFrame(double width);

    std::shared_ptr<VideoBaseView> baseView() const { return baseView_.lock(); }
    void setBaseView(std::weak_ptr<VideoBaseView> baseView) { baseView_ = std::move(baseView); }

    static double cellHeightForVideoType(int vType, const platform::TableView& tableView);
    // A row of the kind's identifier from the table's pool, or a new one of the layout.
    static std::shared_ptr<VideoRelatedCell> cellForTableView(platform::TableView& tableView, int vType);
    // The layout code of `width`. Runs `layoutBlock` with it, then the block of that
    // layout, both before returning; a missing block is skipped.
    static int whichLayoutWithWidth(double width, const std::function<void()>& protraitLayoutBlock,
                                    const std::function<void()>& landscapeThreeInchBlock,
                                    const std::function<void()>& landscapeFourInchBlock,
                                    const std::function<void(int layout)>& layoutBlock);
    // The row the page centres for playing item `index` (`totalCount` is not used): the
    // row before the one that starts with the item's row count rounded up, as the list
    // has always centred it, and row 0 for kinds without such a rule.
    static platform::IndexPath indexPathWithVType(int vType, int totalCount, int index,
                                                  const platform::TableView& tableView);
    static std::size_t numberOfRowsInSectionWithVType(int vType, const Videos& videos,
                                                      const platform::TableView& tableView);

    // InterfaceOwner: the row's parts come from its interface file; "playWithButton:" is
    // the item buttons' action.
    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

protected:
    static EpisodeState episodeStateAt(std::size_t position);
    // Titles: grey under the player, light grey-blue on the panels' dark background.
    static platform::Color titleColorForLayout(int layout);
    static platform::Color highlightedTitleColor() { return platform::Color::white(92 / 255.0); }
    static platform::Font titleFont() { return platform::Font::named("Helvetica-Bold", 12); }
    // The panels' dark background behind an episode row (from system version 7.0 on).
    void usePanelBackground();

    // The video under "Video" in a button's user info, or null.
    static std::shared_ptr<Video> videoOfButton(const platform::Button& button);
    static void setVideoOfButton(const platform::Button& button, const std::shared_ptr<Video>& video);
    // The layout of the row's own width, which the fill sets to the table's.
    int currentLayout() const;
    // Takes object `objectIndex` of interface file `name` as the row's parts; false when
    // the file is missing or broken.
    bool loadParts(std::string_view name, std::size_t objectIndex);

    platform::OutletTable outlets_;

private:
    std::weak_ptr<VideoBaseView> baseView_;      // the page showing the row; not owned
    std::shared_ptr<platform::View> partsView_;  // the interface file's object, in the content view
};

}  // namespace tavo
