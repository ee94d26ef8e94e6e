/*
 * Forwards each of the four touch calls to the next responder, ending silently where there is
 * none, and hands over the single first-responder status. That status is one weak pointer shared
 * by all responders, so a destroyed responder simply reads as none.
 */
#include "platform/ui/Responder.h"

namespace platform {
namespace {
std::weak_ptr<Responder>& current() {
    static std::weak_ptr<Responder> responder;  // main thread only
    return responder;
}
}  // namespace

void Responder::touchesBegan(const TouchSet& t, const Event& e) {
    if (auto next = nextResponder()) next->touchesBegan(t, e);
}
void Responder::touchesMoved(const TouchSet& t, const Event& e) {
    if (auto next = nextResponder()) next->touchesMoved(t, e);
}
void Responder::touchesEnded(const TouchSet& t, const Event& e) {
    if (auto next = nextResponder()) next->touchesEnded(t, e);
}
void Responder::touchesCancelled(const TouchSet& t, const Event& e) {
    if (auto next = nextResponder()) next->touchesCancelled(t, e);
}

std::shared_ptr<Responder> Responder::firstResponder() { return current().lock(); }

bool Responder::isFirstResponder() const { return current().lock().get() == this; }

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // This object's own consent is checked first, so its refusal leaves the old responder in
    // place.
    if (auto old = current().lock(); old && !old->resignFirstResponder()) return false;
    current() = sharedFromThis<Responder>();
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    // Cleared before the hook, which therefore no longer finds this object as first responder.
    current().reset();
    didResignFirstResponder();
    return true;
}

}  // namespace platform
