/*
 * Keeps one decision per capture medium, loaded from the state file at creation and written back
 * whenever it changes. A request either finds a decision and has its answer posted, or joins the
 * medium's waiting list. That list is emptied by answerPrompt(), called from outside or posted by
 * the request itself when a prompt answer is set. The status is stored before the waiting answers
 * are posted.
 */
#include "platform/services/CapturePermissions.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/StateFile.h"

namespace platform {
namespace {

const char* keyOf(CaptureMedium medium) { return medium == CaptureMedium::Camera ? "camera" : "microphone"; }

StateFile stateFile() { return StateFile::named("capturePermissions"); }

}  // namespace

std::shared_ptr<CapturePermissions> CapturePermissions::sharedInstance() {
    return platform::sharedInstance<CapturePermissions>();
}

CapturePermissions::CapturePermissions() {
    auto stored = stateFile().read();
    if (!stored) return;
    for (CaptureMedium medium : {CaptureMedium::Camera, CaptureMedium::Microphone}) {
        std::int64_t code = (*stored)[keyOf(medium)].integerValue();
        // A code outside the enumeration is skipped, so a stored 4 or -1 leaves the medium not
        // determined. Authorized (3) serves as the upper bound and has to stay the last
        // enumerator.
        if (code >= 0 && code <= static_cast<int>(CaptureAuthorization::Authorized))
            statuses_[medium] = static_cast<CaptureAuthorization>(code);
    }
}

CaptureAuthorization CapturePermissions::status(CaptureMedium medium) const {
    auto it = statuses_.find(medium);
    return it == statuses_.end() ? CaptureAuthorization::NotDetermined : it->second;
}

void CapturePermissions::requestAccess(CaptureMedium medium, Answer answer) {
    CaptureAuthorization current = status(medium);
    if (current != CaptureAuthorization::NotDetermined) {
        bool granted = current == CaptureAuthorization::Authorized;
        RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
        return;
    }
    // Joins the list before the prompt answer is posted, because answerPrompt() does nothing for a
    // medium with no one waiting. Of two requests made in the same turn, the first posted call
    // answers both and the second finds the list empty.
    waiting_[medium].push_back(std::move(answer));
    if (promptAnswer_) {
        RunLoop::main().post([weak = weakFromThis<CapturePermissions>(), medium, granted = *promptAnswer_] {
            if (auto self = weak.lock()) self->answerPrompt(medium, granted);
        });
    }
}

void CapturePermissions::setStatus(CaptureMedium medium, CaptureAuthorization status) {
    statuses_[medium] = status;
    save();
}

bool CapturePermissions::hasPendingPrompt(CaptureMedium medium) const {
    auto it = waiting_.find(medium);
    return it != waiting_.end() && !it->second.empty();
}

bool CapturePermissions::answerPrompt(CaptureMedium medium, bool granted) {
    if (!hasPendingPrompt(medium)) return false;
    decide(medium, granted);
    return true;
}

void CapturePermissions::decide(CaptureMedium medium, bool granted) {
    setStatus(medium, granted ? CaptureAuthorization::Authorized : CaptureAuthorization::Denied);
    // The status is already set here, so a request made from inside one of these answers takes the
    // known-status path instead of waiting again.
    std::vector<Answer> answers = std::move(waiting_[medium]);
    waiting_.erase(medium);
    for (Answer& answer : answers) RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
}

void CapturePermissions::save() const {
    Dictionary values;
    // The enumerator's number is what the file holds, so reordering CaptureAuthorization would
    // change the meaning of files already written.
    for (const auto& [medium, status] : statuses_) values.set(keyOf(medium), static_cast<int>(status));
    // A failed write is logged by the state file; the decisions hold for this run.
    (void)stateFile().write(Value(std::move(values)));
}

}  // namespace platform
