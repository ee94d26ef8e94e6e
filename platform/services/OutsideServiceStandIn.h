#pragma once
// What the outside services' apps do on this machine, where none of them is installed:
// the behaviour every outside-service layer (QQ, the chat app, the microblog, Moxtel)
// shares.
//
// - Whether a service's app counts as installed is the setting "outside.<service>.installed".
// - Consent to a sign-in: with the app "installed", our own consent dialog stands for the
//   app's screen and the token comes from the service's server (tavo-server's
//   "/oauth2/access_token"); without it, the service's web consent page opens in the
//   browser. Either way the answer comes back as an address handed to the application
//   (Application::openURL), as the phone's apps hand theirs, one run-loop turn later.
// - A message sent to an app is written to the outbox (Library/Caches, the setting
//   "outside.outbox"), one JSON line per message, and the app answers with the setting
//   "outside.<service>.shareResult".
// Tests replace the consent dialog with a handler. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class OutsideServiceStandIn {
public:
    using ConsentAnswer = std::function<void(bool allowed)>;
    using ConsentHandler = std::function<void(const std::string& service, ConsentAnswer answer)>;
    using QueryPairs = std::vector<std::pair<std::string, std::string>>;

    static bool isInstalled(std::string_view service);
    static Value configuredShareResult(std::string_view service);
    // Address of the outside services' servers.
    static std::string host();

    // One JSON line with "service" and the message's fields; an error when the line could
    // not be written whole (the outbox keeps what it had).
    static Result<void> writeToOutbox(std::string_view service, Dictionary message);
    static std::filesystem::path outboxPath();
    // Every message in the outbox, oldest first; lines that are not JSON objects are skipped.
    static std::vector<Dictionary> outbox();

    // The service's app takes a message: it goes to the outbox, and the app answers on the next
    // run-loop turn by returning to `returnUrl` with `resultName` = the configured result.
    // False when the outbox could not take it (nothing is answered then).
    static bool handToApp(std::string_view service, Dictionary message, const std::string& returnUrl,
                          const std::string& resultName, const std::string& sourceApplication);

    // Hands `url` to the application on the next run-loop turn, as the service's app would.
    static void returnToApplication(std::string url, std::string sourceApplication);

    // Asks for consent to a sign-in and answers by returning to `returnUrl` with the token
    // ("access_token", "uid", "expires_in") or "error" ("access_denied" when refused,
    // "network" when the token could not be had) in its query. `request` (scope, the
    // service's redirect address) goes to the web page as it would to the service. `inApp`:
    // the service's SDK shows its own consent window whatever is installed.
    static void requestConsent(const std::string& service, const std::string& clientId, const std::string& returnUrl,
                               const QueryPairs& request = {}, bool inApp = false);
    static void setConsentHandler(ConsentHandler handler);

    // A request to a service's server (real HTTP): `answer` gets the HTTP status and the body
    // read as JSON (nil when it is not JSON), or no status when the request failed.
    using JsonAnswer = std::function<void(std::optional<int> status, const Value& body)>;
    static void callServer(bool post, const std::string& url, const QueryPairs& params, JsonAnswer answer,
                           double timeOutSeconds = 20);

    // The entry as a whole decimal integer; nothing when it is absent or anything else, so
    // that a garbled answer never reads as 0 (success).
    static std::optional<int> codeOf(const Dictionary& answer, std::string_view key);

    // The query of an address that starts with `prefix` ("wb123://response/auth"); nothing
    // for any other address.
    static std::optional<Dictionary> answerOf(std::string_view url, std::string_view prefix);
};

}  // namespace platform
