/*
 * Turns the "aps" dictionary of a push message into a checked record with a kind, a bounded alert
 * text and the original dictionary. Only a missing dictionary refuses the whole message. A bad
 * target under "m" is noted beside the rest, so the alert stays readable. The kind then selects
 * the label and the title of the confirm button.
 */
#include "app/shell/PushPayload.h"

#include <algorithm>
#include <cctype>

#include "app/kit/ShellKeys.h"
#include "platform/ui/WebView.h"

namespace tavo {

using platform::Value;

namespace {

constexpr const char* kDomain = "PushPayload";

platform::Error refused(std::string reason) { return platform::Error{kDomain, 1, std::move(reason)}; }

// The unsigned parameter matters: std::isdigit is undefined for negative char values, which bytes
// above 127 can be.
bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isIdText(const std::string& text) {
    return !text.empty() && text.size() <= PushPayload::kMaxIdBytes &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The kind as the platform's integer reading of "t" gives it, when it is a plain number.
std::optional<int> kindOf(const Value& value) {
    if (value.isInteger()) return value.intValue();
    // At most two digits, so "12" reads as 12, while "123" and "-1" give no kind and fromAps falls
    // back to 0.
    if (value.isText() && value.text().size() <= 2 && isDigits(value.text())) return value.intValue();
    return std::nullopt;
}

// Returns the first problem found, or nothing when the target is absent or sound.
std::optional<std::string> checkTarget(const Value& target) {
    if (target.isNil()) return std::nullopt;
    if (!target.isDictionary()) return "\"m\" is not a dictionary";
    for (const char* key : {"n", "t", "o", "a"}) {
        const Value& id = target[key];
        // Absent and integer ids pass, and so does empty text below; other text must satisfy
        // isIdText.
        if (id.isNil() || id.isInteger()) continue;
        if (!id.isText() || (!id.text().empty() && !isIdText(id.text())))
            return std::string("\"m\".\"") + key + "\" is not an id";
    }
    const Value& address = target["u"];
    if (!address.isNil()) {
        if (!address.isText() || address.text().size() > PushPayload::kMaxAddressBytes)
            return "\"m\".\"u\" is not an address";
        if (!address.text().empty() && !platform::WebView::isWebAddress(address.text()))
            return "\"m\".\"u\" is not an http or https address";
    }
    return std::nullopt;
}

// The text form of "alert" (a number reads as its decimal text), cut for the dialog: a
// server's message is shown, however long, but not a megabyte of it.
std::string alertText(const Value& alert) {
    std::string text = alert.stringValue();
    if (text.size() <= PushPayload::kMaxAlertBytes) return text;
    // Steps back over UTF-8 continuation bytes. If the limit falls on the third byte of a
    // character, the end moves back two and the whole character is dropped.
    std::size_t end = PushPayload::kMaxAlertBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

platform::Result<PushPayload> PushPayload::fromPayload(const platform::Dictionary& payload) {
    return fromAps(payload.get("aps"));
}

platform::Result<PushPayload> PushPayload::fromAps(const Value& aps) {
    if (!aps.isDictionary()) return refused("no \"aps\" dictionary");
    PushPayload payload;
    payload.kind_ = kindOf(aps["t"]).value_or(0);
    payload.alert_ = alertText(aps["alert"]);
    // A problem here does not fail the parse, and aps_ still holds the target as it came, so
    // consult targetProblem_ before using it.
    payload.targetProblem_ = checkTarget(aps["m"]);
    payload.aps_ = aps.dictionary();
    return payload;
}

std::string PushPayload::label() const {
    switch (kind_) {
        case kText: return "normal";
        case kVideo: return "video";
        case kWebPage: return "web";
        case kTopic: return "topic";
        // Takes kAlbum and every kind not listed above.
        default: return "album";
    }
}

std::string PushPayload::confirmTitle() const {
    switch (kind_) {
        case kVideo: return shell::kPushPlayTitle;
        case kWebPage: return shell::kPushBrowseTitle;
        case kTopic: return shell::kPushTopicTitle;
        case kAlbum: return shell::kPushAlbumTitle;
        // Unlike label(), an unlisted kind gets the general title here, not the album one.
        default: return shell::kConfirmTitle;
    }
}

}  // namespace tavo
