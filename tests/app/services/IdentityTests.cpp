/*
 * Checks how the app describes itself to the site and how it signs what it sends. The fixture
 * supplies a device, a clock and a network state with known values, so client info, signatures and
 * timestamps can be compared exactly. Tests edit the current device, the main bundle or the shared
 * configuration, then read the result through Tools or RequestSigner. Those that set a salt reload
 * the configuration afterwards, as it is shared beyond the test.
 */
#include <gtest/gtest.h>

#include "app/services/RequestSigner.h"
#include "app/services/Tools.h"
#include "ServicesTestWorld.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UrlEncoding.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;

class IdentityTest : public testing::ServicesTest {
protected:
    // Looked up at each use instead of being kept, so an edit made after resetWorld reaches the
    // device that is current then.
    std::shared_ptr<platform::Device> device() { return platform::Device::current(); }
    std::shared_ptr<platform::Bundle> bundle() { return platform::Bundle::main(); }
};

TEST_F(IdentityTest, ClientInfoOfTheFixedDevice) {
    EXPECT_EQ(Tools::getClientInfo(),
              "{\"model\":\"iPhone\",\"os\":\"ios\",\"screen\":\"1136x640\",\"from\":2000505,\"version\":\"2.1.0\","
              "\"uniqid\":\"" +
                  device()->advertisingIdentifier() +
                  "\",\"product\":\"Tavovideo_phone\","
                  "\"mac\":\"02:00:00:00:00:00\",\"net_type\":\"wifi\",\"os_info\":\"iPhone OS7.0\",\"op\":\"46001\"}");
    // The ad variant adds acsuid behind op as the last member, so comparing the end of the text is
    // enough here.
    const std::string ad = Tools::getAdClientInfo("u9");
    EXPECT_TRUE(ad.ends_with(",\"op\":\"46001\",\"acsuid\":\"u9\"}")) << ad;
}

TEST_F(IdentityTest, MembersFollowTheDevice) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* member;
        // The kind counts as well as the content: a missing or empty channel gives the number 0,
        // while 007 stays text because JSON has no numbers with leading zeros.
        Value expected;
    } cases[] = {
        {"no channel", [&] { bundle()->setInfoValue("ChannelId", Value()); }, "from", Value(0)},
        {"empty channel", [&] { bundle()->setInfoValue("ChannelId", ""); }, "from", Value(0)},
        {"text channel", [&] { bundle()->setInfoValue("ChannelId", "ab\"c"); }, "from", Value("ab\"c")},
        {"leading zero", [&] { bundle()->setInfoValue("ChannelId", "007"); }, "from", Value("007")},
        {"no network", [&] { setReachability(0); }, "net_type", Value("cellular")},
        {"cellular", [&] { setReachability(1); }, "net_type", Value("cellular")},
        {"no carrier", [&] { device()->setCarrier("460", ""); }, "op", Value("op")},
        {"3.5 inch",
         [&] {
             // Both sides are doubled and the longer one is written first: 320 by 480 becomes
             // 960x640.
             device()->setScreenSize({320, 480});
         },
         "screen", Value("960x640")},
        {"before 7", [&] { device()->setSystemVersion("6.1"); }, "uniqid", Value("02:00:00:00:00:00")},
        {"before 7 without mac",
         [&] {
             device()->setSystemVersion("6.1");
             // With no address found there, uniqid is the literal text (null), not a JSON null.
             device()->setNetworkFolder(home_ / "no-interfaces");
         },
         "uniqid", Value("(null)")},
        {"quotes and backslashes", [&] { device()->setModel("a\"b\\c"); }, "model", Value("a\"b\\c")},
    };
    for (const auto& c : cases) {
        // The reset comes first so that no case inherits the edits of the one before; the edit
        // comes last, on top of the fixed device.
        platform::testing::resetWorld();
        testing::useFixedDevice(home_);
        c.edit();
        const auto parsed = platform::json::parse(Tools::getClientInfo());
        ASSERT_TRUE(parsed && parsed->isDictionary()) << c.name << ": " << Tools::getClientInfo();
        EXPECT_EQ((*parsed)[c.member], c.expected) << c.name;
        // An edit may change a member's value but never drop or add a member, even when the
        // channel or carrier is missing.
        EXPECT_EQ(parsed->dictionary().keys().size(), 11u) << c.name;
    }
}

TEST_F(IdentityTest, StatusBarOffsetComparesVersionsAsText) {
    for (auto [version, offset] : {std::pair{"7.0", 20.0f}, {"7.1", 20.0f}, {"6.1", 0.0f}}) {
        device()->setSystemVersion(version);
        EXPECT_EQ(Tools::deltas(), offset) << version;
    }
}

