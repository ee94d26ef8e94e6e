#pragma once
// One injected misbehaviour of the server, chosen by a test for a request type or a path.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Fault {
    enum class Kind {
        HtmlPage,        // a body that begins with "<html>" (an error page of a proxy)
        MissingNum,      // the real answer without its "num"
        MissingCode,     // the real answer without its "error"."code"
        ErrorCode,       // an answer with a non-zero "error"."code" (and "errorcode"/"ok" for plain peers)
        Delay,           // the real answer, after `seconds` (0: past the client's time-out)
        Hold,            // the real answer once the test lets it go (FaultInjector::releaseHeld)
        DropConnection,  // the connection closes before any byte of the answer
        Throttle,        // the real answer at `bytesPerSecond`
        IgnoreRange,     // files are sent whole with 200, whatever Range asked
        NotFound,        // 404 with a small HTML page
        Truncate,        // a file answer announces its whole length and closes after `bytes` bytes
        // Hostile but well-formed JSON answers: the real answer, changed.
        ManyItems,    // the answer's first list grows to `count` items, its own repeated
        LongText,     // the first text under `key` grows to `bytes` bytes
        SetField,     // every value under `key`, anywhere in the answer, becomes the JSON text `json`
        RemoveField,  // every field named in `key` (names apart by ","), anywhere in the answer, goes
        // Answers without bound: the real answer followed by blanks (a picture or JSON that
        // still reads), in a form that costs the server next to nothing (AnswerWithoutBound).
        GzipBomb,     // `bytes` blanks after it, gzip-compressed (about a thousandth of that is sent)
        EndlessBody,  // blanks after it in chunks until the client hangs up, or `bytes` of them when set
        // A page that is dear to lay out: the real page followed by what `key` names, repeated
        // up to `bytes` in all: "blanks" (spaces), "nesting" (<div> never closed), "elements"
        // (<b></b>), "words" ("a "), "selectors" (a <div> never closed holding a style rule
        // of ten descendant combinators that never matches: a few dozen of them nest within
        // the web view's depth limit, and each one backtracks over every chain of them),
        // "floats" (paragraphs floated one under the other), "tables" (a table never closed
        // around a line of text and the next table), "positioned" (paragraphs each placed by
        // its own z-index, counting up), "svg" (a style in svg whose text is markup),
        // "shrinking" (a float of no width of its own beside a word, never closed: nested
        // boxes shrunk to fit) or "root-cell" (a style making the root element a table cell).
        HeavyPage,
        // Pictures far larger than their places (LargePictures): the real page followed by
        // `count` of them, "photos" or "pngs" as `key` says, each its own; or, for any
        // picture, one of them in its place, "photo" or "png", its own for each path.
        PicturePage,
        LargePicture,
    };

    Kind kind = Kind::HtmlPage;
    int errorCode = 1;
    double seconds = 0;
    std::size_t bytesPerSecond = 0;
    std::size_t bytes = 0;  // of a truncated file answer, or of a long text
    std::size_t count = 0;  // items of a grown list
    std::string key = {};   // the field a long text or a set field names
    std::string json = {};  // what a set field holds, written as it stands (1e400, "a\u0000b", null)
    int httpStatus = 200;   // status of the HTML error page
    int remaining = -1;     // how many requests it answers; -1 for all until cleared

    static Fault of(Kind kind) { return Fault{kind}; }
    static Fault hold() { return Fault{Kind::Hold}; }
    static Fault htmlPage(int status) {
        Fault f{Kind::HtmlPage};
        f.httpStatus = status;
        return f;
    }
    static Fault errorWithCode(int code) {
        Fault f{Kind::ErrorCode};
        f.errorCode = code;
        return f;
    }
    static Fault delay(double seconds) {
        Fault f{Kind::Delay};
        f.seconds = seconds;
        return f;
    }
    static Fault throttle(std::size_t bytesPerSecond) {
        Fault f{Kind::Throttle};
        f.bytesPerSecond = bytesPerSecond;
        return f;
    }
    static Fault truncate(std::size_t bytes) {
        Fault f{Kind::Truncate};
        f.bytes = bytes;
        return f;
    }
    static Fault manyItems(std::size_t count) {
        Fault f{Kind::ManyItems};
        f.count = count;
        return f;
    }
    static Fault longText(std::string key, std::size_t bytes) {
        Fault f{Kind::LongText};
        f.key = std::move(key);
        f.bytes = bytes;
        return f;
    }
    static Fault setField(std::string key, std::string json) {
        Fault f{Kind::SetField};
        f.key = std::move(key);
        f.json = std::move(json);
        return f;
    }
    static Fault removeField(std::string keys) {
        Fault f{Kind::RemoveField};
        f.key = std::move(keys);
        return f;
    }
    static Fault gzipBomb(std::size_t inflatedBytes) {
        Fault f{Kind::GzipBomb};
        f.bytes = inflatedBytes;
        return f;
    }
    // `bytes` 0: until the client hangs up.
    static Fault endlessBody(std::size_t bytes = 0) {
        Fault f{Kind::EndlessBody};
        f.bytes = bytes;
        return f;
    }
    static Fault heavyPage(std::string filler, std::size_t bytes) {
        Fault f{Kind::HeavyPage};
        f.key = std::move(filler);
        f.bytes = bytes;
        return f;
    }
    static Fault picturePage(std::string kind, std::size_t count) {
        Fault f{Kind::PicturePage};
        f.key = std::move(kind);
        f.count = count;
        return f;
    }
    static Fault largePicture(std::string kind) {
        Fault f{Kind::LargePicture};
        f.key = std::move(kind);
        return f;
    }
    // The same fault, disarmed after `count` requests.
    Fault times(int count) const {
        Fault f = *this;
        f.remaining = count;
        return f;
    }

    static std::string name(Kind kind);
    // What a heavy page repeats for the filler of that name, a "#" in it standing for the
    // repeat's number; nothing for an unknown one.
    static std::optional<std::string_view> heavyPageFiller(std::string_view name);
    // A fault written as on the command line: NAME[:VALUE][*COUNT], NAME as name() gives it,
    // VALUE the status of html-page, the code of error-code, the seconds of delay, the bytes
    // per second of throttle, the bytes a truncated answer sends, the blanks of gzip-bomb and
    // endless-body (which runs until the client hangs up without one), the items of many-items,
    // KEY=BYTES of long-text and of heavy-page, KEY=JSON of set-field or KEY[,KEY]... of remove-field,
    // photos|pngs=COUNT of picture-page, photo|png of large-picture; e.g.
    // "error-code:5", "delay:2*3", "drop-connection", "long-text:title=10000000",
    // "set-field:topic_type=1e400", "remove-field:flvid,web_url", "heavy-page:blanks=3500000",
    // "picture-page:photos=10", "large-picture:png". Nothing when the text is not one.
    static std::optional<Fault> parse(std::string_view text);
};

}  // namespace server
