#include "platform/webpage/WebCssText.h"

namespace platform {

namespace {

// Erases the comments of `css` into `kept` as litehtml does; false where one is never closed.
bool eraseComments(std::string_view css, std::string& kept) {
    kept.reserve(css.size());
    for (std::size_t i = 0; i < css.size();) {
        // A comment starts with a "/*" in the text, or with a "/" kept before an erased
        // comment and the "*" after it.
        std::size_t after = 0;
        if (!kept.empty() && kept.back() == '/' && css[i] == '*') {
            kept.pop_back();
            after = i + 1;
        } else if (css.compare(i, 2, "/*") == 0) {
            after = i + 2;
        } else {
            kept.push_back(css[i++]);
            continue;
        }
        std::size_t close = css.find("*/", after);
        if (close == std::string_view::npos) return false;
        i = close + 2;
    }
    return true;
}

}  // namespace

std::string withoutCssComments(std::string_view css) {
    std::string kept;
    eraseComments(css, kept);
    return kept;
}

bool endsInCssComment(std::string_view css) {
    std::string kept;
    return !eraseComments(css, kept);
}

}  // namespace platform
