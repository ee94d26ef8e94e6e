#pragma once
// Camera and microphone permission, as the phone's privacy settings keep it.
//
// Each medium has a status: not determined until the user answered once, then authorised
// or denied (restricted: denied by a policy the user cannot change). A request on an
// undetermined medium asks the user; here the answer comes from the prompt answer the
// driver or a test set (setPromptAnswer), or waits until answerPrompt() when none is set
// ("ask" mode). The decision is stored in the services' state file "capturePermissions",
// and every request is answered on a later turn of the main run loop, also when the status
// was already known. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

enum class CaptureMedium { Camera, Microphone };
enum class CaptureAuthorization { NotDetermined, Restricted, Denied, Authorized };

class CapturePermissions final : public Object {
    TAVO_OBJECT(CapturePermissions, Object)
public:
    using Answer = std::function<void(bool granted)>;

    static std::shared_ptr<CapturePermissions> sharedInstance();

    CapturePermissions();

    CaptureAuthorization status(CaptureMedium medium) const;
    void requestAccess(CaptureMedium medium, Answer answer);

    // Driver and tests: the status itself (stored), and what the user answers when asked
    // (nothing: requests wait for answerPrompt). A desktop has no privacy prompt, so the
    // user grants by default.
    void setStatus(CaptureMedium medium, CaptureAuthorization status);
    void setPromptAnswer(std::optional<bool> granted) { promptAnswer_ = granted; }
    // Answers the requests waiting on `medium`; false when none waits.
    bool answerPrompt(CaptureMedium medium, bool granted);
    bool hasPendingPrompt(CaptureMedium medium) const;

private:
    void decide(CaptureMedium medium, bool granted);
    void save() const;

    std::map<CaptureMedium, CaptureAuthorization> statuses_;  // main thread
    std::map<CaptureMedium, std::vector<Answer>> waiting_;    // asked, not yet answered; main thread
    std::optional<bool> promptAnswer_ = true;                 // main thread
};

}  // namespace platform
