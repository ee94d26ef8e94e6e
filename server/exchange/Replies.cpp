/*
 * Fills an HTTP response with a body and its content type. JSON answers take an extra step: the
 * value tree is copied with the base address filled in and then serialised, so stored values need
 * not know the server's address. Nothing is remembered between calls. Only the HTML function sets
 * a status; the others leave the response's status as the caller had it.
 */
#include "server/exchange/Replies.h"

#include <httplib.h>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace server::replies {

// Rebuilds arrays and dictionaries recursively, so the argument itself is never changed. With an
// empty baseUrl the marker simply vanishes: "{base}/x.mp4" becomes "/x.mp4".
platform::Value withBase(const platform::Value& value, const std::string& baseUrl) {
    using platform::Value;
    switch (value.type()) {
        case Value::Type::Text:
            return platform::contains(value.text(), "{base}")
                       ? Value(platform::replacingAll(value.text(), "{base}", baseUrl))
                       : value;
        case Value::Type::Array: {
            platform::Array items;
            items.reserve(value.array().size());
            for (const Value& item : value.array()) items.push_back(withBase(item, baseUrl));
            return Value(std::move(items));
        }
        case Value::Type::Dictionary: {
            platform::Dictionary entries;
            entries.reserve(value.dictionary().size());
            // Only the values are rewritten; a "{base}" inside a key stays as it is.
            for (const auto& [key, item] : value.dictionary()) entries.appendUnchecked(key, withBase(item, baseUrl));
            return Value(std::move(entries));
        }
        default: return value;
    }
}

void json(httplib::Response& response, const platform::Value& value, const std::string& baseUrl) {
    response.set_content(platform::json::write(withBase(value, baseUrl)), kJsonType);
}

void text(httplib::Response& response, const std::string& text) {
    response.set_content(text, "text/plain; charset=utf-8");
}

void html(httplib::Response& response, const std::string& title, const std::string& body, int status) {
    response.status = status;
    // The client recognises error pages by their first six bytes, so nothing precedes <html>.
    response.set_content(
        "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>",
        "text/html; charset=utf-8");
}

void gif(httplib::Response& response) {
    static const unsigned char pixel[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                          0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    // The length is passed because the bytes include zeros, which would end a plain C string
    // early.
    response.set_content(reinterpret_cast<const char*>(pixel), sizeof pixel, "image/gif");
}

}  // namespace server::replies
