/*
 * Shows the library's movies as a scrolling column of buttons under a fixed bar. The bar and the
 * empty list are built once when the view loads; the rows are rebuilt from the library at each
 * appearance, so the view must have loaded first. A tap on a row or on the cancel button goes
 * through pick or cancel, which only tell the delegate, held weakly, and do nothing once it is
 * gone.
 */
#include "platform/services/ImagePickerController.h"

#include <algorithm>
#include <system_error>

#include "platform/foundation/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

// The title and the button start at 20 and are 44 high, so they end at the bar's lower edge.
constexpr double kBarHeight = 64;

}  // namespace

ImagePickerController::ImagePickerController() { setTitle(kTitle); }

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& root = view();
    const Rect screen = Screen::bounds();
    root->setFrame({0, 0, screen.width(), screen.height()});
    root->setBackgroundColor(Color::whiteColor());

    auto bar = make<View>(Rect{0, 0, screen.width(), kBarHeight});
    bar->setBackgroundColor(Color::rgb255(247, 247, 247));
    root->addSubview(bar);
    // Insets of 80 on both sides keep the title centred and clear of the button: on a 320-wide
    // screen it spans 80 to 240 and the button starts at 250.
    auto title = make<Label>(Rect{80, 20, screen.width() - 160, 44});
    title->setText(kTitle);
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = cancelButton_ = make<Button>(Rect{screen.width() - 70, 20, 60, 44});
    cancelButton->setTitle(kCancel);
    cancelButton->setTitleColor(Color::rgb255(0, 122, 255));
    // The controller holds this button, so a strong capture in its handler would keep both alive.
    cancelButton->addTarget(
        this,
        [weak = weakFromThis<ImagePickerController>()](Control&) {
            if (auto self = weak.lock()) self->cancel();
        },
        ControlEventTouchUpInside);
    bar->addSubview(cancelButton);

    list_ = make<ScrollView>(Rect{0, kBarHeight, screen.width(), screen.height() - kBarHeight});
    root->addSubview(list_);
}

void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    reloadRows();
}

void ImagePickerController::reloadRows() {
    // The list holds the old rows too; unless detached they would stay beneath the new ones.
    if (rows_) rows_->removeFromSuperview();
    const double width = list_->bounds().width();
    rows_ = make<View>(Rect{0, 0, width, 0});
    list_->addSubview(rows_);
    const auto movies = PhotoLibrary::sharedInstance()->assets(PhotoAsset::Kind::Movie);
    if (movies.empty()) {
        auto empty = make<Label>(Rect{0, 40, width, 30});
        empty->setText(kEmpty);
        empty->setTextColor(Color::white(0.5));
        empty->setTextAlignment(TextAlignment::Center);
        rows_->addSubview(empty);
    }
    double y = 0;
    for (const auto& movie : movies) {
        auto row = make<Button>(Rect{0, y, width, kRowHeight});
        // The name on its own line, so a long one is read whole, and the date under it.
        auto name = make<Label>(Rect{15, 8, width - 30, 22});
        name->setText(movie.path.filename().string());
        name->setFont(Font::systemFont(16));
        // Labels take no touches, so a tap on the text reaches the row's button.
        name->setUserInteractionEnabled(false);
        row->addSubview(name);
        auto date = make<Label>(Rect{15, 31, width - 30, 16});
        date->setText(formatDate(Date::fromSeconds(movie.modified), "yyyy-MM-dd HH:mm"));
        date->setFont(Font::systemFont(12));
        date->setTextColor(Color::white(0.55));
        date->setUserInteractionEnabled(false);
        row->addSubview(date);
        // The handler keeps its own copy of the movie, as the array ends with this method.
        row->addTarget(
            this,
            [weak = weakFromThis<ImagePickerController>(), movie](Control&) {
                if (auto self = weak.lock()) self->pick(movie);
            },
            ControlEventTouchUpInside);
        rows_->addSubview(row);
        // Half a point inside the row's lower edge, 55.5 to 56 for the first, and added after the
        // row so it draws over it.
        auto line = make<View>(Rect{15, y + kRowHeight - 0.5, width - 15, 0.5});
        line->setBackgroundColor(Color::rgb255(200, 199, 204));
        rows_->addSubview(line);
        y += kRowHeight;
    }
    // With no movies y is 0, and 70 is where the empty label ends (40 + 30).
    rows_->setFrame({0, 0, width, std::max(y, 70.0)});
    list_->setContentSize({width, y});
}

void ImagePickerController::pick(const PhotoAsset& asset) {
    Dictionary info{{kImagePickerMediaType, kImagePickerMediaTypeMovie}};
    std::error_code error;
    // The error_code form answers false instead of throwing, and the delegate then gets the media
    // type alone.
    if (std::filesystem::is_regular_file(asset.path, error))
        info.set(kImagePickerMediaURL, "file://" + asset.path.string());
    if (auto delegate = delegate_.lock()) delegate->imagePickerDidFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::cancel() {
    if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace platform
