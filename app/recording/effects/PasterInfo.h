#pragma once
// Where the sticker was when editing began, so that a cancelled edit can put it back.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace tavo {

class PasterInfo {
public:
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    platform::Point cencer() const { return cencer_; }
    void setCencer(platform::Point center) { cencer_ = center; }
    platform::Size size() const { return size_; }
    void setSize(platform::Size size) { size_ = size; }
    const platform::AffineTransform& transform() const { return transform_; }
    void setTransform(const platform::AffineTransform& transform) { transform_ = transform; }

private:
    int index_ = -1;          // the sticker index, −1 for none
    platform::Point cencer_;  // the sticker view's centre
    platform::Size size_;     // its bounds size
    platform::AffineTransform transform_;
};

}  // namespace tavo
