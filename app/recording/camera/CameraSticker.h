#pragma once
// The one sticker on the camera's picture: its index in the catalogue, its view (moved,
// turned and sized by the user) and the placement saved when editing began, which a
// cancelled edit puts back. While frames are written with it, it becomes a picture that the
// chain burns in where the view shows it. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "app/recording/effects/PasterInfo.h"
#include "app/recording/effects/QuorStickerView.h"
#include "app/recording/effects/QuorStickerViewDelegate.h"
#include "app/recording/effects/VQPicture.h"
#include "platform/graphics/Image.h"

namespace tavo {

class CameraSticker {
public:
    using Images = std::vector<std::shared_ptr<platform::Image>>;

    int index() const { return index_; }
    const std::shared_ptr<QuorStickerView>& view() const { return view_; }
    const std::optional<PasterInfo>& saved() const { return saved_; }

    // Shows sticker `index` of `images` in `container` below `above`; one view for every
    // sticker, so another choice keeps its place, size and turn. A negative index only
    // stores it.
    void show(int index, const Images& images, platform::View& container, const platform::View* above,
              std::weak_ptr<QuorStickerViewDelegate> delegate);
    // The view goes; `remove` forgets the index as well.
    void removeView();
    void remove();
    void setIndex(int index) { index_ = index; }

    // Saves the placement and lets the user edit the sticker.
    void beginEditing();
    // Puts the saved placement back on the view, which is then no longer editable.
    void restore(const PasterInfo& saved);
    // Puts back the sticker saved when editing began, shown as `show` does; none saved drops
    // the view. A sticker closed by its handle while editing comes back where it was.
    void cancelEdit(const Images& images, platform::View& container, const platform::View* above,
                    std::weak_ptr<QuorStickerViewDelegate> delegate);
    // Hides the view's editing and delete handles, when there is a view.
    void hideHandles();
    // Keeps the view's placement as the saved one; no sticker drops the view.
    void save();

    // The sticker drawn where its view is, for the frames the camera holds in `orientation`;
    // none without a sticker or when it cannot be drawn.
    std::shared_ptr<VQPicture> picture(const Images& images, int orientation, VQPicture::Context context) const;

private:
    PasterInfo placement() const;

    int index_ = -1;
    std::shared_ptr<QuorStickerView> view_;  // owned by the view tree
    std::optional<PasterInfo> saved_;
};

}  // namespace tavo
