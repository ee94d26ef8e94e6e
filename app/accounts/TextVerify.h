#pragma once
// What the sign-in forms ask of a text field: its text without blanks and line ends at
// either end, and whether that leaves nothing.

#include <string>

#include "platform/ui/TextField.h"

namespace tavo {

struct TextVerify {
    static std::string trimTextWhiteSpace(const platform::TextField& field);
    static bool isTextNil(const platform::TextField& field);
    // A text the passport takes as no answer at all: empty or one blank.
    static bool isEmptyOrSingleBlank(const std::string& text) { return text.empty() || text == " "; }
};

}  // namespace tavo
