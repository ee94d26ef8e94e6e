// The signed API: requests signed by the documented rule are served; anything else is
// refused with a non-zero code and a message.

#include <gtest/gtest.h>

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/exchange/RequestSignature.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// The endpoint matters as well as the type: get_channels is answered at this address and refused
// at the public one.
constexpr const char* kCached = "/api/api.mainTavo.php";
constexpr const char* kPublic = "/api/api.client_public.php";

// Adds nothing to ServerTest; it gives these tests a suite name of their own, which TEST_F takes
// from the class.
class SignatureTest : public ServerTest {};

TEST_F(SignatureTest, RequestSignedByTheDocumentedRuleIsAnswered) {
    Dictionary params{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    Fetched answer = fetch(signedUrl(server().baseUrl(), kCached, params, apiSalt()));

    // Checked first and fatally, so that an answer which was refused or is unreadable stops the
    // test before its fields are examined.
    ASSERT_EQ(classifySigned(answer), 0);
    EXPECT_EQ(answer.headers["content-type"], "application/json; charset=utf-8");
    Value body = jsonOf(answer);
    EXPECT_EQ(body["error"]["code"], Value(0));
    // The num field states how many entries data holds, so the two are checked against the same
    // figure.
    EXPECT_EQ(body["num"].integerValue(), 12);
    EXPECT_EQ(body["data"].count(), 12u);
    EXPECT_EQ(body["data"].at(0)["cname"].text(), "Tavo出品");
    // The icon address is built on the running server's own base address, so a client pointed at a
    // test server fetches its icons there too.
    EXPECT_EQ(body["config"]["icon_url"].text(), server().baseUrl() + "/pic/icons/");

    auto logged = server().requestLog().entriesOfType("get_channels");
    ASSERT_EQ(logged.size(), 1u);
    // The server records its own verdict on the signature, which shows that the request was
    // verified and not merely answered.
    EXPECT_EQ(logged[0].signatureValid, true);
    EXPECT_EQ(logged[0].path, kCached);
}

TEST_F(SignatureTest, SignedTextFollowsTheKeyOrderNotTheSendingOrder) {
    // "product_type" sorts before "type": the signed text is the product type, then the type.
    Dictionary params{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    // Only the values are joined, with no key names or separators, and the salt comes last:
    // "Davuroviz_ovivuv", "get_channels", "salt".
    EXPECT_EQ(signatureOf(params, "salt"), platform::md5Hex("Davuroviz_ovivuvget_channelssalt"));
}

TEST_F(SignatureTest, ArraysNumbersAndNullsAreSignedAsDocumented) {
    // Nulls contribute nothing; an array contributes its compact JSON; numbers their decimals.
    Dictionary params{
        {"type", "get_channel_videos"}, {"product_type", "Davuroviz_ovivuv"},  {"cid", "1"}, {"start", 0}, {"num", 4},
        {"is_pre", Value::null()},      {"extra", Array{Value("a"), Value(2)}}};
    // In key order the signed text is 1, then ["a",2], nothing for is_pre, then 4,
    // Davuroviz_ovivuv, 0, get_channel_videos and the salt. A zero still adds its digit, unlike a
    // null.
    Fetched answer = fetch(signedUrl(server().baseUrl(), kCached, params, apiSalt()));
    ASSERT_EQ(classifySigned(answer), 0);
    Value body = jsonOf(answer);
    EXPECT_EQ(body["error"]["code"], Value(0)) << answer.body;
    EXPECT_EQ(body["data"].count(), 4u);
    EXPECT_EQ(server().requestLog().entriesOfType("get_channel_videos").at(0).signatureValid, true);
}

struct RefusalCase {
    const char* name;
    const char* endpoint;
    Dictionary params;
    // When true the request is signed with a different salt, so its form is right and only the
    // signature fails to match.
    bool badSignature;
};

TEST_F(SignatureTest, RefusedRequestsCarryAnErrorCodeAndAMessage) {
    // The order counts: the log checks after the loop take the first record for the wrong
    // signature and the second for the missing type.
    const RefusalCase cases[] = {
        {"wrong signature", kCached, {{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}}, true},
        {"missing type", kCached, {{"product_type", "Davuroviz_ovivuv"}}, false},
        {"unknown type", kPublic, {{"type", "no_such_type"}, {"product_type", "Davuroviz_ovivuv"}}, false},
        {"wrong endpoint", kPublic, {{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}}, false},
    };
    for (const RefusalCase& c : cases) {
        std::string url =
            signedUrl(server().baseUrl(), c.endpoint, c.params, c.badSignature ? "another-salt" : apiSalt());
        Value body = jsonOf(fetch(url));
        EXPECT_NE(body["error"]["code"].integerValue(), 0) << c.name;
        EXPECT_FALSE(body["error"]["msg"].text().empty()) << c.name;
        EXPECT_TRUE(body["num"].isNumber()) << c.name << ": the code must reach the screen";
    }
    auto records = server().requestLog().entries();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].signatureValid, false);
    // The request without a type was refused although its signature holds: the signature covers
    // whatever parameters were sent, and their content is judged separately.
    EXPECT_EQ(records[1].signatureValid, true);
}

TEST_F(SignatureTest, AnAnswerWithoutJsonIsRefused) {
    // The text is escaped so that its space survives the address; what the server then decodes is
    // not JSON and carries no signature to check.
    Value body = jsonOf(fetch(url(std::string(kCached) + "?json=" + platform::percentEncode("not json"))));
    EXPECT_NE(body["error"]["code"].integerValue(), 0);
}

// Length and characters both count. "a b~!{}[]()" passes because its space makes eleven and counts
// as printable, while "dev-api-salt-7f3a" fails with seventeen.
TEST(SaltTest, TheSharedSaltIsElevenPrintableCharacters) {
    struct Case {
        const char* salt;
        bool wellFormed;
    } cases[] = {
        {"dv7f3aK9q2x", true}, {"a b~!{}[]()", true},  {"dev-api-salt-7f3a", false},
        {"short", false},      {"ten chars\t", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestSignature::isWellFormedSalt(c.salt), c.wellFormed) << c.salt;
    EXPECT_TRUE(RequestSignature::isWellFormedSalt(apiSalt()));
}

TEST(SaltTest, AServerWithAMalformedSaltDoesNotStart) {
    // The configuration is shared by the whole process, and the salt must be in place before the
    // server starts.
    platform::Config::shared().set("salts.api", "dev-api-salt-7f3a");
    StandInServer refused(ServerOptions::forTests());
    auto started = refused.start();
    // Restored before the assertions, because a failing ASSERT leaves the function at once and the
    // malformed salt would stay for later tests.
    platform::Config::shared().reload();
    ASSERT_FALSE(started);
    // The error may be read only after a failed start, which the assertion above guarantees.
    EXPECT_EQ(started.error().code, StandInServer::kBadSalt);
}

}  // namespace
}  // namespace server::testing
