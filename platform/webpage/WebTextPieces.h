#pragma once
// How the web view cuts a page's text into the pieces litehtml lays out one by one: runs of
// Latin letters, each CJK character on its own (closing punctuation kept on the character
// before it and opening punctuation on the one after, so that no line starts with "。" or
// ends with "「"), and blanks.
//
// A run of spaces is one piece: where blanks collapse it shows as the one space it always
// showed, and where they are kept (white-space: pre) it is as wide as its spaces. A page of
// blanks is then a few pieces, not one element per byte. Tabs, line feeds, returns and form
// feeds stay one piece each: the kept forms widen each tab and break the line at each feed.

#include <functional>
#include <string_view>

namespace platform {

void splitWebText(std::string_view text, const std::function<void(std::string_view word)>& onWord,
                  const std::function<void(std::string_view blank)>& onBlank);

}  // namespace platform
