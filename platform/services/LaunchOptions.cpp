/*
 * Turns command-line arguments into up to three optional parts and passes them on in one of two
 * forms. parse() fills the parts, and collectLocalNotification() may add a notification that fell
 * due earlier, so it has to run before toDictionary() if that one is to be included.
 * handToRunningInstance() sends the same parts through LocalMessageChannel to another process
 * instead.
 */
#include "platform/services/LaunchOptions.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/services/LocalNotifications.h"

namespace platform {
namespace {

// Text that does not parse and JSON of another type, such as a list, both give nothing, so callers
// need only one error for the two.
std::optional<Dictionary> dictionaryOfJson(const std::string& text) {
    auto value = json::parse(text);
    if (!value || !value->isDictionary()) return std::nullopt;
    return value->dictionary();
}

}  // namespace

// A flag given twice keeps its last value, and the first bad flag ends the parse with an error and
// no partial options.
Result<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    auto fail = [](std::string reason) { return Error{"LaunchOptions", 1, std::move(reason)}; };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> value;
        if (auto equals = flag.find('='); hasPrefix(flag, "--") && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (flag != "--open-url" && flag != "--push" && flag != "--local") continue;
        if (!value) {
            if (i + 1 >= arguments.size()) return fail(flag + " needs a value");
            // Advancing i consumes the next argument even when it looks like a flag itself, so
            // "--open-url --push" takes "--push" as the URL.
            value = arguments[++i];
        }
        if (flag == "--open-url") {
            if (value->empty()) return fail("--open-url needs a URL");
            options.url = *value;
        } else if (flag == "--push") {
            options.remoteNotification = dictionaryOfJson(*value);
            if (!options.remoteNotification) return fail("--push needs a JSON dictionary");
        } else {
            auto userInfo = dictionaryOfJson(*value);
            if (!userInfo) return fail("--local needs a JSON dictionary");
            options.localNotification = LocalNotification{};
            options.localNotification->userInfo = std::move(*userInfo);
            // The command line gives only the user-info, so the moment of parsing stands in as the
            // due time.
            options.localNotification->fireDate = Date::now();
        }
    }
    return options;
}

void LaunchOptions::collectLocalNotification(LocalNotifications& notifications) {
    // Taken before the check on purpose of order: the due list is emptied even when the command
    // line's notification wins and the taken one is dropped.
    auto due = notifications.takeLaunchNotification();
    if (!localNotification) localNotification = std::move(due);
}

LocalMessageChannel::SendResult LaunchOptions::handToRunningInstance(const std::filesystem::path& socketPath) const {
    using SendResult = LocalMessageChannel::SendResult;
    std::vector<std::pair<const char*, Value>> parts;
    if (url) parts.emplace_back(kLocalMessageUrl, Value(*url));
    if (remoteNotification) parts.emplace_back(kLocalMessagePush, Value(*remoteNotification));
    // Only the user-info travels; the receiving side finds or builds the notification from it.
    if (localNotification) parts.emplace_back(kLocalMessageLocalNotification, Value(localNotification->userInfo));
    if (parts.empty())
        return LocalMessageChannel::isInstanceRunning(socketPath) ? SendResult::Delivered : SendResult::NoInstance;
    // Parts go out in the order url, push, local, one connection per part. The first failure stops
    // the loop, but parts already accepted stay delivered: if push is rejected, url has arrived
    // and local is not sent.
    for (const auto& [kind, body] : parts)
        if (SendResult result = LocalMessageChannel::send(socketPath, kind, body); result != SendResult::Delivered)
            return result;
    return SendResult::Delivered;
}

Dictionary LaunchOptions::toDictionary() const {
    Dictionary dictionary;
    if (url) dictionary.set(kLaunchOptionsURLKey, *url);
    if (remoteNotification) dictionary.set(kLaunchOptionsRemoteNotificationKey, *remoteNotification);
    if (localNotification) dictionary.set(kLaunchOptionsLocalNotificationKey, localNotification->toValue());
    return dictionary;
}

}  // namespace platform
