#include "platform/webpage/WebSelectorCost.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/webpage/WebCssText.h"

namespace platform {

namespace {

// Past this the estimate is as good as endless; products stay finite (never inf × 0).
constexpr double kEndless = 1e30;

bool isCssBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isCombinator(char c) { return c == '>' || c == '+' || c == '~'; }
bool isNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '-' || c == '_' || u >= 0x80;
}

// Just past what the bracket or quote at `at` opens, or the end.
std::size_t pastClosing(std::string_view text, std::size_t at) {
    char open = text[at];
    char close = open == '(' ? ')' : open == '[' ? ']' : open;
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (i > at && text[i] == close && --depth < 0) return i + 1;
        if (i > at && text[i] == open && open != close) ++depth;
    }
    return text.size();
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isCssBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isCssBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What one compound ("div.a#b:hover") may match: elements, and ancestors of one element;
// and what one test of it costs.
struct Reach {
    double elements;
    double ancestors;
    double test = 1;
};

Reach reachOf(std::string_view compound, const WebElementMarks& marks) {
    Reach reach{double(marks.elements), double(marks.depth)};
    auto narrow = [&](const WebElementMarks::Count& count, const WebElementMarks::Count& extra) {
        reach.elements = std::min(reach.elements, double(count.elements + extra.elements));
        reach.ancestors = std::min(reach.ancestors, double(count.mostOpen + extra.mostOpen));
    };
    auto lookUp = [&](const std::unordered_map<std::string, WebElementMarks::Count>& counts, const std::string& name,
                      const WebElementMarks::Count& extra) {
        auto found = counts.find(name);
        narrow(found == counts.end() ? WebElementMarks::Count{} : found->second, extra);
    };
    // A name is trusted only where it plainly ends: an escape may make it another.
    auto nameEnd = [&](std::size_t from) {
        std::size_t end = from;
        while (end < compound.size() && isNameChar(compound[end])) ++end;
        bool plain = end > from &&
                     (end == compound.size() || std::string_view(".#[:").find(compound[end]) != std::string_view::npos);
        return std::pair{end, plain};
    };
    // A place counted among siblings (":nth-child", ":first-of-type" ...) is found by walking
    // them: measured, half the siblings' worth of tests (":first-child" and ":last-child"
    // look at one).
    for (std::string_view place : {":nth-", "-of-type"})
        if (compound.find(place) != std::string_view::npos) reach.test = std::max(1.0, double(marks.siblings) / 2);
    auto [tagEnd, plainTag] = nameEnd(0);
    if (plainTag) lookUp(marks.tags, lowercased(compound.substr(0, tagEnd)), {});
    for (std::size_t i = tagEnd; i < compound.size();) {
        char c = compound[i];
        if (c == '.' || c == '#') {
            auto [end, plain] = nameEnd(i + 1);
            if (plain)
                lookUp(c == '.' ? marks.classes : marks.ids, std::string(compound.substr(i + 1, end - i - 1)),
                       marks.unreadable);
            i = std::max(end, i + 1);
        } else if (c == '(' || c == '[' || c == '"' || c == '\'') {
            i = pastClosing(compound, i);  // what a pseudo-class or an attribute test holds narrows nothing
        } else {
            ++i;
        }
    }
    return reach;
}

// A selector's compounds from right to left, each with the combinator to its left (the
// leftmost's is unused).
struct Step {
    std::string_view compound;
    char combinator;
};

std::vector<Step> stepsOf(std::string_view selector) {
    std::vector<Step> steps;
    char pending = 0;
    for (std::size_t i = 0; i < selector.size();) {
        char c = selector[i];
        if (isCssBlank(c)) {
            if (pending == 0) pending = ' ';
            ++i;
        } else if (isCombinator(c)) {
            pending = c;
            ++i;
        } else {
            std::size_t start = i;
            while (i < selector.size() && !isCssBlank(selector[i]) && !isCombinator(selector[i])) {
                char here = selector[i];
                i = here == '(' || here == '[' || here == '"' || here == '\'' ? pastClosing(selector, i) : i + 1;
            }
            steps.push_back({selector.substr(start, i - start), pending == 0 ? ' ' : pending});
            pending = 0;
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// The compounds litehtml may test for one selector over the page, past the rightmost's own
// plain test on each element.
double backtrackingOf(const std::vector<Step>& steps, std::string_view selector, const WebElementMarks& marks) {
    if (steps.empty()) return 0;
    Reach right = reachOf(steps.front().compound, marks);
    double depth = double(marks.depth), siblings = double(marks.siblings);
    // The chains reaching a step: ancestors taken by descendant steps lie at distinct levels,
    // so their choices are bounded both by each step's matches and by the levels there are.
    double ancestorChoices = 1, siblingChoices = 1, chains = 1, tested = 0;
    double levelChoices = 1;  // ways of choosing as many levels as descendant steps so far
    std::size_t ancestorSteps = 0;
    for (std::size_t k = 1; k < steps.size() && chains > 0; ++k) {
        Reach left = reachOf(steps[k].compound, marks);
        switch (steps[k - 1].combinator) {
            case ' ':
                tested += chains * depth * left.test;
                ancestorChoices = std::min(kEndless, ancestorChoices * std::min(depth, left.ancestors));
                ++ancestorSteps;
                levelChoices = std::min(
                    kEndless, levelChoices * std::max(0.0, depth - double(ancestorSteps - 1)) / double(ancestorSteps));
                break;
            case '~':
                tested += chains * siblings * left.test;
                siblingChoices = std::min(kEndless, siblingChoices * std::min(siblings, left.elements));
                break;
            case '+':
                // The sibling before is found by walking the siblings from the first: measured,
                // a fifth of a test each.
                tested += chains * (siblings / 5 + left.test);
                siblingChoices *= std::min(1.0, left.elements);
                break;
            default:  // the parent
                tested += chains * left.test;
                siblingChoices *= std::min(1.0, left.elements);
                break;
        }
        chains = std::min(kEndless, std::min(ancestorChoices, levelChoices) * siblingChoices);
        tested = std::min(tested, kEndless);
    }
    // A selector with a pseudo-class is matched a second time with it. The rightmost's own
    // test on every element counts only where it walks the siblings (the limit of selectors
    // × elements holds the rest).
    double passes = selector.find(':') == std::string_view::npos ? 1 : 2;
    double own = right.test > 1 ? right.test : 0;
    return std::min(kEndless, passes * right.elements * (own + tested));
}

}  // namespace

WebSelectorCost WebSelectorCost::of(std::string_view styleSheet, const WebElementMarks& marks) {
    WebSelectorCost cost;
    // Comments go first, as litehtml takes them out.
    std::string text = withoutCssComments(styleSheet);
    std::string_view css = text;
    // A rule's block is passed over; an at-rule's block (@media ...) holds rules of its own.
    for (std::size_t i = 0; i < css.size();) {
        std::size_t stop = css.find_first_of("{;}", i);
        if (stop == std::string_view::npos) break;
        std::string_view prelude = withoutBlanks(css.substr(i, stop - i));
        if (css[stop] != '{' || (!prelude.empty() && prelude.front() == '@')) {
            i = stop + 1;
            continue;
        }
        // litehtml ends a rule's block at the first "}", whatever braces it holds.
        std::size_t close = css.find('}', stop);
        std::size_t end = close == std::string_view::npos ? css.size() : close + 1;
        std::string_view block = css.substr(stop, end - stop);
        double declarations = double(std::count(block.begin(), block.end(), ';') + 1);
        // Every comma parts selectors, as litehtml reads them.
        for (std::size_t from = 0; from <= prelude.size();) {
            std::size_t comma = std::min(prelude.find(',', from), prelude.size());
            std::string_view selector = withoutBlanks(prelude.substr(from, comma - from));
            auto steps = stepsOf(selector);
            ++cost.selectors;
            cost.compounds += steps.size();
            cost.mostCompounds = std::max(cost.mostCompounds, steps.size());
            cost.steps = std::min(kEndless, cost.steps + backtrackingOf(steps, selector, marks));
            // A selector matches where its rightmost compound does, and nowhere when one
            // of its compounds matches nothing.
            bool matchesSome = std::all_of(steps.begin(), steps.end(), [&](const Step& step) {
                return reachOf(step.compound, marks).elements > 0;
            });
            if (matchesSome && !steps.empty()) {
                Reach right = reachOf(steps.front().compound, marks);
                cost.declarations += declarations * right.elements;
            }
            from = comma + 1;
        }
        i = end;
    }
    return cost;
}

}  // namespace platform
