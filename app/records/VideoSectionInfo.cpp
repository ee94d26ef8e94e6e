/*
 * Renders a day section as one line of text: its date in UTC and its stored count, without the
 * members.
 */
#include "app/records/VideoSectionInfo.h"

#include "platform/foundation/Text.h"

namespace tavo {

std::string VideoSectionInfo::description() const {
    return "sectionDate = " + platform::formatDate(sectionDate_, "yyyy-MM-dd HH:mm:ss", /*utc=*/true) +
           " +0000;numbersOfObject = " + std::to_string(numberOfObjects_);
}

}  // namespace tavo
