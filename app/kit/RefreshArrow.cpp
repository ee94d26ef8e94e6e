#include "app/kit/RefreshArrow.h"

#include "platform/ui/Transaction.h"

namespace tavo::RefreshArrow {

using namespace platform;

void turn(Layer& arrow, double angle) {
    Transaction::begin();
    Transaction::setAnimationDuration(kFlipDuration);
    arrow.setTransform(AffineTransform::rotation(angle));
    Transaction::commit();
}

void reset(Layer& arrow, bool hidden) {
    Transaction::begin();
    Transaction::setDisableActions(true);
    arrow.setHidden(hidden);
    // A turn back that is still showing keeps going: only a turned arrow is reset.
    if (!hidden && !(arrow.transform() == AffineTransform::identity())) arrow.setTransform(AffineTransform::identity());
    Transaction::commit();
}

}  // namespace tavo::RefreshArrow
