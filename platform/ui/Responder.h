#pragma once
// The responder chain: touches a view does not handle go to its next responder (its
// superview, or a controller that inserts itself), and typed text goes to the one first
// responder. Controls and other touch-handling views override the touch operations; text views override
// canBecomeFirstResponder, insertText and deleteBackward.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Touch.h"

namespace platform {

class Responder : public Object {
    TAVO_OBJECT(Responder, Object)
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // By default each passes the touches on along the chain.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Asks the current first responder to resign first; false when either refuses.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> firstResponder();

    // Typed text from the keyboard (after input-method composition) and the erase key.
    virtual void insertText(const std::string& text) {}
    virtual void deleteBackward() {}
    // Text an input method is still composing (empty when it ends); the committed text
    // comes through insertText.
    virtual void setMarkedText(const std::string& text) {}

protected:
    // Hooks for subclasses when the first-responder status changes.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

}  // namespace platform
