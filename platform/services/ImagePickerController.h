#pragma once
// The picker of the photo library's movies: a full-screen list of the library's movies,
// newest first, each a row with its name and date, and a cancel button. A chosen row is
// answered with the movie's address under kImagePickerMediaURL, or without it when the
// movie went from the library after the list was shown; the picker hands the file over as
// it is, without converting it. It shows what the library holds when it appears. Main
// thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform {

inline constexpr const char* kImagePickerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* kImagePickerMediaURL = "UIImagePickerControllerMediaURL";
inline constexpr const char* kImagePickerMediaTypeMovie = "public.movie";

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerQuality { High = 0, Medium = 1, Low = 2, Size640x480 = 3 };

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerDidFinishPickingMediaWithInfo(ImagePickerController& picker, const Dictionary& info) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) {}
};

class ImagePickerController : public ViewController {
    TAVO_OBJECT(ImagePickerController, ViewController)
public:
    static constexpr const char* kTitle = "视频";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kEmpty = "没有视频";
    static constexpr double kRowHeight = 56;

    ImagePickerController();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    // Only movies are listed whatever the types; kept for callers that set it.
    const std::string& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::string types) { mediaTypes_ = std::move(types); }
    ImagePickerQuality videoQuality() const { return videoQuality_; }
    void setVideoQuality(ImagePickerQuality quality) { videoQuality_ = quality; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return false; }

    // Answers the delegate as a tap on the row of `asset` would.
    void pick(const PhotoAsset& asset);
    void cancel();
    std::shared_ptr<Control> backControl() override { return cancelButton_; }

private:
    void reloadRows();

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    std::string mediaTypes_ = kImagePickerMediaTypeMovie;
    ImagePickerQuality videoQuality_ = ImagePickerQuality::Medium;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<ScrollView> list_;      // owned by the view
    std::shared_ptr<View> rows_;            // the list's content, made anew at each appearance
    std::shared_ptr<Button> cancelButton_;  // owned by the view
};

}  // namespace platform
