#pragma once
// What matching a style sheet's selectors against a page may cost litehtml, from what a
// scan of the page saw of its elements.
//
// litehtml tests every selector on every element, from its rightmost compound leftwards.
// For a descendant combinator ("div p") it tries each ancestor that matches the compound to
// the left in turn, and from each tries the rest of the selector again; for a general
// sibling one ("h1 ~ p") each earlier sibling. A selector that fails only at its left end
// ("p div div div ... span" over nesting of divs) so tries every chain of matching
// ancestors: a few dozen compounds over nesting within the depth limit never finish.
//
// The estimate is an upper bound on the compounds tested: for each selector, the elements
// its rightmost compound may match times, for each step leftwards, the places looked at
// (every ancestor, every sibling, or one) times the chains that reach that step. The chains
// through a compound grow by at most as many of its matches as can be ancestors of one
// element (the most of them open at once in the page) or siblings of one (the most
// children of one element), and a compound matches at most as many elements as the least
// frequent of its tag, classes and id. Attribute tests, pseudo-classes and "*" narrow
// nothing. A test of a place counted among siblings (":nth-child", ":last-of-type" ...) and the
// search for the sibling just before ("h1 + p") walk the siblings, so cost more than one.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// What a selector's simple parts could match in one page.
struct WebElementMarks {
    struct Count {
        std::size_t elements = 0;  // in the page
        std::size_t mostOpen = 0;  // open at once: the most ancestors of one element
    };
    std::size_t elements = 0;                        // all of them
    std::size_t depth = 0;                           // ancestors of one element, at most
    std::size_t siblings = 0;                        // children of one element, at most
    Count unreadable;                                // a class or id with a character reference, or many classes: any
    std::unordered_map<std::string, Count> tags;     // lowercase
    std::unordered_map<std::string, Count> classes;  // as written
    std::unordered_map<std::string, Count> ids;
};

struct WebSelectorCost {
    std::size_t selectors = 0;      // what litehtml tests on every element
    std::size_t compounds = 0;      // in all
    std::size_t mostCompounds = 0;  // in one selector (litehtml copies a selector's left part at each)
    double steps = 0;               // compounds tested by backtracking, at most
    double declarations = 0;        // copied to the elements the rules may match, at most

    // The selectors of `styleSheet` (a style element's text) over a page of `marks`.
    static WebSelectorCost of(std::string_view styleSheet, const WebElementMarks& marks);
};

}  // namespace platform
