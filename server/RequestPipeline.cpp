/*
 * Takes each wrapped request from arrival to its log entry. It fills a record, asks the fault
 * injector for a fault matching the path and type, and lets that fault either answer alone or act
 * around the route's handler. Some faults act before the handler, by waiting or by setting marks
 * on the exchange, and others rewrite the response the handler left. The record is logged last,
 * once the status is known. The injector, log and stop signal are held by reference and must
 * outlive the pipeline and the answers still being sent.
 */
#include "server/RequestPipeline.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "server/ConnectionDropper.h"
#include "server/UnboundedAnswer.h"
#include "server/exchange/Replies.h"
#include "server/services/LargePictures.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Calls `change` on every value under `key`, depth first in the answer's own order, for as
// long as it answers true.
bool visitField(Value& value, const std::string& key, const std::function<bool(Value&)>& change) {
    if (value.isArray()) {
        for (Value& item : value.mutableArray())
            if (!visitField(item, key, change)) return false;
    } else if (value.isDictionary()) {
        Dictionary& entries = value.mutableDictionary();
        for (const std::string& name : entries.keys()) {
            Value& item = *entries.find(name);
            // A value under the key goes to `change` and is not searched further inside. One false
            // ends the whole walk, since each level passes it up.
            if (!(name == key ? change(item) : visitField(item, key, change))) return false;
        }
    }
    return true;
}

// Removes every field named in `names`, at any depth.
void removeFields(Value& value, const std::vector<std::string>& names) {
    if (value.isArray()) {
        for (Value& item : value.mutableArray()) removeFields(item, names);
    } else if (value.isDictionary()) {
        Dictionary& entries = value.mutableDictionary();
        for (const std::string& name : entries.keys()) {
            if (std::find(names.begin(), names.end(), name) != names.end())
                entries.remove(name);
            else
                removeFields(*entries.find(name), names);
        }
    }
}

// The answer's first list, depth first: "data" of a list answer, "rfiles" of play information.
Value* firstList(Value& value) {
    // An empty array counts as found too, so the search does not go on to a later list that has
    // items.
    if (value.isArray()) return &value;
    if (!value.isDictionary()) return nullptr;
    Dictionary& entries = value.mutableDictionary();
    for (const std::string& name : entries.keys())
        if (Value* found = firstList(*entries.find(name))) return found;
    return nullptr;
}

// The JSON text of `count` items, the list's own repeated in turn: written once each and
// copied, so a list of 100,000 leaves the server at once (the client's cost is the test).
std::string grownListText(const Array& own, std::size_t count) {
    std::vector<std::string> written;
    for (const Value& item : own) written.push_back(platform::json::write(item));
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        // Three items and a count of 5 give items 0, 1, 2, 0, 1. The list must not be empty,
        // because the remainder would then divide by zero; hostileAnswer checks this first.
        text += written[i % written.size()];
    }
    return text + "]";
}

// The text, repeated, then padded with dots to exactly `bytes` bytes (never a cut character).
std::string grownText(const std::string& text, std::size_t bytes) {
    // An empty text needs a stand-by piece, as adding nothing would keep the loop below running
    // for ever.
    const std::string piece = text.empty() ? std::string("很长的标题") : text;
    std::string grown;
    grown.reserve(bytes);
    while (grown.size() + piece.size() <= bytes) grown += piece;
    // Only whole pieces were added, so dots fill the gap: "abcd" grown to 10 bytes is
    // "abcdabcd..". A text longer than the limit gives dots alone.
    grown.append(bytes - grown.size(), '.');
    return grown;
}

// A text no catalogue answer holds: it marks where JSON text goes as it stands.
constexpr const char* kRawJsonMark = "@@tavo-raw-json@@";

// The answer written with `json` in place of every value set to the mark.
std::string withRawJson(const Value& answer, const std::string& json) {
    // The mark was written as a JSON string, so its quotes are replaced with it; left in place,
    // they would turn the inserted JSON into a text.
    return platform::replacingAll(platform::json::write(answer), std::string("\"") + kRawJsonMark + "\"", json);
}

