#pragma once
// The publish form: a movie's title (at most 30 characters, 50 while typing), description
// (at most 140) and tags, a thumbnail of its first frame that opens a full-screen preview,
// and the two ways out. It creates no upload record and sends nothing: it hands the opener's
// `videoInfo`, with "title", "description" and "tags" set, to one of two blocks, and the
// block decides (queue, keep a draft, send an update) and closes the form.
//
// Publishing checks in order: a title, its length, the sign-in (signed out, the login screen
// opens over the form and the form keeps every text), the network, the cellular question.
// A failed check leaves the form as it was. Limits count whole characters (an emoji with its
// modifiers is one). Opened from the interface file "VideoEditViewController" inside a
// navigation controller whose bar is hidden. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/VQBaseViewController.h"
#include "app/recording/publish/PublishTexts.h"
#include "app/recording/publish/VideoTagsEditViewControllerDelegate.h"
#include "app/services/Video.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace tavo {

class VideoEditViewController : public VQBaseViewController,
                                public VideoTagsEditViewControllerDelegate,
                                public platform::TextFieldDelegate,
                                public platform::TextViewDelegate {
    TAVO_OBJECT(VideoEditViewController, VQBaseViewController)
public:
    using ResultBlock = std::function<void(const platform::Dictionary& result)>;

    static constexpr const char* kInterfaceName = "VideoEditViewController";
    // Keys of the form's dictionary.
    static constexpr const char* kUrlKey = "url";
    static constexpr const char* kVideoKey = "video";
    static constexpr const char* kTitleKey = "title";
    static constexpr const char* kDescriptionKey = "description";
    static constexpr const char* kTagsKey = "tags";
    static constexpr const char* kDurationKey = "duration";
    static constexpr const char* kThumbnailUrlKey = "thumbnalUrl";
    static constexpr const char* kPreviewEvent = "videoPreView";
    // Limits, in whole characters.
    static constexpr std::size_t kTitleLimit = 30;
    static constexpr std::size_t kTitleTypingLimit = 50;
    static constexpr std::size_t kDescriptionLimit = 140;
    // Which field had the keyboard before a preview.
    static constexpr int kKeyboardNone = 0;
    static constexpr int kKeyboardTitle = 1;
    static constexpr int kKeyboardDescription = 2;

    VideoEditViewController();
    ~VideoEditViewController() override;

    const platform::Dictionary& videoInfo() const { return videoInfo_; }
    void setVideoInfo(platform::Dictionary info) { videoInfo_ = std::move(info); }
    // Kept for callers to come; nothing in the app calls it yet.
    const ResultBlock& finishBlock() const { return finishBlock_; }
    void setFinishBlock(ResultBlock block) { finishBlock_ = std::move(block); }
    // Kept for callers to come; nothing in the app calls it yet.
    const ResultBlock& backBlock() const { return backBlock_; }
    void setBackBlock(ResultBlock block) { backBlock_ = std::move(block); }

    const std::vector<std::string>& tags() const { return tags_; }
    // The movie's address as a URL: a path without a host becomes a file URL.
    const std::string& movieUrl() const { return movieUrl_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::shared_ptr<platform::Control> backControl() override { return back_; }

    // The actions.
    void goBack();
    void releaseVideo();
    void play();
    void tagBtnAction();

    void didFinishedEdit(VideoTagsEditViewController& editor, const std::vector<std::string>& tags) override;

    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    bool shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                 const std::string& replacement) override;
    void textViewDidChange(platform::TextView& view) override;

    // The tags label's text: each non-empty tag followed by ";".
    static std::string tagsText(const std::vector<std::string>& tags);

    const std::shared_ptr<platform::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<platform::TextView>& descriptionView() const { return descriptionView_; }
    const std::shared_ptr<platform::Label>& titleCounter() const { return titleCounter_; }
    const std::shared_ptr<platform::Label>& descriptionCounter() const { return descriptionCounter_; }
    const std::shared_ptr<platform::Label>& descriptionPlaceholder() const { return descriptionPlaceholder_; }
    const std::shared_ptr<platform::Label>& tagsLabel() const { return tagsLabel_; }
    const std::shared_ptr<platform::Button>& thumbnailButton() const { return thumbnailButton_; }
    const std::shared_ptr<platform::Button>& tagPromptButton() const { return tagPromptButton_; }
    const std::shared_ptr<platform::Button>& back() const { return back_; }

private:
    void buildControls();
    void firstAppearance();
    void loadThumbnail();
    void updateTagsLabel();
    void updateTitleCounter();
    void updateDescriptionLook();
    void endEditing();
    int keyboardOwner() const;
    void openPreview();
    // The result dictionary; leaving first cuts the texts to their limits (in the fields too).
    platform::Dictionary result(bool cutToLimits);
    // The screen a new modal screen is presented from: the modal stack's top.
    std::shared_ptr<platform::ViewController> modalHost();

    platform::Dictionary videoInfo_;
    ResultBlock finishBlock_;  // owned copies; released with the form
    ResultBlock backBlock_;
    std::vector<std::string> tags_{publish::kAlwaysChosenTag};
    std::shared_ptr<Video> video_;  // the published video being edited, if any
    std::string movieUrl_;
    int keyBorad_ = kKeyboardNone;
    bool firstAppearance_ = true;

    std::shared_ptr<platform::Button> back_;           // outlet of the interface file
    std::shared_ptr<platform::TextField> titleField_;  // owned by the view (all below)
    std::shared_ptr<platform::Label> titleCounter_;
    std::shared_ptr<platform::Label> descriptionPlaceholder_;
    std::shared_ptr<platform::TextView> descriptionView_;
    std::shared_ptr<platform::Label> descriptionCounter_;
    std::shared_ptr<platform::Button> thumbnailButton_;
    std::shared_ptr<platform::Button> playIcon_;
    std::shared_ptr<platform::Button> previewLabel_;
    std::shared_ptr<platform::Button> tagPromptButton_;
    std::shared_ptr<platform::Label> tagsLabel_;
    std::shared_ptr<platform::Button> tagArrowButton_;
};

}  // namespace tavo
