#pragma once
// Gesture recognisers see the touches of their view (and of its subviews) before the view
// does. A recogniser starts in Possible; a continuous one goes Began → Changed → Ended (or
// Cancelled), a discrete one straight to Ended; either may fail. When one begins (or, for
// a discrete one, ends), its touches are cancelled for the view when cancelsTouchesInView
// is set, and the other recognisers on the same touches fail unless a delegate lets them
// recognise together. Actions run on every Began, Changed, Ended and Cancelled.

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Touch.h"

namespace platform {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }
};

class GestureRecognizer : public Object {
    TAVO_OBJECT(GestureRecognizer, Object)
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addTarget(std::move(action)); }
    ~GestureRecognizer() override { cancelTimer(); }

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    // The centroid of its touches (the last one after they ended).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    const TouchSet& touches() const { return touches_; }

    // Entry from the window: keeps the touch list and calls the hooks below.
    void handle(TouchPhase phase, const std::shared_ptr<Touch>& touch, const Event& event);
    bool isActive() const {
        return state_ == GestureState::Possible || state_ == GestureState::Began || state_ == GestureState::Changed;
    }
    // Back to Possible once its touches are gone and it is done.
    void resetIfFinished();
    // The window fails the losers of a touch.
    void fail();

protected:
    virtual void touchesBegan(const TouchSet& touches, const Event& event) {}
    virtual void touchesMoved(const TouchSet& touches, const Event& event) {}
    virtual void touchesEnded(const TouchSet& touches, const Event& event) {}
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    virtual void reset() {}

    void setState(GestureState state);
    static double now();
    // One pending call on the run loop (a press that lasts, a tap that does not follow);
    // it does not run once the recogniser is gone, cancelled or reset.
    void startTimer(double seconds, std::function<void(GestureRecognizer&)> fire);
    void cancelTimer();

private:
    friend class View;
    void attach(const std::shared_ptr<View>& view) { view_ = view; }

    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    std::weak_ptr<View> view_;  // the view it is attached to (which owns it)
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::shared_ptr<Timer> timer_;
    TouchSet touches_;    // touches it follows now
    Point lastLocation_;  // window coordinates
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

}  // namespace platform
