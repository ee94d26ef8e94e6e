#pragma once
// The details of the playing video: labelled fields chosen by the kind of play list in two
// columns, then the introduction, cut to 90 characters with an expand link. The second
// page of the detail area (type 0) and the detail page of the full-screen side panel
// (type 1 on the 480-point screen, 2 on the 568-point one), where the panel makes it with
// a frame, sets its type, and calls layoutMySelfView and reloadDataWithPlayingVideo each
// time it shows it. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/RichLabel.h"
#include "app/detail/VideoBaseView.h"
#include "app/detail/VQFullScreenCoreTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class PlayListManager;

class VideoInformationView : public VideoBaseView, public platform::ScrollViewDelegate, public RichLabelDelegate {
    TAVO_OBJECT(VideoInformationView, VideoBaseView)
public:
    struct Field {
        std::string_view key;  // in the detail answer's "data"
        std::string_view label;
    };
    static constexpr std::size_t kIntroduceCut = 90;  // characters shown before the link

    VideoInformationView() = default;
    explicit VideoInformationView(const platform::Rect& frame);

    void layoutMySelfView() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void noNetNeedRefreshData() override;
    void noContentNeedRefreshData() override;
    void reloadDataWithPlayingVideo() override;
    bool isContentEnoughBig(double height) const override;

    void getDetailData();
    void showDetailView(const platform::Dictionary& answer);
    void showIntroduceView(const std::string& text, const platform::Rect& position);
    void richLabelFinish() override;
    void swipeGestureSwapeDown();
    void removeAllSubviewsExpectStatusView();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // A non-empty text as it is, a number as its decimal text, nothing for anything else.
    static std::optional<std::string> checkData(const platform::Value& value);
    // The play count as shown: tens of thousands above 100000, else with a thousands comma.
    static std::string getPlayerTimes(std::string_view value);
    // The fields of the play list's kind, in display order, the introduction last.
    static const std::vector<Field>& fieldsForList(const PlayListManager& list);
    // The introduction's markup for a page type: whole below 91 characters, else cut with
    // the expand link. The text is escaped here.
    static std::string introduceMarkup(int type, std::string_view text, bool expanded = false);

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::shared_ptr<platform::ScrollView>& detailScrollView() const { return detailScrollView_; }
    const std::shared_ptr<VQFullScreenCoreTextView>& fullScreenCoreTextView() const { return fullScreenCoreTextView_; }
    const std::shared_ptr<Video>& video() const { return video_; }
    const std::string& introduce() const { return introduce_; }
    const platform::Dictionary& resutlDictionary() const { return resutlDictionary_; }
    int startX() const { return startX_; }
    int startY() const { return startY_; }
    int distanceW() const { return distanceW_; }
    int distanceH() const { return distanceH_; }
    int labelW() const { return labelW_; }
    int introduceW() const { return introduceW_; }
    int introduceH() const { return introduceH_; }

protected:
    void assembleSubviews() override;

private:
    void intData();
    std::shared_ptr<platform::Label> getLabel(bool isKey) const;
    platform::Rect getFrame(const std::string& label, int location) const;

    std::shared_ptr<platform::ScrollView> detailScrollView_;  // owned subview
    std::shared_ptr<platform::ImageView> panelPicture_;       // under the fields, in the full-screen panel
    std::shared_ptr<Video> video_;
    int startX_ = 0, startY_ = 0, distanceW_ = 0, distanceH_ = 0, labelW_ = 0, introduceW_ = 0, introduceH_ = 0;
    std::shared_ptr<VQFullScreenCoreTextView> fullScreenCoreTextView_;  // made on the first introduction
    std::string introduce_;
    int type_ = 0;
    platform::Dictionary resutlDictionary_;
    bool swipeAdded_ = false;
};

}  // namespace tavo
