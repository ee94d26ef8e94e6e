#include "platform/webpage/WebPageScan.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/webpage/WebCssText.h"
#include "platform/webpage/WebStyleSheet.h"
#include "platform/webpage/WebTextPieces.h"

namespace platform {

namespace web_page_scan {

// What an element carries besides its tag that selectors may pick it by. The parser's
// copies of an element (formatting opened again) carry them too.
struct Marks {
    std::vector<std::string> classes;
    std::string id;
    bool unreadable = false;  // a class or id with a character reference, or many classes: any
};

}  // namespace web_page_scan

namespace {

using web_page_scan::Marks;

using Names = std::unordered_set<std::string_view>;

bool among(const Names& names, std::string_view name) { return names.count(name) != 0; }

// Elements without content.
const Names kVoid = {"area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",  "image",
                     "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr", "menuitem"};
// Their text is not markup; that of the first three is counted as the page's text.
const Names kRawText = {"textarea", "title", "plaintext", "script", "style", "xmp", "iframe", "noembed", "noframes"};
const Names kLaidOutRawText = {"textarea", "title", "plaintext"};
// Blanks in them are kept.
const Names kKeepsBlanks = {"pre", "listing", "textarea", "plaintext"};
// The formatting elements the parser opens again after a misnesting.
const Names kFormatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                           "nobr", "s", "small", "strike", "strong", "tt",   "u"};
// What a formatting element stops at when it is reopened.
const Names kMarkers = {"applet", "object", "marquee", "td", "th", "caption", "template"};
// Start tags that close an open p.
const Names kClosesP = {"address", "article", "aside",    "blockquote", "center", "details", "dialog",    "dir",
                        "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "form",      "h1",
                        "h2",      "h3",      "h4",       "h5",         "h6",     "header",  "hgroup",    "hr",
                        "main",    "menu",    "nav",      "ol",         "p",      "pre",     "section",   "summary",
                        "table",   "ul",      "li",       "dd",         "dt",     "listing", "plaintext", "xmp"};
// The parser's special elements: an end tag of another element does not close past them.
const Names kSpecial = {"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
                        "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
                        "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                        "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
                        "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                        "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
                        "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                        "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
                        "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
                        "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
                        "wbr",        "xmp"};
// Special elements that a new list item's search for the open one passes over.
const Names kItemWalkPassesOver = {"address", "div", "p"};
// Where a search for an open element in scope stops.
const Names kScope = {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};
const Names kTableScope = {"html", "table", "template"};
const Names kTableSections = {"tbody", "thead", "tfoot"};
const Names kCells = {"td", "th"};
const Names kOnlyInTables = {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr", "frame"};
const Names kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Start tags the parser leaves out of the tree in a page's body.
const Names kMerged = {"html", "head", "body", "frameset"};
// Start tags that end svg or math content (and font with color, face or size): the parser
// closes the foreign elements and reads the tag as HTML.
const Names kBreaksOutOfForeign = {
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};
// Foreign elements whose content is read as HTML again (annotation-xml only with an HTML
// encoding).
const Names kSvgIntegrationPoints = {"foreignobject", "desc", "title"};
const Names kMathIntegrationPoints = {"mi", "mo", "mn", "ms", "mtext"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    return true;
}

// NUL, the other control characters but the blanks, DEL and the C1 controls (in UTF-8):
// each is a parse error of its own.
bool isControlAt(std::string_view text, std::size_t i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) return !isBlank(char(c));
    if (c == 0x7F) return true;
    return c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80;
}

constexpr std::size_t kMostClasses = 32;

struct Tag {
    std::string name;  // lowercase
    Marks marks;
    std::size_t attributes = 0;
    bool presentational = false;  // color, face or size: a font that ends foreign content
    bool encodesHtml = false;     // encoding="text/html" (or XHTML): an annotation-xml read as HTML
    bool selfClosing = false;
    std::size_t end = 0;  // just past the ">", or the page's end when it has none
    bool closed = false;  // whether it has its ">"
};

// The tag whose name starts at `at` (past "<" or "</"), as the HTML tokenizer reads it.
Tag readTag(std::string_view page, std::size_t at) {
    Tag tag;
    std::size_t i = at;
    while (i < page.size() && !isBlank(page[i]) && page[i] != '/' && page[i] != '>') ++i;
    tag.name = lowercase(page.substr(at, i - at));
    while (i < page.size()) {
        char c = page[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '>') {
            tag.closed = true;
            tag.selfClosing = i > at && page[i - 1] == '/';
            tag.end = i + 1;
            return tag;
        } else if (c == '/') {
            ++i;
        } else {
            // An attribute: its name, then maybe "=" and a value.
            ++tag.attributes;
            std::size_t nameStart = i++;
            while (i < page.size() && !isBlank(page[i]) && page[i] != '/' && page[i] != '>' && page[i] != '=') ++i;
            std::string name = lowercase(page.substr(nameStart, i - nameStart));
            while (i < page.size() && isBlank(page[i])) ++i;
            std::string_view value;
            if (i < page.size() && page[i] == '=') {
                ++i;
                while (i < page.size() && isBlank(page[i])) ++i;
                std::size_t valueStart = i;
                if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
                    std::size_t close = std::min(page.find(page[i], i + 1), page.size());
                    value = page.substr(i + 1, close - i - 1);
                    i = std::min(close + 1, page.size());
                } else {
                    while (i < page.size() && !isBlank(page[i]) && page[i] != '>') ++i;
                    value = page.substr(valueStart, i - valueStart);
                }
            }
            if (name == "color" || name == "face" || name == "size") tag.presentational = true;
            if (name == "encoding") {
                std::string encoding = lowercase(value);
                tag.encodesHtml = encoding == "text/html" || encoding == "application/xhtml+xml";
            }
            if (name == "class" || name == "id") {
                if (value.find('&') != std::string_view::npos) tag.marks.unreadable = true;
                if (name == "id") tag.marks.id = std::string(value);
                for (std::size_t from = 0; name == "class" && from < value.size();) {
                    std::size_t end = from;
                    while (end < value.size() && !isBlank(value[end])) ++end;
                    // Past a few, the element is taken to have any class (the open elements
                    // copy their classes).
                    if (tag.marks.classes.size() == kMostClasses) tag.marks.unreadable = true;
                    if (end > from && !tag.marks.unreadable)
                        tag.marks.classes.emplace_back(value.substr(from, end - from));
                    from = end + 1;
                }
            }
        }
    }
    tag.end = page.size();
    return tag;
}

}  // namespace

