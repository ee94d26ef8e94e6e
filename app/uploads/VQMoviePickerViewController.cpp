/*
 * Lists the photo library's movies in a table and reports a pick or a cancel to a weakly held
 * delegate. The movies are read once in viewDidLoad, and row counts, cells and picks all index
 * that same vector, so a row number stays valid while the screen lives. A tap goes through
 * pickMovieAt, which can also be called directly, and the bar's back button goes through cancel.
 */
#include "app/uploads/VQMoviePickerViewController.h"

#include "platform/foundation/Date.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

void VQMoviePickerViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    // Read before the table gets its data source, which takes its row count from this vector.
    movies_ = PhotoLibrary::sharedInstance()->assets(PhotoAsset::Kind::Movie);
    double top = statusBarOffset();
    navgationBar_ = VQNavgationBarView::sharedNavgationBarView();
    if (navgationBar_) {
        const Rect bar = navgationBar_->frame();
        navgationBar_->setFrame({0, top, bar.width(), bar.height()});
        navgationBar_->titleLabel()->setText(kTitle);
        navgationBar_->rightBtn()->setHidden(true);
        // The handler holds the controller weakly: the controller owns the bar and its button, so
        // a strong capture would form a cycle and keep the screen alive.
        navgationBar_->backBtn()->addTarget(
            this,
            [weak = weakFromThis<VQMoviePickerViewController>()](Control&) {
                if (auto self = weak.lock()) self->cancel();
            },
            ControlEventTouchUpInside);
        root->addSubview(navgationBar_);
        top = navgationBar_->frame().maxY();
    }
    // The table fills what is left below `top`, which is the bar's lower edge, or the status bar
    // offset when there is no bar.
    table_ =
        make<TableView>(Rect{0, top, root->bounds().width(), root->bounds().height() - top}, TableViewStyle::Plain);
    table_->setRowHeight(56);
    table_->setDataSource(weakFromThis<VQMoviePickerViewController>());
    table_->setDelegate(weakFromThis<VQMoviePickerViewController>());
    root->addSubview(table_);
    // Added after the table, so the message lies over the empty rows.
    if (movies_.empty()) {
        auto empty = make<Label>(Rect{0, top + 40, root->bounds().width(), 30});
        empty->setText(kEmpty);
        empty->setTextAlignment(TextAlignment::Center);
        empty->setTextColor(Color::white(0.5));
        root->addSubview(empty);
    }
}

std::shared_ptr<TableViewCell> VQMoviePickerViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    // A reused cell still carries its former row's texts, so both are written again below.
    auto cell = table.dequeueReusableCellWithIdentifier("VQMoviePickerCell");
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Subtitle, "VQMoviePickerCell");
    if (path.row < movies_.size()) {
        const PhotoAsset& movie = movies_[path.row];
        cell->textLabel()->setText(movie.path.filename().string());
        if (cell->detailTextLabel())
            cell->detailTextLabel()->setText(formatDate(Date::fromSeconds(movie.modified), "yyyy-MM-dd HH:mm"));
    }
    return cell;
}

void VQMoviePickerViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // Deselecting comes first because the delegate may dismiss this screen during the pick.
    table.deselectRowAtIndexPath(path, true);
    pickMovieAt(path.row);
}

void VQMoviePickerViewController::pickMovieAt(std::size_t index) {
    // The locked pointer keeps the delegate alive through the call. Without a delegate, or with an
    // index past the end, nothing is reported.
    auto delegate = delegate_.lock();
    if (!delegate || index >= movies_.size()) return;
    Dictionary info{{kSourceTypeKey, kSourcePhotoLibrary}};
    const std::string path = movies_[index].path.string();
    if (!path.empty()) info.set(kMediaUrlKey, "file://" + path);
    delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
}

void VQMoviePickerViewController::cancel() {
    if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace tavo