// The answer changed by a hostile-answer fault; nothing when the body is not JSON.
std::optional<std::string> hostileAnswer(const Fault& fault, const std::string& body) {
    const bool changesJson = fault.kind == Fault::Kind::ManyItems || fault.kind == Fault::Kind::LongText ||
                             fault.kind == Fault::Kind::SetField || fault.kind == Fault::Kind::RemoveField;
    // Other faults leave before the body is parsed. The caller takes an empty result as "keep the
    // body as it is".
    if (!changesJson) return std::nullopt;
    auto answer = platform::json::parse(body);
    if (!answer) return std::nullopt;
    switch (fault.kind) {
        case Fault::Kind::ManyItems: {
            Value* list = firstList(*answer);
            // With no list, or an empty one, there is nothing to repeat, and the answer goes back
            // without growth.
            if (!list || list->array().empty()) return platform::json::write(*answer);
            // The items must be turned into text before the list is overwritten by the mark, since
            // they are read from that same list.
            std::string items = grownListText(list->array(), fault.count);
            *list = Value(kRawJsonMark);
            return withRawJson(*answer, items);
        }
        case Fault::Kind::LongText:
            visitField(*answer, fault.key, [&](Value& text) {
                // Values under the key that are not text are passed over. The first text found is
                // grown, and the false below stops the walk, so one text changes at most.
                if (!text.isText()) return true;
                text = Value(grownText(text.text(), fault.bytes));
                return false;
            });
            return platform::json::write(*answer);
        case Fault::Kind::SetField:
            visitField(*answer, fault.key, [](Value& value) {
                value = Value(kRawJsonMark);
                // Going on after each hit sets every field of this name that the walk reaches, not
                // just the first.
                return true;
            });
            return withRawJson(*answer, fault.json);
        case Fault::Kind::RemoveField:
            // The key may hold several names: "num,data" removes both fields wherever they occur.
            removeFields(*answer, platform::split(fault.key, ","));
            return platform::json::write(*answer);
        default: return std::nullopt;
    }
}

}  // namespace

// A "json" parameter decides alone: if it does not parse, the type is empty and the "type" pair is
// not consulted.
std::string RequestPipeline::typeOf(const httplib::Request& request) {
    if (request.has_param("json")) {
        auto params = platform::json::parse(request.get_param_value("json"));
        return params ? (*params)["type"].stringValue() : std::string();
    }
    return request.has_param("type") ? request.get_param_value("type") : std::string();
}

// The returned function keeps a plain pointer to this pipeline, so the pipeline must live as long
// as the server may call it.
HttpHandler RequestPipeline::wrap(RouteHandler handler) const {
    return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, handler);
    };
}

void RequestPipeline::serve(const httplib::Request& request, httplib::Response& response,
                            const RouteHandler& handler) const {
    RequestRecord record;
    record.method = request.method;
    record.path = request.path;
    // The type has to be known before the fault is taken below, because faults are picked by path
    // and type.
    record.type = typeOf(request);
    for (const auto& [name, value] : request.params) {
        // The passport forms carry passwords; the log that tests read never holds them.
        record.query.set(name, (name == "p" || name == "pwd") ? std::string("(hidden)") : value);
    }
    std::string host = request.has_header("Host") ? request.get_header_value("Host")
                                                  : request.local_addr + ":" + std::to_string(request.local_port);
    Exchange exchange{request, response, record, "http://" + host};

    std::optional<Fault> fault = faults_.take(request.path, record.type);
    if (fault) record.fault = Fault::name(fault->kind);
    // A fault that answers by itself skips both the handler and alterAnswer. Any other fault
    // passes through both: a Delay waits here, the handler answers, and alterAnswer then finds
    // nothing to change.
    if (!fault || !answerInstead(*fault, exchange)) {
        handler(exchange);
        if (fault) alterAnswer(*fault, exchange);
    }
    // httplib leaves the status at -1 until someone sets it and picks 200, or 206 for a range
    // request, after the handler returns. The same choice is made here so the log shows what is
    // sent.
    record.status = response.status != -1 ? response.status : (request.ranges.empty() ? 200 : 206);
    // Logged only after the handler and the fault are done, so a delayed or held request is not in
    // the log while it waits.
    log_.add(std::move(record));
}

