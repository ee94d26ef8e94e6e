#include "platform/services/IconBadge.h"

#include "platform/foundation/Singleton.h"
#include "platform/services/StateFile.h"

namespace platform {

std::shared_ptr<IconBadge> IconBadge::sharedInstance() { return platform::sharedInstance<IconBadge>(); }

IconBadge::IconBadge() {
    if (auto stored = StateFile::named("badge").read()) number_ = (*stored)["number"].integerValue();
}

void IconBadge::setNumber(long long number) {
    if (number < 0) number = 0;  // the icon shows no negative counts
    number_ = number;
    StateFile::named("badge").write(Value(Dictionary{{"number", number}}));
}

}  // namespace platform