// One pass over the page with a light model of the tree builder: the open elements, and the
// formatting elements it would open again.
class WebPageScan::Reader {
public:
    Reader(WebPageScan& scan, std::string_view page) : scan_(scan), page_(page), blanksKept_(mentionsWhiteSpace(page)) {
        scan_.html_.reserve(page.size());
    }

    void read() {
        // Past a limit the page is refused: the rest is not read.
        std::size_t textStart = 0;
        for (std::size_t at = page_.find('<'); at != std::string_view::npos && !overLimits();
             at = page_.find('<', textStart)) {
            text(textStart, at);
            textStart = markup(at);
        }
        if (!overLimits()) text(textStart, page_.size());
        // What the page leaves open ends with it (a foreign style's sheet among them).
        while (!open_.empty()) pop();
        if (!overLimits()) matchSelectors();
    }

private:
    // Where an element belongs: svg and math content is read by other rules than HTML's.
    enum class Space { Html, Svg, Math };
    struct Open {
        std::string name;
        std::size_t formatting = 0;  // its entry among the formatting elements, 0 for none
        Marks marks;
        std::size_t children = 0;  // elements and pieces of text
        Space space = Space::Html;
        bool integrationPoint = false;  // a foreign element whose content is read as HTML
        // A foreign style's text so far: litehtml takes the text inside one as a style sheet.
        std::optional<std::string> sheet;
    };
    struct Formatting {
        std::string name;  // empty for a marker
        std::size_t id = 0;
        Marks marks;
    };