// Status 0 is no network, 1 cellular and 2 wifi. Client info differs from these checks, since its
// net_type says cellular for 0 too.
TEST_F(IdentityTest, NetworkState) {
    for (int status : {0, 1, 2}) {
        setReachability(status);
        EXPECT_EQ(Tools::isNetworkAvailable(), status != 0);
        EXPECT_EQ(Tools::isWWANNetWork(), status == 1);
        EXPECT_EQ(Tools::isWifiNetWork(), status == 2);
    }
}

TEST_F(IdentityTest, Encodings) {
    // A space becomes %20, not a plus sign, and 中 becomes its three UTF-8 bytes, each escaped.
    const std::string encoded = Tools::urlEncode("a b/=&中-._~");
    EXPECT_EQ(encoded, "a%20b%2F%3D%26%E4%B8%AD-._~");
    EXPECT_EQ(Tools::urlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Tools::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Tools::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST_F(IdentityTest, SigningVectors) {
    const Dictionary channels{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    // The values are joined without names or separators and the salt goes last; product_type's
    // value leads although type was set first.
    EXPECT_EQ(RequestSigner::signedText(channels, "salt-11char"), "Davuroviz_ovivuvget_channelssalt-11char");
    EXPECT_EQ(RequestSigner::signature(channels, "salt-11char"), "5cebb9a2748220d6e25e0586348ecde3");

    // Pins how a number, an array and a null count towards the signature: a change in their
    // treatment would show as another digest.
    Dictionary mixed{{"type", "x"},
                     {"product_type", "Davuroviz_ovivuv"},
                     {"num", 30},
                     {"data", platform::Array{"a", 1}},
                     {"cursor", Value::null()}};
    EXPECT_EQ(RequestSigner::signature(mixed, "salt-11char"), "25cd966e2d9889d5c27cf287d06fbf36");

    // The signature goes into the JSON beside the parameters; the null stays as a key.
    const auto json = platform::json::parse(RequestSigner::signedJson(mixed, "salt-11char"));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["signature"], Value("25cd966e2d9889d5c27cf287d06fbf36"));
    EXPECT_TRUE((*json)["cursor"].isNull());
    // Signing leaves the caller's dictionary as it was, so the same parameters can be signed
    // again.
    EXPECT_FALSE(mixed.contains("signature"));
}

// The text the site receives: the parameters in their order, then the signature; one the
// caller set keeps its place and takes the signature's value.
TEST_F(IdentityTest, SignedJsonTexts) {
    struct Case {
        Dictionary params;
        const char* before;  // the text before the signature's member, and after it
        const char* after;
    };
    const Case cases[] = {
        {Dictionary{}, "{", "}"},
        {Dictionary{{"type", "x"}, {"num", 3}}, R"({"type":"x","num":3,)", "}"},
        {Dictionary{{"signature", "mine"}, {"type", "x"}}, "{", R"(,"type":"x"})"},
    };
    for (const auto& [params, before, after] : cases) {
        // Both calls get the same params, so a signature member set by the caller must be treated
        // alike in both.
        const std::string sign = RequestSigner::signature(params, "salt-11char");
        EXPECT_EQ(RequestSigner::signedJson(params, "salt-11char"),
                  std::string(before) + R"("signature":")" + sign + "\"" + after);
    }
}

TEST_F(IdentityTest, AdPositionQueryIsSignedOverItsFourValues) {
    platform::Config::shared().set("salts.api", "salt-11char");
    // The query is percent-encoded JSON, so it has to be decoded before it can be parsed.
    const auto query = platform::json::parse(platform::percentDecode(Tools::getADsig()));
    // Reloaded ahead of the assertion, which would leave the test on failure with the salt still
    // set.
    platform::Config::shared().reload();
    ASSERT_TRUE(query);
    const std::string timestamp = std::to_string(static_cast<long long>(clock_->wallTime()));
    EXPECT_EQ((*query)["timestamp"], Value(static_cast<std::int64_t>(clock_->wallTime())));
    // The timestamp inside the signed text must be the same whole second as the one sent beside
    // it.
    EXPECT_EQ((*query)["signature"], Value(Tools::md5("8Pabri_ipad" + timestamp + "get_ad_positionsalt-11char")));
}

TEST_F(IdentityTest, SaltComesFromTheConfiguration) {
    platform::Config::shared().set("salts.api", "salt-11char");
    EXPECT_EQ(RequestSigner::apiSalt(), "salt-11char");
    platform::Config::shared().reload();
}

}  // namespace
}  // namespace tavo
