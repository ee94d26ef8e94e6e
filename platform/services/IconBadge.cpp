#include "platform/services/IconBadge.h"

#include "platform/foundation/Singleton.h"
#include "platform/services/StateFile.h"

namespace platform {

std::shared_ptr<IconBadge> IconBadge::sharedInstance() { return platform::sharedInstance<IconBadge>(); }

IconBadge::IconBadge() {
    if (auto stored = StateFile::named("badge").read()) number_ = (*stored)["number"].integerValue();
    kept_ = number_;
}

void IconBadge::setNumber(long long number) {
    if (number < 0) number = 0;  // the icon shows no negative counts
    number_ = number;
    // Every launch and every return to the front sets 0: a number the file already holds is
    // not written again (a durable write waits for the disk, on the main thread).
    if (kept_ == number) return;
    if (StateFile::named("badge").write(Value(Dictionary{{"number", number}}))) kept_ = number;
}

}  // namespace platform