    // What the selectors of the default style sheet and of the page's own may cost over the
    // elements read. Outside style sheets are never fetched (HtmlContainer::import_css).
    void matchSelectors() {
        marks_.elements = scan_.elements_;
        marks_.depth = scan_.depth_ + 2;  // html and body above
        marks_.siblings = mostChildren_;
        // The parser makes these whether the page has them or not.
        for (const char* always : {"html", "head", "body"}) {
            auto& count = marks_.tags[always];
            count.elements = std::max<std::size_t>(count.elements, 1);
            count.mostOpen = std::max<std::size_t>(count.mostOpen, 1);
        }
        static const std::string kDefault = webDefaultStyleSheet();
        auto ours = WebSelectorCost::of(kDefault, marks_);
        scan_.selectorTests_ = ours.steps;
        scan_.declarationsApplied_ = ours.declarations;
        for (std::string_view sheet : styleSheets_) {
            auto cost = WebSelectorCost::of(sheet, marks_);
            scan_.styleRules_ += cost.selectors;
            scan_.compounds_ += cost.compounds;
            scan_.mostCompounds_ = std::max(scan_.mostCompounds_, cost.mostCompounds);
            scan_.selectorTests_ += cost.steps;
            scan_.declarationsApplied_ += cost.declarations;
        }
    }

    // An element was made: counted by what selectors pick it by, and as a child.
    void made(const std::string& name, const Marks& marks) {
        ++marks_.tags[name].elements;
        for (const auto& c : marks.classes) ++marks_.classes[c].elements;
        if (!marks.id.empty()) ++marks_.ids[marks.id].elements;
        if (marks.unreadable) ++marks_.unreadable.elements;
        addChildren(1);
    }

    void addChildren(std::size_t count) {
        std::size_t& children = open_.empty() ? rootChildren_ : open_.back().children;
        children += count;
        mostChildren_ = std::max(mostChildren_, children);
    }

    // An element opened or closed: how many of each mark are open at once.
    void countOpen(const Open& open, int change) {
        auto count = [change](std::unordered_map<std::string, WebElementMarks::Count>& counts,
                              std::unordered_map<std::string, std::size_t>& now, const std::string& key) {
            std::size_t& here = now[key];
            here = std::size_t(long(here) + change);
            auto& total = counts[key];
            total.mostOpen = std::max(total.mostOpen, here);
        };
        count(marks_.tags, openTags_, open.name);
        for (const auto& c : open.marks.classes) count(marks_.classes, openClasses_, c);
        if (!open.marks.id.empty()) count(marks_.ids, openIds_, open.marks.id);
        if (open.marks.unreadable) {
            openUnreadable_ = std::size_t(long(openUnreadable_) + change);
            marks_.unreadable.mostOpen = std::max(marks_.unreadable.mostOpen, openUnreadable_);
        }
    }

    static bool mentionsWhiteSpace(std::string_view page) {
        for (std::size_t at = page.find_first_of("wW"); at != std::string_view::npos;
             at = page.find_first_of("wW", at + 1))
            if (startsWithIgnoringCase(page, at, "white-space")) return true;
        return false;
    }

    bool overLimits() const { return scan_.excess().has_value(); }

    // The text from `from` to `to`, copied to the page litehtml gets.
    void text(std::size_t from, std::size_t to) {
        if (from >= to) return;
        std::string_view run = page_.substr(from, to - from);
        bool blankOnly = std::all_of(run.begin(), run.end(), isBlank);
        bool kept = blanksKept_ || keepsBlanks();
        if (blankOnly && !kept) run = run.substr(0, 1);
        scan_.html_.append(run);
        gatherSheetText(run);
        // Within a select, text goes in as it is, no formatting element opened again for it.
        if (!foreignRulesFor(nullptr) && !inSelect()) reopenFormatting();
        std::size_t pieces = scan_.textPieces_;
        countText(run, kept);
        addChildren(scan_.textPieces_ - pieces);
    }

    // Text within a foreign style belongs to its sheet.
    void gatherSheetText(std::string_view text) {
        if (openForeignSheets_ == 0) return;
        auto style = std::find_if(open_.rbegin(), open_.rend(), [](const Open& o) { return o.sheet.has_value(); });
        style->sheet->append(text);
    }

