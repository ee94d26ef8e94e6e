/*
 * Builds an on/off switch from two track pictures that slide inside a clipped window, with
 * scrolling off, under a fixed edge picture. A button laid over them takes the taps, flips the
 * state and reports the change. Setting the state from code moves the tracks the same way but
 * sends no event.
 */
#include "app/kit/CustomSwitch.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {
const Rect kWindow{0, 0, 84, 42};

std::shared_ptr<ImageView> track(const char* name, double x) {
    auto view = make<ImageView>(Rect{x, 0, 87, 42});
    view->setImage(imageNamed(name));
    return view;
}

void moveX(ImageView& view, double x) {
    Rect frame = view.frame();
    view.setFrame({x, frame.y(), frame.width(), frame.height()});
}
}  // namespace

std::shared_ptr<CustomSwitch> CustomSwitch::customSwitch() { return initWithFrame(kWindow); }

std::shared_ptr<CustomSwitch> CustomSwitch::initWithFrame(const Rect& frame) {
    auto view = make<CustomSwitch>();
    view->setFrame(frame);
    view->container_ = make<ScrollView>(kWindow);
    view->container_->setClipsToBounds(true);
    view->container_->setScrollEnabled(false);
    view->container_->setShowsHorizontalScrollIndicator(false);
    view->container_->setShowsVerticalScrollIndicator(false);
    view->addSubview(view->container_);
    view->onView_ = track("btn_switch_on_p5", -3);
    view->offView_ = track("btn_switch_off_p5", 44);
    view->container_->addSubview(view->onView_);
    view->container_->addSubview(view->offView_);
    auto edge = make<ImageView>(Rect{0, -1, 84, 44});
    edge->setImage(imageNamed("btn_switch_edge2_p5"));
    view->container_->addSubview(edge);
    auto button = make<Button>(Rect{0, 0, 87, 42});
    // The view owns this button through the container, so a strong capture here would form a cycle
    // and keep the switch alive.
    button->addTarget(
        view.get(),
        [weak = view->weakFromThis<CustomSwitch>()](Control&) {
            if (auto self = weak.lock()) self->changeStatus();
        },
        ControlEventTouchUpInside);
    view->container_->addSubview(button);
    // Must follow the creation of the container and both tracks, which it uses at once.
    view->setOn(true, false);
    return view;
}

void CustomSwitch::setOn(bool on, bool) {
    on_ = on;
    if (on) {
        // When on, the on track spans -3 to 84 and the off track starts at 44, so they overlap and
        // their order decides which is seen. Only the tracks swap; the edge and button stay above.
        container_->insertSubviewAbove(onView_, offView_.get());
        View::animate(kSlideDuration, [this] {
            moveX(*onView_, -3);
            moveX(*offView_, 44);
        });
    } else {
        container_->insertSubviewAbove(offView_, onView_.get());
        View::animate(kSlideDuration, [this] {
            moveX(*onView_, -46);
            moveX(*offView_, 0.2);
        });
    }
}

void CustomSwitch::changeStatus() {
    // The state changes before the event goes out, so listeners find the new value.
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace tavo
