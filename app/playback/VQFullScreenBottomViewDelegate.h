#pragma once
// How the full-screen bottom bar tells the player about drags on its slider and asks for
// the login screen. Every operation is optional (the empty defaults).

namespace tavo {

class VQFullScreenBottomViewDelegate {
public:
    virtual ~VQFullScreenBottomViewDelegate() = default;
    virtual void bottomViewSliderTouchBegain() {}
    virtual void bottomViewSliderTouchMove(bool forward, double playTime) {}
    virtual void bottomViewSliderTouchEnd() {}
    virtual void showLoginVC() {}
};

}  // namespace tavo