    void countText(std::string_view run, bool blanksMeasured) {
        if (std::all_of(run.begin(), run.end(), isBlank)) {
            // litehtml makes a text of blanks alone into one element per blank.
            scan_.textPieces_ += run.size();
            scan_.measuredText_ += blanksMeasured ? run.size() : 1;
            return;
        }
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (run[i] == '&' || isControlAt(run, i)) {
                ++scan_.errorSources_;
                // A reference may be a blank that cuts a word in two.
                if (run[i] == '&') scan_.textPieces_ += 2;
            }
        }
        splitWebText(
            run,
            [this](std::string_view word) {
                ++scan_.textPieces_;
                scan_.measuredText_ += word.size();
            },
            [this, blanksMeasured](std::string_view blank) {
                ++scan_.textPieces_;
                scan_.measuredText_ += blanksMeasured ? blank.size() : 1;
            });
    }

    // Markup starting at the "<" at `at`: copied through; where the page goes on.
    std::size_t markup(std::size_t at) {
        std::size_t next = at + 1;
        if (page_.substr(at, 4) == "<!--") {
            std::size_t close = page_.find("-->", at + 4);
            return comment(at, close == std::string_view::npos ? page_.size() : close + 3);
        }
        if (page_.compare(at, 9, "<![CDATA[") == 0 && !open_.empty() && open_.back().space != Space::Html) {
            // Within svg or math, a section of text the parser keeps as one node, which
            // litehtml does not lay out but reads as part of a style sheet.
            std::size_t close = std::min(page_.find("]]>", at + 9), page_.size());
            gatherSheetText(page_.substr(at + 9, close - (at + 9)));
            return comment(at, std::min(close + 3, page_.size()));
        }
        if (next < page_.size() && (page_[next] == '!' || page_[next] == '?')) return comment(at, untilClose(at));
        if (next < page_.size() && page_[next] == '/') {
            if (next + 1 < page_.size() && isLetter(page_[next + 1])) {
                Tag tag = readTag(page_, next + 1);
                ++scan_.errorSources_;
                endTag(tag.name);
                return copy(at, tag.end);
            }
            return comment(at, untilClose(at));
        }
        if (next < page_.size() && isLetter(page_[next])) {
            Tag tag = readTag(page_, next);
            if (!tag.closed) return copy(at, tag.end);  // the parser drops a tag cut by the page's end
            bool html = startTag(tag);
            std::size_t end = copy(at, tag.end);
            if (html && among(kRawText, tag.name)) end = rawText(tag.name, end);
            return end;
        }
        // A "<" that starts nothing is text, and a parse error.
        ++scan_.errorSources_;
        scan_.html_.push_back('<');
        ++scan_.textPieces_;
        ++scan_.measuredText_;
        addChildren(1);
        return next;
    }

    std::size_t untilClose(std::size_t at) const {
        std::size_t close = page_.find('>', at);
        return close == std::string_view::npos ? page_.size() : close + 1;
    }

    std::size_t comment(std::size_t at, std::size_t end) {
        ++scan_.elements_;
        addChildren(1);
        return copy(at, end);
    }

    std::size_t copy(std::size_t from, std::size_t to) {
        scan_.html_.append(page_.substr(from, to - from));
        return to;
    }

    // The text of a script, style, textarea ... up to its end tag, which closes it.
    std::size_t rawText(const std::string& name, std::size_t from) {
        std::size_t end = page_.size(), close = page_.size();
        if (name != "plaintext") {
            std::string endTag = "</" + name;
            for (std::size_t at = page_.find("</", from); at != std::string_view::npos; at = page_.find("</", at + 2)) {
                std::size_t after = at + endTag.size();
                if (startsWithIgnoringCase(page_, at, endTag) &&
                    (after >= page_.size() || isBlank(page_[after]) || page_[after] == '/' || page_[after] == '>')) {
                    end = at;
                    close = untilClose(at);
                    break;
                }
            }
        }
        std::string_view content = page_.substr(from, end - from);
        if (name == "style") styleSheets_.push_back(content);
        if (among(kLaidOutRawText, name)) countText(content, true);
        copy(from, end);
        if (name == "style") closeSheet(content);
        copy(end, close);
        if (close > end) {
            ++scan_.errorSources_;
            endTag(name);
        }
        return close;
    }

    // Whether the tag was read as HTML (its raw text, where it has any, follows).
    bool startTag(const Tag& tag) {
        const std::string& name = tag.name;
        scan_.attributes_ += tag.attributes;
        scan_.mostAttributesOfATag_ = std::max(scan_.mostAttributesOfATag_, tag.attributes);
        if (foreignRulesFor(&name)) {
            if (!among(kBreaksOutOfForeign, name) && !(name == "font" && tag.presentational)) {
                foreignElement(tag);
                return false;
            }
            while (foreignRulesFor(&name)) pop();
        }
        if (inSelect() && !startTagInSelect(name)) return false;
        // The html and body the parser made take these attributes.
        if (among(kMerged, name)) return true;
        // Parts of a table outside one are dropped by the parser.
        if (among(kOnlyInTables, name) && nearestTableItem().empty()) return true;
        ++scan_.elements_;
        closeImplied(name);
        if (!among(kClosesP, name) && !among(kTableSections, name) && name != "tr" && !among(kCells, name) &&
            name != "table")
            reopenFormatting();
        if (name == "svg" || name == "math") {
            made(name, tag.marks);
            if (!tag.selfClosing) push(name, 0, tag.marks, name == "svg" ? Space::Svg : Space::Math);
            return false;
        }
        if (among(kVoid, name)) {
            made(name, tag.marks);
            return true;
        }
        if ((among(kCells, name) || name == "tr") && nearestTableItem() == "table") {
            // The parser puts in the row group (and the row) the page left out.
            made("tbody", {});
            push("tbody");
            if (name != "tr") {
                made("tr", {});
                push("tr");
            }
        }
        std::size_t id = 0;
        if (among(kFormatting, name)) {
            id = ++lastFormattingId_;
            formatting_.push_back({name, id, tag.marks});
        } else if (among(kMarkers, name)) {
            formatting_.push_back({std::string(), 0, {}});
        }
        made(name, tag.marks);
        push(name, id, tag.marks);
        return true;
    }

    // Whether the parser is building a select: it then makes options and their groups only.
    bool inSelect() const {
        for (std::size_t k = open_.size(); k > 0; --k) {
            const Open& open = open_[k - 1];
            if (open.space != Space::Html) return false;
            if (open.name != "option" && open.name != "optgroup") return open.name == "select";
        }
        return false;
    }

    bool tableBelowSelect() const {
        return std::any_of(open_.begin(), open_.end(), [](const Open& o) { return isHtml(o, "table"); });
    }

    // A start tag within a select: false when the parser drops it, the text that follows
    // staying text (a style there is no style sheet, a textarea's text no raw text); true when
    // it is read as elsewhere, maybe after the select was closed for it.
    bool startTagInSelect(const std::string& name) {
        if (name == "option" || name == "optgroup" || name == "script" || name == "template") return true;
        if (name == "select") {
            popTo("select");  // read as the select's end tag
            return false;
        }
        if (name == "input" || name == "keygen" || name == "textarea" ||
            ((among(kCells, name) || among(kTableSections, name) || name == "tr" || name == "table" ||
              name == "caption") &&
             tableBelowSelect())) {
            popTo("select");
            return true;
        }
        return false;
    }

    // An end tag within a select: false when the parser drops it.
    bool endTagInSelect(const std::string& name) {
        if (name == "option") {
            if (isHtml(open_.back(), "option")) pop();
            return false;
        }
        if (name == "optgroup") {
            if (isHtml(open_.back(), "option") && open_.size() > 1 && isHtml(open_[open_.size() - 2], "optgroup"))
                pop();
            if (isHtml(open_.back(), "optgroup")) pop();
            return false;
        }
        if (name == "select") {
            popTo("select");
            return false;
        }
        if ((among(kCells, name) || among(kTableSections, name) || name == "tr" || name == "table" ||
             name == "caption") &&
            inScope(name, {}, kTableScope)) {
            popTo("select");
            return true;
        }
        return name == "template";
    }

    // An element of svg or math content: its namespace's rules, no raw text, no formatting
    // reopened.
    void foreignElement(const Tag& tag) {
        ++scan_.elements_;
        made(tag.name, tag.marks);
        if (tag.selfClosing) return;
        Space space = open_.back().space;
        push(tag.name, 0, tag.marks, space);
        Open& element = open_.back();
        element.integrationPoint = space == Space::Svg ? among(kSvgIntegrationPoints, tag.name)
                                                       : among(kMathIntegrationPoints, tag.name) ||
                                                             (tag.name == "annotation-xml" && tag.encodesHtml);
        if (tag.name == "style") {
            element.sheet.emplace();
            ++openForeignSheets_;
        }
    }

    // Whether a start tag of `name` (text where nullptr) is now read by the rules of svg and
    // math content rather than by HTML's.
    bool foreignRulesFor(const std::string* name) const {
        if (open_.empty() || open_.back().space == Space::Html) return false;
        const Open& current = open_.back();
        if (!name) return !current.integrationPoint;
        if (current.integrationPoint)
            return among(kMathIntegrationPoints, current.name) && (*name == "mglyph" || *name == "malignmark");
        return !(current.name == "annotation-xml" && *name == "svg");
    }

    // An end tag within svg or math content closes the nearest foreign element of its name
    // below the nearest HTML one; false when the HTML rules are to read it.
    bool endForeign(const std::string& name) {
        for (std::size_t k = open_.size(); k > 0 && open_[k - 1].space != Space::Html; --k) {
            if (open_[k - 1].name != name) continue;
            while (open_.size() >= k) pop();
            return true;
        }
        return false;
    }

    void endTag(const std::string& name) {
        if (!open_.empty() && open_.back().space != Space::Html && endForeign(name)) return;
        if (inSelect() && !endTagInSelect(name)) return;
        if (name == "br") {
            ++scan_.elements_;  // read as <br>
            made(name, {});
            return;
        }
        if (name == "body" || name == "html") return;
        if (among(kFormatting, name) && endFormatting(name)) return;
        if (name == "p" && !inScope("p", {"button"})) {
            ++scan_.elements_;  // the parser makes an empty p for it
            made(name, {});
            return;
        }
        if (name == "li") {
            if (inScope("li", {"ol", "ul"})) popTo("li");
            return;
        }
        if (among(kSpecial, name) || among(kMarkers, name)) {
            const Names& boundaries =
                among(kCells, name) || name == "tr" || name == "table" || among(kTableSections, name) ? kTableScope
                                                                                                      : kScope;
            // An end tag with nothing of its name in scope is dropped: it clears nothing.
            if (!inScope(name, {}, boundaries)) return;
            popTo(name);
            if (among(kMarkers, name)) clearFormattingToMarker();
            return;
        }
        // Any other end tag closes the element of its name unless a special one lies between.
        for (std::size_t k = open_.size(); k > 0; --k) {
            if (open_[k - 1].space == Space::Html && sameToParser(open_[k - 1].name, name)) {
                while (open_.size() >= k) pop();
                return;
            }
            if (isSpecial(open_[k - 1])) return;
        }
    }

    // The parser tells elements apart by the tags it knows: all it does not know are one to it
    // (an end tag of one closes another).
    static bool sameToParser(const std::string& name, const std::string& other) {
        return name == other || (gumbo_tag_enum(name.c_str()) == GUMBO_TAG_UNKNOWN &&
                                 gumbo_tag_enum(other.c_str()) == GUMBO_TAG_UNKNOWN);
    }

    // The end tag of a formatting element; false when the parser treats it as any other.
    bool endFormatting(const std::string& name) {
        // A long list of formatting elements is a hostile page: the nearest ones are enough.
        constexpr std::size_t kLookBack = 64;
        std::size_t looked = 0;
        for (std::size_t k = formatting_.size(); k > 0 && looked < kLookBack; --k, ++looked) {
            Formatting& entry = formatting_[k - 1];
            if (entry.name.empty()) return false;
            if (entry.name != name) continue;
            std::size_t id = entry.id;
            formatting_.erase(formatting_.begin() + long(k - 1));
            auto element = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.formatting == id; });
            if (element == open_.end()) return true;
            bool specialAbove = std::any_of(element + 1, open_.end(), [](const Open& o) { return isSpecial(o); });
            if (!specialAbove) {
                popTo(name);
                return true;
            }
            // The parser moves what lies above into new copies and keeps the block open: the
            // copies are new elements, and only the formatting element leaves.
            std::size_t copies = std::min<std::size_t>(32, std::size_t(open_.end() - element));
            scan_.elements_ += copies;
            for (auto copy = element; copy != element + long(copies); ++copy) made(copy->name, copy->marks);
            countOpen(*element, -1);
            open_.erase(element);
            return true;
        }
        return false;
    }

    void closeImplied(const std::string& name) {
        if (name == "li") closeOpenItem({"li"});
        if (name == "dd" || name == "dt") closeOpenItem({"dd", "dt"});
        if (among(kClosesP, name) && inScope("p", {"button"})) popTo("p");
        if (among(kHeadings, name) && !open_.empty() && among(kHeadings, open_.back().name)) pop();
        if ((name == "option" || name == "optgroup") && !open_.empty() && open_.back().name == "option") pop();
        if (name == "optgroup" && !open_.empty() && open_.back().name == "optgroup") pop();
        if (among(kCells, name) || name == "tr" || among(kTableSections, name)) {
            for (const char* item : {"td", "th", "tr", "tbody", "thead", "tfoot"}) {
                if (std::string_view(item) == name || (name == "tr" && among(kTableSections, item))) break;
                if (inScope(item, {}, kTableScope)) {
                    popTo(item);
                    if (among(kCells, item)) clearFormattingToMarker();
                }
            }
            if (among(kCells, name) && inScope("td", {}, kTableScope)) popTo("td");
            if (among(kCells, name) && inScope("th", {}, kTableScope)) popTo("th");
        }
        if ((name == "a" || name == "nobr") &&
            std::any_of(formatting_.begin(), formatting_.end(), [&](const Formatting& f) { return f.name == name; }))
            endFormatting(name);
        if (name == "button" && inScope("button", {})) popTo("button");
    }

    // A new list item (or term or definition) closes the open item of its kind, with what
    // lies above it, unless a special element other than address, div and p lies between:
    // the new one then nests inside that element (<li><section><li> is two levels deeper).
    void closeOpenItem(std::initializer_list<std::string_view> items) {
        for (std::size_t k = open_.size(); k > 0; --k) {
            const Open& open = open_[k - 1];
            if (open.space == Space::Html && std::find(items.begin(), items.end(), open.name) != items.end()) {
                while (open_.size() >= k) pop();
                return;
            }
            if (isSpecial(open) && !(open.space == Space::Html && among(kItemWalkPassesOver, open.name))) return;
        }
    }

    bool inScope(std::string_view name, std::initializer_list<std::string_view> alsoBoundaries,
                 const Names& boundaries = kScope) const {
        for (std::size_t k = open_.size(); k > 0; --k) {
            const Open& open = open_[k - 1];
            if (open.space != Space::Html) {
                // svg and math content is passed over, but for where it holds HTML again.
                if (open.integrationPoint) return false;
                continue;
            }
            std::string_view here = open.name;
            if (here == name) return true;
            if (among(boundaries, here) ||
                std::find(alsoBoundaries.begin(), alsoBoundaries.end(), here) != alsoBoundaries.end())
                return false;
        }
        return false;
    }

    static bool isHtml(const Open& open, std::string_view name) {
        return open.space == Space::Html && open.name == name;
    }

    // An element whose end an end tag of another does not close past.
    static bool isSpecial(const Open& open) {
        return open.space == Space::Html ? among(kSpecial, open.name) : open.integrationPoint;
    }

    std::string_view nearestTableItem() const {
        for (std::size_t k = open_.size(); k > 0; --k) {
            if (open_[k - 1].space != Space::Html) continue;
            std::string_view here = open_[k - 1].name;
            if (here == "table" || here == "tr" || among(kTableSections, here) || among(kCells, here)) return here;
        }
        return {};
    }

    bool keepsBlanks() const {
        return std::any_of(open_.begin(), open_.end(), [](const Open& o) { return among(kKeepsBlanks, o.name); });
    }

    void push(std::string name, std::size_t formatting = 0, Marks marks = {}, Space space = Space::Html) {
        open_.push_back({std::move(name), formatting, std::move(marks), 0, space, false, std::nullopt});
        countOpen(open_.back(), +1);
        scan_.depth_ = std::max(scan_.depth_, open_.size());
    }

    void pop() {
        if (open_.back().formatting != 0) formattingClosed_ = true;
        if (auto& sheet = open_.back().sheet) {
            closeSheet(*sheet);
            styleSheets_.push_back(gatheredSheets_.emplace_back(std::move(*sheet)));
            --openForeignSheets_;
        }
        countOpen(open_.back(), -1);
        open_.pop_back();
    }

    // At the end of a style's text: litehtml reads a comment left open there past the sheet's
    // end, or never ends reading it, so the page it gets closes it. (The sheet's selectors
    // cost the same either way: WebSelectorCost reads no further than the comment's start.)
    void closeSheet(std::string_view sheet) {
        if (endsInCssComment(sheet)) scan_.html_.append("*/");
    }

    void popTo(std::string_view name) {
        while (!open_.empty()) {
            bool found = isHtml(open_.back(), name);
            pop();
            if (found) return;
        }
    }

    void clearFormattingToMarker() {
        while (!formatting_.empty()) {
            bool marker = formatting_.back().name.empty();
            formatting_.pop_back();
            if (marker) return;
        }
    }

    // Formatting elements closed by something else than their own end tag are opened again
    // before the next text or inline element: each one a new element.
    void reopenFormatting() {
        if (!formattingClosed_) return;
        std::size_t first = formatting_.size();
        while (first > 0 && !formatting_[first - 1].name.empty()) --first;
        for (std::size_t k = first; k < formatting_.size(); ++k) {
            std::size_t id = formatting_[k].id;
            if (std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.formatting == id; })) continue;
            ++scan_.elements_;
            made(formatting_[k].name, formatting_[k].marks);
            push(formatting_[k].name, id, formatting_[k].marks);
        }
        formattingClosed_ = false;
    }

    WebPageScan& scan_;
    std::string_view page_;
    bool blanksKept_;
    std::vector<Open> open_;
    std::vector<Formatting> formatting_;
    std::size_t lastFormattingId_ = 0;
    bool formattingClosed_ = false;  // some listed formatting element may no longer be open
    std::vector<std::string_view> styleSheets_;
    std::deque<std::string> gatheredSheets_;  // of foreign styles: where styleSheets_ points
    std::size_t openForeignSheets_ = 0;
    WebElementMarks marks_;
    std::unordered_map<std::string, std::size_t> openTags_, openClasses_, openIds_;
    std::size_t openUnreadable_ = 0;
    std::size_t rootChildren_ = 0;  // of the body, where the page's elements go
    std::size_t mostChildren_ = 0;
};

