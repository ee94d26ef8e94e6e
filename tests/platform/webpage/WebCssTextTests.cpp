// Style sheet text as litehtml reads it: comments erased from each "/*" to the next "*/",
// the search starting over so that an erased comment's neighbours may open another.
#include <gtest/gtest.h>

#include "platform/webpage/WebCssText.h"

namespace {

TEST(WebCssTextTest, CommentsAreErasedAsLitehtmlErasesThem) {
    struct Case {
        const char* css;
        const char* kept;
        bool unclosed;
    };
    const Case cases[] = {
        {"p{color:red}", "p{color:red}", false},
        {"flo/**/at:left", "float:left", false},
        {"/**/", "", false},
        {"a/*b*/c/*d*/e", "ace", false},
        {"a//*b*/*c*/d", "ad", false},  // the "/" and "*" around the first comment open a second
        {"a//*b*/*c", "a", true},
        {" /*", " ", true},
        {"/*/", "", true},
        {"a*/b", "a*/b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.css);
        EXPECT_EQ(platform::withoutCssComments(c.css), c.kept);
        EXPECT_EQ(platform::endsInCssComment(c.css), c.unclosed);
    }
}

}  // namespace
