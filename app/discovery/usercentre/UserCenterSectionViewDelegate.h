#pragma once
// What the user centre hears from its counters: the subscribed-tag count's outcome,
// 1 some tags, 0 none, 2 the count failed.

namespace tavo {

class UserCenterSectionViewDelegate {
public:
    virtual ~UserCenterSectionViewDelegate() = default;
    virtual void notificationVCSubscritionNumber(int result) {}
    // False when the delegate does not take the count (its answer then changes nothing).
    virtual bool respondsToSubscritionNumber() const { return true; }
};

}  // namespace tavo
