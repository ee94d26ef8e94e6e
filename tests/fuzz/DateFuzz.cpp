// Date text → Date → text → Date with the patterns the app uses: what parseDate accepts,
// formatDate writes and parseDate reads back the same.

#include <cmath>

#include "platform/foundation/Date.h"
#include "tests/fuzz/FuzzSupport.h"

// The first byte chooses the pattern and, by its top bit, the utc flag; the rest is the text.
// Empty input and text that parseDate refuses end the run without a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    static const std::string_view kPatterns[] = {"yyyy-MM-dd HH:mm:ss",       "yyyy-MM-dd",      "yyyyMMddHHmmss",
                                                 "yyyy-MM-dd'T'HH:mm:ss.SSS", "MM/dd/yy h:mm a", "HH:mm",
                                                 "yyyy'年'M'月'd'日'"};
    if (size < 1) return 0;
    std::string_view pattern = kPatterns[data[0] % std::size(kPatterns)];
    // The one byte serves both choices: 0x81 is 129, and 129 % 7 = 3 takes the fourth pattern,
    // with utc true.
    bool utc = data[0] & 0x80;
    std::string_view text = textOf(data + 1, size - 1);
    auto date = platform::parseDate(text, pattern, utc);
    if (!date) return 0;
    require(std::isfinite(date->timeIntervalSince1970), "a parsed date is not finite");
    std::string written = platform::formatDate(*date, pattern, utc);
    auto back = platform::parseDate(written, pattern, utc);
    require(back.has_value(), "formatDate writes what parseDate refuses");
    // Texts are compared, not instants: a local time repeated when clocks go back names two
    // instants.
    require(platform::formatDate(*back, pattern, utc) == written, "the date changed through formatDate");
    return 0;
}
