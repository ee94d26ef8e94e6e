/*
 * Builds a toolbar, places it above the keyboard as notifications arrive and moves the focus
 * through a list of text fields. showBar starts a session by registering for the notifications and
 * making a field current. The previous and next buttons go through moveTo, which shifts the focus
 * and calls showBar again to bring the buttons up to date. hiddenKeyBoard ends the session, and a
 * later showBar registers anew.
 */
#include "app/kit/KeyBoardTopBar.h"

#include <algorithm>
#include <cstdlib>

#include "app/kit/ShellKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kHideDuration = 0.3;
constexpr double kStatusBarGap = 20;
}  // namespace

std::shared_ptr<KeyBoardTopBar> KeyBoardTopBar::init() {
    auto bar = make<KeyBoardTopBar>();
    // On a screen 568 points tall this frame starts just past the bottom edge, where the bar waits
    // for its first keyboardDidShow.
    bar->view_ = make<Toolbar>(Rect{0, 568, 320, Toolbar::kHeight});
    bar->view_->setTintColor(Color::white(0.1, 0.85));  // the black translucent bar
    // The toolbar may outlive the bar in a screen's view: its items hold the bar weakly.
    auto call = [weak = bar->weakFromThis<KeyBoardTopBar>()](void (KeyBoardTopBar::*operation)()) {
        return [weak, operation](BarButtonItem&) {
            // The locked pointer keeps the bar alive through the call. shared_ptr has no ->*
            // operator, hence the get().
            if (auto self = weak.lock()) (self.get()->*operation)();
        };
    };
    bar->prevButtonItem_ = BarButtonItem::withTitle(shell::kKeyboardPrevious, call(&KeyBoardTopBar::showPrevious));
    bar->nextButtonItem_ = BarButtonItem::withTitle(shell::kKeyboardNext, call(&KeyBoardTopBar::showNext));
    bar->spaceButtonItem_ = BarButtonItem::flexibleSpace();
    bar->hiddenButtonItem_ = BarButtonItem::withTitle(shell::kKeyboardHide, call(&KeyBoardTopBar::hiddenKeyBoard));
    bar->view_->setItems({bar->prevButtonItem_, bar->nextButtonItem_, bar->spaceButtonItem_, bar->hiddenButtonItem_});
    return bar;
}

std::shared_ptr<KeyBoardTopBar> KeyBoardTopBar::initWithFlag(bool flag) {
    auto bar = init();
    bar->flag_ = flag;
    return bar;
}

KeyBoardTopBar::~KeyBoardTopBar() {
    unregisterKeyboardEvent();
    delegate_.reset();
}

void KeyBoardTopBar::registerKeyboardEvent() {
    // showBar comes here on each change of field, so without this test the handlers would pile up
    // and run several times for one notification.
    if (registered_) return;
    auto& center = NotificationCenter::defaultCenter();
    // The handler holds a plain this, so the observations must not outlive the bar. The destructor
    // drops them through unregisterKeyboardEvent.
    auto onShow = [this](const Notification& notification) { keyboardDidShow(notification); };
    observations_.push_back(center.addObserver(this, kKeyboardDidShowNotification, nullptr, onShow));
    // atof reads the leading number, so "5.1.1" gives 5.1, and "10.0" compares as ten where a
    // string comparison would put it before "5.0".
    if (std::atof(Device::current()->systemVersion().c_str()) >= 5.0)
        observations_.push_back(center.addObserver(this, kKeyboardDidChangeFrameNotification, nullptr, onShow));
    registered_ = true;
}

void KeyBoardTopBar::unregisterKeyboardEvent() {
    if (!registered_) return;
    observations_.clear();
    registered_ = false;
}

void KeyBoardTopBar::keyboardDidShow(const Notification& notification) {
    Rect keyboard = rectFromValue(notification.userInfo.get(kKeyboardFrameEndKey));
    Rect frame = view_->frame();
    // A bar 44 high over a keyboard whose top is at 352 goes to 352 - 44 - 20 = 288. Its x and
    // width stay as they are.
    view_->setFrame({frame.x(), keyboard.y() - frame.height() - kStatusBarGap, frame.width(), frame.height()});
}

int KeyBoardTopBar::currentIndex() const {
    // Compares pointers, so a field is found by identity and not by its text.
    auto found = std::find(textFields_.begin(), textFields_.end(), currentTextField_);
    return found == textFields_.end() ? -1 : int(found - textFields_.begin());
}

void KeyBoardTopBar::showBar(const std::shared_ptr<TextField>& textField) {
    registerKeyboardEvent();
    currentTextField_ = textField;
    if (allowShowPreAndNext_)
        view_->setItems({prevButtonItem_, nextButtonItem_, spaceButtonItem_, hiddenButtonItem_});
    else
        view_->setItems({spaceButtonItem_, hiddenButtonItem_});
    // Of three fields, the first enables just next, the last just previous and the middle one
    // both. A field outside the list gives -1 and disables both. The size is cast to int before 1
    // is taken off, as an empty list would otherwise wrap around.
    int index = currentIndex();
    prevButtonItem_->setEnabled(index >= 1);
    nextButtonItem_->setEnabled(index >= 0 && index < int(textFields_.size()) - 1);
}

// The index must be valid and a current field set: showPrevious and showNext check the index
// before they call.
void KeyBoardTopBar::moveTo(int index) {
    currentTextField_->resignFirstResponder();
    // A copy of the pointer, so the field stays alive even if a focus handler replaces the list.
    auto next = textFields_[index];
    next->becomeFirstResponder();
    showBar(next);
}

void KeyBoardTopBar::showPrevious() {
    int index = currentIndex();
    if (index > 0) moveTo(index - 1);
}

void KeyBoardTopBar::showNext() {
    int index = currentIndex();
    if (index >= 0 && index < int(textFields_.size()) - 1) moveTo(index + 1);
}

void KeyBoardTopBar::hiddenKeyBoard() {
    // The screen puts its layout back before the field gives up the focus. The current field is
    // kept, so currentIndex still finds it after the bar is hidden.
    if (auto delegate = delegate_.lock()) delegate->resetView();
    if (currentTextField_) currentTextField_->resignFirstResponder();
    View::animate(kHideDuration, [this] { view_->setFrame({0, 800, 320, Toolbar::kHeight}); });
    unregisterKeyboardEvent();
}

}  // namespace tavo
