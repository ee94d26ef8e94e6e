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
        DropConnection,  // the connection closes before any byte of the answer
        Throttle,        // the real answer at `bytesPerSecond`
        IgnoreRange,     // files are sent whole with 200, whatever Range asked
        NotFound,        // 404 with a small HTML page
        Truncate,        // a file answer announces its whole length and closes after `bytes` bytes
    };

    Kind kind = Kind::HtmlPage;
    int errorCode = 1;
    double seconds = 0;
    std::size_t bytesPerSecond = 0;
    std::size_t bytes = 0;  // of a truncated file answer
    int httpStatus = 200;  // status of the HTML error page
    int remaining = -1;    // how many requests it answers; -1 for all until cleared

    static Fault of(Kind kind) { return Fault{kind}; }
    static Fault htmlPage(int status) { Fault f{Kind::HtmlPage}; f.httpStatus = status; return f; }
    static Fault errorWithCode(int code) { Fault f{Kind::ErrorCode}; f.errorCode = code; return f; }
    static Fault delay(double seconds) { Fault f{Kind::Delay}; f.seconds = seconds; return f; }
    static Fault throttle(std::size_t bytesPerSecond) { Fault f{Kind::Throttle}; f.bytesPerSecond = bytesPerSecond; return f; }
    static Fault truncate(std::size_t bytes) { Fault f{Kind::Truncate}; f.bytes = bytes; return f; }
    // The same fault, disarmed after `count` requests.
    Fault times(int count) const { Fault f = *this; f.remaining = count; return f; }

    static std::string name(Kind kind);
    // A fault written as on the command line: NAME[:VALUE][*COUNT], NAME as name() gives it,
    // VALUE the status of html-page, the code of error-code, the seconds of delay, the bytes
    // per second of throttle or the bytes a truncated answer sends; e.g. "error-code:5", "delay:2*3", "drop-connection". Nothing
    // when the text is not one.
    static std::optional<Fault> parse(std::string_view text);
};

}  // namespace server
