#pragma once
// What a sticker view tells its owner. Both are optional.

namespace tavo {

class QuorStickerView;

class QuorStickerViewDelegate {
public:
    virtual ~QuorStickerViewDelegate() = default;
    // A drag or a turn of the sticker has begun.
    virtual void stickerViewDidBeginEditing(QuorStickerView& stickerView) {}
    // The close handle was tapped (the view has left its superview unless deleting is prevented).
    virtual void stickerViewDidClose(QuorStickerView& stickerView) {}
};

}  // namespace tavo