bool RequestPipeline::answerInstead(const Fault& fault, Exchange& exchange) const {
    httplib::Response& response = exchange.response;
    switch (fault.kind) {
        case Fault::Kind::DropConnection:
            if (!ConnectionDropper::drop(exchange.request.local_port, exchange.request.remote_port)) {
                // The socket was not found: cut the answer after its headers instead.
                response.set_content_provider(1, "text/plain",
                                              [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            }
            // Left unset, the status would be logged as 200 for an answer that was broken off.
            response.status = 500;
            return true;
        case Fault::Kind::HtmlPage:
            replies::html(response, "502 Bad Gateway", "<h1>502 Bad Gateway</h1><hr>nginx", fault.httpStatus);
            return true;
        case Fault::Kind::NotFound:
            replies::html(response, "404 Not Found", "<h1>404 Not Found</h1>", 404);
            return true;
        case Fault::Kind::Delay: {
            // Without a duration of its own the fault waits two seconds longer than the configured
            // form timeout: 22 seconds when that is not configured.
            double seconds = fault.seconds > 0
                                 ? fault.seconds
                                 : static_cast<double>(platform::Config::shared().integer("timeouts.form", 20) + 2);
            // A wait that reports false gives 503 without running the handler; a full wait returns
            // false below, which lets the handler answer late.
            if (!stopping_.waitFor(seconds)) {
                response.status = 503;
                return true;
            }
            return false;
        }
        case Fault::Kind::Hold:
            if (!faults_.waitForRelease(stopping_)) {
                response.status = 503;
                return true;
            }
            return false;
        // The hash gives a picture number from 0 to 999,999. One path keeps its number throughout
        // a run, though two paths can share one.
        case Fault::Kind::LargePicture:
            // Its own picture for each address, so a list of them is as many pictures.
            LargePictures::answer(exchange,
                                  fault.key == "photo" ? LargePictures::Kind::Photo : LargePictures::Kind::Png,
                                  std::uint32_t(std::hash<std::string>{}(exchange.request.path) % 1000000));
            return true;
        // This mark and the next two must be on the exchange before the handler runs, so that the
        // handler can act on them while it answers.
        case Fault::Kind::IgnoreRange: exchange.ignoreRange = true; return false;
        case Fault::Kind::Throttle: exchange.bytesPerSecond = fault.bytesPerSecond; return false;
        case Fault::Kind::Truncate: exchange.truncateAfter = fault.bytes; return false;
        // These kinds need the finished answer and are dealt with in alterAnswer. They are listed
        // by name, with no default, so that a compiler's switch warnings can point out a newly
        // added kind.
        case Fault::Kind::MissingNum:
        case Fault::Kind::MissingCode:
        case Fault::Kind::ErrorCode:
        case Fault::Kind::ManyItems:
        case Fault::Kind::LongText:
        case Fault::Kind::SetField:
        case Fault::Kind::RemoveField:
        case Fault::Kind::GzipBomb:
        case Fault::Kind::HeavyPage:
        case Fault::Kind::PicturePage:
        case Fault::Kind::EndlessBody: return false;
    }
    return false;
}

void RequestPipeline::alterAnswer(const Fault& fault, Exchange& exchange) const {
    httplib::Response& response = exchange.response;
    if (fault.kind == Fault::Kind::ErrorCode) {
        // Non-zero for signed answers ("error"."code") and for plain ones ("errorcode", "ok").
        replies::json(response,
                      Dictionary{{"error", Dictionary{{"code", fault.errorCode}, {"msg", "服务器繁忙，请稍后再试"}}},
                                 {"errorcode", fault.errorCode},
                                 {"ok", 0},
                                 {"data", Value::null()},
                                 {"num", 0}});
    } else if (fault.kind == Fault::Kind::MissingNum) {
        // Only the top-level "num" goes, unlike RemoveField, which searches every depth. A body
        // that is not a JSON dictionary stays as it is.
        auto answer = platform::json::parse(response.body);
        if (answer && answer->isDictionary()) {
            answer->mutableDictionary().remove("num");
            response.body = platform::json::write(*answer);
        }
    } else if (fault.kind == Fault::Kind::MissingCode) {
        auto answer = platform::json::parse(response.body);
        if (answer && answer->isDictionary() && answer->dictionary().get("error").isDictionary()) {
            // The inner dictionary is changed on its own and then set back under "error"; the
            // other fields of the error stay.
            Dictionary error = answer->dictionary().get("error").dictionary();
            error.remove("code");
            answer->mutableDictionary().set("error", Value(std::move(error)));
            response.body = platform::json::write(*answer);
        }
    } else if (fault.kind == Fault::Kind::Throttle && !response.body.empty()) {
        // Only a body held in the response comes here. A handler that streams its answer leaves
        // the body empty and has the rate on the exchange instead.
        throttleBody(response, fault.bytesPerSecond);
    } else if (fault.kind == Fault::Kind::HeavyPage) {
        // A key without a filler leaves the page unchanged.
        if (auto unit = Fault::heavyPageFiller(fault.key)) {
            // A unit with '#' gets a running number, so its pieces differ: "<p>#</p>" would give
            // "<p>0</p>", then "<p>1</p>".
            bool numbered = unit->find('#') != std::string_view::npos;
            for (std::size_t number = 0;; ++number) {
                std::string piece = numbered ? platform::replacingAll(*unit, "#", std::to_string(number)) : "";
                std::string_view next = numbered ? std::string_view(piece) : *unit;
                // The limit covers the handler's own page too, and only whole pieces are added. A
                // 100-byte page with a 200-byte unit and a limit of 1,000 takes four pieces and
                // ends at 900 bytes.
                if (response.body.size() + next.size() > fault.bytes) break;
                response.body += next;
            }
        }
    } else if (fault.kind == Fault::Kind::PicturePage) {
        const auto kind = fault.key == "photos" ? LargePictures::Kind::Photo : LargePictures::Kind::Png;
        // Numbers start at 1: a count of 3 adds pictures 1, 2 and 3 after the handler's page.
        for (std::size_t i = 1; i <= fault.count; ++i)
            response.body += "<p><img src=\"" + LargePictures::pathOf(kind, std::uint32_t(i)) + "\"></p>";
    } else if (fault.kind == Fault::Kind::GzipBomb || fault.kind == Fault::Kind::EndlessBody) {
        UnboundedAnswer::replace(fault, response, stopping_);
    } else if (auto changed = hostileAnswer(fault, response.body)) {
        // Reached only when there is a changed text; otherwise the handler's body is sent
        // untouched.
        response.body = std::move(*changed);
    }
}

void RequestPipeline::throttleBody(httplib::Response& response, std::size_t bytesPerSecond) const {
    // The provider runs after this method has returned and httplib stores it as a copyable
    // function, so the text is shared rather than local.
    auto body = std::make_shared<std::string>(std::move(response.body));
    // A moved-from string may still hold something, and the answer must now come from the provider
    // alone.
    response.body.clear();
    std::string type = response.get_header_value("Content-Type");
    // set_content_provider adds the type itself, and headers may repeat, so the old entry would be
    // sent as a second Content-Type.
    response.headers.erase("Content-Type");
    // A tenth of a second's bytes: 50,000 a second gives pieces of 5,000. The floor of 1 keeps
    // rates below 10 moving, at about 10 bytes a second.
    std::size_t piece = std::max<std::size_t>(1, bytesPerSecond / 10);
    // Local references let the provider capture the signal and the injector without holding the
    // pipeline.
    const StopSignal& stopping = stopping_;
    const FaultInjector& faults = faults_;
    response.set_content_provider(
        body->size(), type,
        [body, piece, &stopping, &faults](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (faults.throttledBodiesStalled()) return stopping.waitFor(0.1);  // asked again at the same offset
            // `length` is what is still to be sent, so the last piece may be shorter: 12,000 bytes
            // in pieces of 5,000 go as 5,000, 5,000 and 2,000.
            std::size_t count = std::min(piece, length);
            if (!sink.write(body->data() + offset, count)) return false;
            // This pause makes the rate, and a false from it ends the transfer.
            return stopping.waitFor(0.1);
        });
}

}  // namespace server
