#pragma once
// The movie picker that stands in for the phone's photo library picker: the movies of the
// platform's photo library, newest first, one row each, under a title bar whose back
// button cancels. A tap hands the movie's file address to the delegate; the picker never
// closes itself, its opener dismisses it.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"
#include "platform/foundation/Value.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQMoviePickerViewController;

class VQMoviePickerDelegate {
public:
    virtual ~VQMoviePickerDelegate() = default;
    // `info` holds kMediaUrlKey (a file URL; absent when the pick has no file) and kSourceTypeKey.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(VQMoviePickerViewController& picker,
                                                                    const platform::Dictionary& info) = 0;
    virtual void imagePickerControllerDidCancel(VQMoviePickerViewController& picker) = 0;
};

class VQMoviePickerViewController : public VQBaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
    TAVO_OBJECT(VQMoviePickerViewController, VQBaseViewController)
public:
    static constexpr const char* kTitle = "选择视频";
    static constexpr const char* kMediaUrlKey = "mediaURL";
    static constexpr const char* kSourceTypeKey = "sourceType";
    static constexpr int kSourcePhotoLibrary = 0;
    static constexpr int kQuality640x480 = 3;  // the picker's video quality, as the phone's
    static constexpr const char* kEmpty = "相册中没有视频";

    void viewDidLoad() override;
    void setDelegate(std::weak_ptr<VQMoviePickerDelegate> delegate) { delegate_ = std::move(delegate); }
    int sourceType() const { return kSourcePhotoLibrary; }
    const std::vector<platform::PhotoAsset>& movies() const { return movies_; }
    // A pick of the movie at `index`, as a tap on its row.
    void pickMovieAt(std::size_t index);
    void cancel();

    std::size_t numberOfRowsInSection(platform::TableView&, std::size_t) override { return movies_.size(); }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

private:
    std::weak_ptr<VQMoviePickerDelegate> delegate_;     // the screen that opened it
    std::shared_ptr<VQNavgationBarView> navgationBar_;  // owned through the view
    std::shared_ptr<platform::TableView> table_;        // owned through the view
    std::vector<platform::PhotoAsset> movies_;          // listed once when the view loads
};

}  // namespace tavo
