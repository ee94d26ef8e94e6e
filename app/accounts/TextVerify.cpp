/*
 * Answers both questions through one trimming, so a field holding only blanks counts as nil.
 */
#include "app/accounts/TextVerify.h"

#include "platform/foundation/Text.h"

namespace tavo {

std::string TextVerify::trimTextWhiteSpace(const platform::TextField& field) { return platform::trimmed(field.text()); }

bool TextVerify::isTextNil(const platform::TextField& field) { return trimTextWhiteSpace(field).empty(); }

}  // namespace tavo