WebPageScan::WebPageScan(std::string_view page) { Reader(*this, page).read(); }

std::optional<std::string> WebPageScan::excess() const {
    auto over = [](std::size_t value, std::size_t limit, const char* what) -> std::optional<std::string> {
        if (value <= limit) return std::nullopt;
        return std::to_string(value) + " " + what;
    };
    for (auto found :
         {over(elements_, kMaxElements, "elements"), over(attributes_, kMaxAttributes, "attributes"),
          over(mostAttributesOfATag_, kMaxAttributesOfATag, "attributes on one tag"),
          over(textPieces_, kMaxTextPieces, "pieces of text"),
          over(measuredText_, kMaxMeasuredText, "bytes of text to measure"),
          over(depth_, kMaxDepth, "elements open at once"),
          over(errorSources_, kMaxErrorSources, "possible parse errors"),
          over(styleRules_, kMaxSelectors, "style selectors"), over(compounds_, kMaxCompounds, "compound selectors"),
          over(mostCompounds_, kMaxCompoundsOfASelector, "compound selectors in one selector")}) {
        if (found) return found;
    }
    double matches = double(styleRules_) * double(elements_);
    if (matches > kMaxStyleMatches)
        return std::to_string(styleRules_) + " style rules for " + std::to_string(elements_) + " elements";
    if (declarationsApplied_ > kMaxDeclarationsApplied)
        return format("about %.2g style declarations to copy to the elements", declarationsApplied_);
    if (selectorTests_ > kMaxSelectorTests)
        return format("about %.2g selector tests over %zu levels of nesting", selectorTests_, depth_);
    return std::nullopt;
}

}  // namespace platform
