#pragma once
// What the no-subscription cell tells the user centre: its recommended tags came (true) or
// could not come with nothing to show (false), and a tag was subscribed to.

namespace tavo {

class UnSubScriptionViewDelegate {
public:
    virtual ~UnSubScriptionViewDelegate() = default;
    virtual void notificationToVCOver(bool loaded) {}
    virtual void subToUser() {}
    virtual bool respondsToNotificationToVCOver() const { return true; }
    virtual bool respondsToSubToUser() const { return true; }
};

}  // namespace tavo
