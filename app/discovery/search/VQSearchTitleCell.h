#pragma once
// One series card of the search results (a TV play, a variety show, a film or a video):
// cover, title, two information lines, the source site with a picker of the other sites,
// and the episodes as numbered buttons (TV plays, as many as start on the card) or rows
// (variety shows). A tap on the cover or an episode plays it through the play dispatch from
// the search screen.
//
// Choosing another source asks the card's own request object for that source's episodes.
// Only the answer for the source chosen last replaces the episodes: a late answer for a
// source chosen before would put one site's episodes under another site's name.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/discovery/search/VQSearchTitleCellSourceView.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Video.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class VQSearchTitleCell : public platform::View,
                          public ProtocolToolsDelegate,
                          public VQSearchTitleCellSourceViewDelegate {
    TAVO_OBJECT(VQSearchTitleCell, platform::View)
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 100;  // before the episode area
    static constexpr double kEpisodeButtonSize = 40;
    static constexpr double kEpisodeButtonTop = 100;
    static constexpr double kTVAreaHeight = 50;
    static constexpr double kVarietyRowHeight = 39;
    static constexpr double kVarietyRowGap = 5;
    static constexpr std::size_t kVarietyRows = 4;
    static constexpr int kEpisodeTag = 1000;  // + the episode's position
    static constexpr int kVarietyTitleTag = 2000;
    static constexpr int kNewBadgeTag = 3000;
    static constexpr const char* kTV = "电视";
    static constexpr const char* kVariety = "综艺";
    static constexpr const char* kFilm = "电影";
    static constexpr const char* kVideo = "视频";
    static constexpr const char* kGap = "...";

    static std::shared_ptr<VQSearchTitleCell> fromInterface();
    ~VQSearchTitleCell() override;

    // Fills the card from `cellDic`; run when the card is added and after a source change.
    void initUI();
    void insertDetailVideoView_TV();
    void insertDetailVideoView_ZongYi();
    // Takes the episode area away, so the card has its height from before it was added.
    void removeDetailBtn();
    // Four or more episodes with a gap between the second and the third.
    bool isMoreThanFour() const;
    static std::string updateTitle(std::int64_t index);
    void didClickVideoIconBtn();
    void didClickDetailBtn(platform::Button& sender);
    void playVideoAtIndex(std::size_t index);
    void didClickSelectSource();
    void didClickBG();
    void onClickSourceTV(std::size_t index) override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    void setCellDic(platform::Dictionary series) { cellDic_ = std::move(series); }
    const platform::Dictionary& cellDic() const { return cellDic_; }
    void setStartVideo(std::shared_ptr<Video> video) { startVideo_ = std::move(video); }
    const std::shared_ptr<Video>& startVideo() const { return startVideo_; }
    const platform::Array& cellDetailArray() const { return cellDetailArray_; }
    void setParentVC(std::weak_ptr<platform::ViewController> parent) { parentVC_ = std::move(parent); }
    // Run after the card's height changed (a source with another number of episodes).
    void setHeightChanged(std::function<void()> changed) { heightChanged_ = std::move(changed); }

    const std::shared_ptr<platform::ImageView>& videoIconIV() const { return videoIconIV_; }
    const std::shared_ptr<platform::Button>& videoIconBtn() const { return videoIconBtn_; }
    const std::shared_ptr<platform::Label>& videoTitleL() const { return videoTitleL_; }
    const std::shared_ptr<platform::Label>& mainActorPreL() const { return mainActorPreL_; }
    const std::shared_ptr<platform::Label>& mainActorL() const { return mainActorL_; }
    const std::shared_ptr<platform::Label>& playTimesOrZonePreL() const { return playTimesOrZonePreL_; }
    const std::shared_ptr<platform::Label>& playTimesOrZoneL() const { return playTimesOrZoneL_; }
    const std::shared_ptr<platform::Button>& sourceBtn() const { return sourceBtn_; }
    const std::shared_ptr<platform::ImageView>& sourceArrowIV() const { return sourceArrowIV_; }
    const std::shared_ptr<platform::Label>& sourceL() const { return sourceL_; }
    const std::shared_ptr<VQSearchTitleCellSourceView>& sourceV() const { return sourceV_; }
    const std::shared_ptr<platform::Button>& bgBtn() const { return bgBtn_; }
    const std::shared_ptr<ProtocolTools>& protocol() const { return protocol_; }

private:
    bool isOwnSite() const;
    void fillInformationLines();
    static void showLine(platform::Label& name, platform::Label& value, const char* nameText,
                         const std::string& valueText);
    static double episodeButtonX(std::size_t position);
    std::shared_ptr<platform::Button> episodeButton(std::size_t position, std::size_t episode);
    void placeNewBadge(double x, double y);
    void setHeight(double height);
    void setSourceTitle(const std::string& site);

    std::shared_ptr<platform::ImageView> videoIconIV_;  // owned by the tree
    std::shared_ptr<platform::Button> videoIconBtn_;
    std::shared_ptr<platform::Label> videoTitleL_;
    std::shared_ptr<platform::Label> mainActorPreL_;
    std::shared_ptr<platform::Label> mainActorL_;
    std::shared_ptr<platform::Label> playTimesOrZonePreL_;
    std::shared_ptr<platform::Label> playTimesOrZoneL_;
    std::shared_ptr<platform::Button> sourceBtn_;
    std::shared_ptr<platform::ImageView> sourceArrowIV_;
    std::shared_ptr<platform::Label> sourceL_;
    platform::Dictionary cellDic_;  // the series
    std::shared_ptr<Video> startVideo_;
    platform::Array cellDetailArray_;                       // the episodes shown
    bool hasDetailArray_ = false;                           // taken from "opera_list" or an answer
    std::string chosenSourceId_;                            // the source whose episodes are awaited
    std::shared_ptr<VQSearchTitleCellSourceView> sourceV_;  // owned while open, in the screen's view
    std::shared_ptr<platform::Button> bgBtn_;               // likewise
    std::shared_ptr<ProtocolTools> protocol_;               // owned; delegate the card
    std::weak_ptr<platform::ViewController> parentVC_;      // the search screen
    std::function<void()> heightChanged_;                   // the stack re-places the cards below
};

}  // namespace tavo
