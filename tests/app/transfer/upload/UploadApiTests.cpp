// The upload API's signer, its requests and the meaning of its answers, against the
// stand-in server's upload API over loopback.

#include <optional>
#include <string>
#include <vector>

#include "UploadTestWorld.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/Video.h"
#include "app/services/VideoId.h"
#include "app/transfer/upload/SignedFields.h"
#include "app/transfer/upload/StringParser.h"
#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "server/upload/UploadApiService.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;
using server::UploadApiService;
using Endpoint = UploadApiService::Endpoint;

// The first test compares with digests written out as literals, so it needs a salt that no
// configuration can change. It has 29 characters, the length the next test requires of the
// configured salt.
constexpr const char* kSalt = "fixed-salt-of-29-characters!!";

// `check`, `save` and `update` all go through `answerOf`, which turns the asynchronous API into a
// plain return value. `server_`, `ftpRoot_` and `signIn` are inherited from the base fixture.
class UploadApiTest : public UploadTest {
protected:
    // A record as the uploader holds it after the check.
    static std::shared_ptr<VQUploadVideo> record() {
        // Every call builds a new record, so a test may spoil its own without touching another's.
        // `vid`, `channel` and `tags2` to `tags4` stay unset: an update needs `setVid` first, and
        // the update test counts on the other four being absent.
        auto record = platform::make<VQUploadVideo>();
        record->setV_md5("d41d8cd98f00b204e9800998ecf8427e");
        record->setLocal_path("20270115080000.mp4");
        // The size is decimal text, as the check must cut it to "1048576". That is also the length
        // of the file the save test puts in the FTP folder.
        record->setFilesize("1048576.000000");
        record->setSuffix_name("mp4");
        // With an empty title the save takes its subject from `local_path`, while the update sends
        // the subject set on the next line. The two must differ for the save and update test to
        // tell them apart.
        record->setTitle("");
        record->setSubject("海边");
        record->setContent("傍晚的海");
        record->setTags0("海");
        record->setTags1("日落");
        record->setIs_public("y");
        record->setAuthor("y");
        // Hosts are joined by ";" and order matters: save and update go to the first one.
        record->setConv_hosts("conv1.tavo.test;conv2.tavo.test");
        record->setTrans_type("1");
        record->setVideo_type("1");
        record->setFile_name("d41d8cd98f00b204e9800998ecf8427e_mxmobile_1800000000_demo.mp4");
        return record;
    }

    // Runs one request of `api` and waits for its one answer.
    UploadApi::Answer answerOf(const std::function<void(UploadApi&, UploadApi::Handler)>& send) {
        // Held here until the wait is over, so the object that sends the request is still there
        // when its answer comes.
        auto api = platform::make<UploadApi>();
        std::optional<UploadApi::Answer> answer;
        int calls = 0;
        // The handler writes to locals by reference, so the wait for it has to happen inside this
        // function.
        send(*api, [&](UploadApi::Answer got) {
            ++calls;
            answer.emplace(std::move(got));
        });
        // The handler runs from the main run loop, so the loop must be turned here; blocking the
        // thread would never let the answer in. The time limit makes a lost answer a test failure
        // instead of a hang.
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, kRealTimeFailSafe));
        // A handler called twice would overwrite the answer unnoticed, so the calls are counted
        // apart from it.
        EXPECT_EQ(calls, 1);
        // Without an answer the caller gets a failure instead of an empty optional, so table tests
        // can finish the case and go on to the next.
        return answer.value_or(UploadApi::Answer(UploadApi::failure(-1, "no answer")));
    }
    // The record is passed by reference and the answer is awaited before returning. That is why
    // `check(*record())` works: the temporary record lives until the whole expression ends.
    UploadApi::Answer check(const VQUploadVideo& record) {
        return answerOf([&](UploadApi& api, UploadApi::Handler handler) { api.check(record, std::move(handler)); });
    }
    UploadApi::Answer save(const VQUploadVideo& record) {
        return answerOf([&](UploadApi& api, UploadApi::Handler handler) { api.save(record, std::move(handler)); });
    }
    UploadApi::Answer update(const VQUploadVideo& record) {
        return answerOf([&](UploadApi& api, UploadApi::Handler handler) { api.update(record, std::move(handler)); });
    }
    // Folds both outcomes into one number for the tables, where 0 stands for an accepted answer
    // and anything else is the error's code.
    static int codeOf(const UploadApi::Answer& answer) { return answer ? 0 : static_cast<int>(answer.error().code); }

    // Counts what reached the server, which an error code alone can't show: a request refused
    // before sending and one with an unreadable answer may carry the same code.
    std::size_t postsTo(const char* path) const { return server_->requestLog().entriesForPath(path).size(); }
};

TEST_F(UploadApiTest, TheSignerMatchesKnownAnswers) {
    struct Case {
        const char* name;
        Dictionary params;
        const char* signature;
    } cases[] = {
        // Keys in byte order; the null and the old signature left out; a number in decimal.
        {"texts, a number, a null and an old signature",
         Dictionary{{"b", "2"}, {"signature", "stale"}, {"a", "1"}, {"n", Value::null()}, {"num", 5}},
         "f4d8b0b780ad50a4f71c754dada51297"},
        {"text beyond ASCII", Dictionary{{"subject", "标题"}, {"vid", 7}}, "8026b656e633d2c42b503d1638f85fb4"},
    };
    // By the rule the next test spells out, the first case signs the values of `a`, `b` and `num`,
    // joined as "125", followed by the salt. The null `n` and the stale signature add nothing.
    for (const auto& c : cases) {
        const std::string expected = c.signature;
        EXPECT_EQ(StringParser::signatureOf(c.params, kSalt), expected) << c.name;
        // The JSON is parsed back instead of compared as text, so the order of its keys doesn't
        // matter here.
        auto written = platform::json::parse(StringParser::getParsedJsonWithParamDic(c.params, kSalt));
        ASSERT_TRUE(written && written->isDictionary()) << c.name;
        EXPECT_EQ(written->dictionary().get("signature"), Value(expected)) << c.name;
        std::size_t signatures = 0;
        // A lookup would find one signature even if the old one had been written beside the new.
        // Walking the entries and adding 1 for each match shows that the stale one was replaced.
        for (const auto& [key, value] : written->dictionary()) signatures += key == "signature";
        EXPECT_EQ(signatures, 1u) << c.name;
    }
}

TEST_F(UploadApiTest, TheCheckSignsItsValuesInKeyOrderWithTheConfiguredSalt) {
    auto params = UploadApi::checkParams(*record());
    ASSERT_TRUE(params);
    std::string expected;
    // The keys must stand in ascending byte order, since only their values are joined, with no
    // names or separators. "v_md5" comes before "version" because "_" (0x5F) is below "e" (0x65).
    // A parameter added to the check has to be added here at its sorted place, or the digests
    // differ.
    for (const char* key : {"collaborator", "ext_name", "machine_attr", "machine_id", "machine_info", "src_filesize",
                            "timestamp", "v_md5", "version"})
        expected += params->get(key).stringValue();
    expected += UploadSettings::signingSalt();
    EXPECT_EQ(UploadSettings::signingSalt().size(), 29u);
    EXPECT_EQ(StringParser::signatureOf(*params, UploadSettings::signingSalt()), platform::md5Hex(expected));
    EXPECT_EQ(params->get("src_filesize"), Value("1048576"));  // the size's decimals cut
    EXPECT_EQ(params->get("timestamp"), Value("1800000000"));
    EXPECT_EQ(params->get("collaborator"), Value("moxtel_mobile"));
    // This value is JSON held as text and is signed byte for byte, so a change of key order or
    // spacing inside it changes the signature too.
    EXPECT_EQ(params->get("machine_attr"), Value(R"({"cpu_cores":"2","cpu_hz":"750"})"));
    EXPECT_EQ(params->get("version"), Value("1.0"));
}

// Each case removes one needed value, sends one kind of request and names the path on which
// nothing may arrive.
TEST_F(UploadApiTest, AMissingValueFailsTheRequestWithoutAPost) {
    struct Case {
        const char* name;
        std::function<void(VQUploadVideo&)> spoil;
        std::function<UploadApi::Answer(const VQUploadVideo&)> send;
        const char* path;
    } cases[] = {
        {"check without v_md5", [](VQUploadVideo& r) { r.setV_md5(std::nullopt); },
         [this](const VQUploadVideo& r) { return check(r); }, UploadApiService::kCheckPath},
        {"check without a size", [](VQUploadVideo& r) { r.setFilesize(std::nullopt); },
         [this](const VQUploadVideo& r) { return check(r); }, UploadApiService::kCheckPath},
        {"save without trans_type", [](VQUploadVideo& r) { r.setTrans_type(std::nullopt); },
         [this](const VQUploadVideo& r) { return save(r); }, UploadApiService::kSavePath},
        {"update without vid", [](VQUploadVideo& r) { r.setVid(std::nullopt); },
         [this](const VQUploadVideo& r) { return update(r); }, UploadApiService::kUpdatePath},
    };
    for (const auto& c : cases) {
        auto spoiled = record();
        // Set before `spoil` runs, so that the update case lacks its `vid` only because the case
        // removed it, and the other requests lack nothing else.
        spoiled->setVid("880001");
        c.spoil(*spoiled);
        // The handler must be called even though nothing is sent; otherwise this would wait until
        // the time limit and report "no answer".
        const auto answer = c.send(*spoiled);
        EXPECT_EQ(codeOf(answer), UploadApi::kUnreadable) << c.name;
        // `kUnreadable` is also the code for an answer that makes no sense, so only the empty log
        // proves that the request stopped before the network.
        EXPECT_EQ(postsTo(c.path), 0u) << c.name;
    }
}

TEST_F(UploadApiTest, TheCheckNamesTheAllowedConversionHostsAndASecondCheckIsAccepted) {
    auto checked = record();
    checked->setV_md5("aa11");
    const auto first = check(*checked);
    ASSERT_TRUE(first) << first.error().description();
    EXPECT_EQ(first->get("result"), Value(1));
    // The answer names its hosts as the keys of an object; parsing joins them with ";" into the
    // form that `conv_hosts` has on the record.
    auto values = UploadApi::parseCheckAnswer(*first);
    ASSERT_TRUE(values) << values.error().description();
    EXPECT_EQ(values->conv_hosts, "conv1.tavo.test;conv2.tavo.test");
    EXPECT_EQ(values->trans_type, "1");
    EXPECT_EQ(values->video_type, MaybeText("1"));

    // The same `v_md5` again makes the server answer -302. `check` passes that on as an answer,
    // not an error, so a repeated upload can continue.
    const auto again = check(*checked);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get("result"), Value(-302));

    const auto posts = server_->requestLog().entriesForPath(UploadApiService::kCheckPath);
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].query.get("clientip"), Value(UploadSettings::clientIp()));
    EXPECT_EQ(posts[0].query.get("user_hex"), Value(server_->site().accounts().userHexOf("demo")));
    // `product_type` belongs in the query of a save, as the save test checks, and must not slip
    // into that of a check.
    EXPECT_FALSE(posts[0].query.contains("product_type"));
    EXPECT_EQ(posts[0].params.get("v_md5"), Value("aa11"));
}

// A case arms the server with one answer or fault, and the code expected covers both stages:
// `check` reading the answer and `parseCheckAnswer` reading its hosts.
TEST_F(UploadApiTest, HostileAndFailedCheckAnswersMapToTheUploadersCodes) {
    struct Case {
        const char* name;
        std::function<void(server::StandInServer&)> arm;
        int code;  // 0: accepted, and the hosts are usable
    } cases[] = {
        {"a host off the allow-list",
         [](auto& s) {
             s.site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":1,"conv_hosts":{"evil.example":"1"}})");
         },
         UploadApi::kUnreadable},
        {"an allowed host after one off the list",
         [](auto& s) {
             // One host off the list spoils the whole answer. The allowed one after it is not
             // picked out and used instead.
             s.site().uploadApi().answerNextWith(
                 Endpoint::Check, R"({"result":1,"conv_hosts":{"evil.example":"1","conv1.tavo.test":"1"}})");
         },
         UploadApi::kUnreadable},
        {"no hosts", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":1})"); },
         UploadApi::kNotAccepted},
        {"an empty host object",
         [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":1,"conv_hosts":{}})"); },
         UploadApi::kNotAccepted},
        {"hosts as a list",
         [](auto& s) {
             // Hosts are expected as object keys. A list is the wrong shape and so unreadable,
             // whereas a missing or empty object counts as not accepted.
             s.site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":1,"conv_hosts":["conv1.tavo.test"]})");
         },
         UploadApi::kUnreadable},
        {"not JSON", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, "result=1"); },
         UploadApi::kUnreadable},
        {"an HTML page",
         [](auto& s) {
             s.site().uploadApi().answerNextWith(Endpoint::Check, "<html><body>维护中</body></html>", true);
         },
         UploadApi::kUnreadable},
        {"a proxy's error page",
         [](auto& s) { s.faults().setForPath(UploadApiService::kCheckPath, Fault::htmlPage(502)); },
         UploadApi::kUnreadable},
        {"an empty body", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, ""); },
         UploadApi::kUnreadable},
        {"a JSON list", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, "[1]"); },
         UploadApi::kUnreadable},
        {"a refusal",
         [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":0,"errormsg":"忙"})"); },
         UploadApi::kNotAccepted},
        {"a dropped connection",
         [](auto& s) { s.faults().setForPath(UploadApiService::kCheckPath, Fault::of(Fault::Kind::DropConnection)); },
         UploadApi::kRequestFailed},
        {"-302 as text",
         [](auto& s) {
             // A result written as text must be read like the number -302, which is accepted. This
             // answer also has no `video_type`, and its hosts must still be usable.
             s.site().uploadApi().answerNextWith(
                 Endpoint::Check, R"({"result":"-302","conv_hosts":{"conv2.tavo.test":"1"},"trans_type":"3"})");
         },
         0},
    };
    for (const auto& c : cases) {
        // Faults are set by path, so one left from an earlier case could answer this case's check
        // in place of what it arms.
        server_->faults().clear();
        c.arm(*server_);
        auto answer = check(*record());
        if (answer) {
            auto values = UploadApi::parseCheckAnswer(*answer);
            // `check` may accept an answer whose hosts are then refused. The parser's error
            // replaces the answer here, so the table needs just one code per case.
            answer = values ? UploadApi::Answer(*answer) : UploadApi::Answer(values.error());
        }
        EXPECT_EQ(codeOf(answer), c.code) << c.name;
        if (!answer) {
            EXPECT_EQ(answer.error().domain, "NSVideoUploadDomain") << c.name;
        }
    }
}

TEST_F(UploadApiTest, EveryRefusalOfTheServerMapsToAnUploaderCode) {
    struct Case {
        const char* name;
        std::function<void(VQUploadVideo&)> prepare;
        std::function<UploadApi::Answer(const VQUploadVideo&)> send;
        int code;
    } cases[] = {
        {"a user_hex of nobody (-1)", [](VQUploadVideo&) { StorageTools::saveValueWithKey("user_hex", "nobody"); },
         [this](const VQUploadVideo& r) { return check(r); }, UploadApi::kNotAccepted},
        {"a save of a file not whole on the FTP server (-4)",
         [this](VQUploadVideo&) { server_->site().uploadApi().setFtpFolder(ftpRoot_); },
         [this](const VQUploadVideo& r) { return save(r); }, UploadApi::kNotAccepted},
        {"an update of an unknown video (-5)", [](VQUploadVideo& r) { r.setVid("1"); },
         [this](const VQUploadVideo& r) { return update(r); }, UploadApi::kNotAccepted},
        {"a save answer without vid",
         [this](VQUploadVideo&) { server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":1})"); },
         [this](const VQUploadVideo& r) {
             // `save` looks at the result and accepts 1; the missing `vid` shows only when
             // `parseSaveAnswer` reads the answer, so the case runs both and returns the first
             // error.
             auto answer = save(r);
             if (!answer) return answer;
             auto vid = UploadApi::parseSaveAnswer(*answer);
             return vid ? answer : UploadApi::Answer(vid.error());
         },
         UploadApi::kNoVid},
        {"a save answer with an empty vid",
         [this](VQUploadVideo&) {
             // -302 counts as accepted for a save as well, so the empty `vid` is what fails here
             // and not the result.
             server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":-302,"vid":""})");
         },
         [this](const VQUploadVideo& r) {
             auto answer = save(r);
             if (!answer) return answer;
             auto vid = UploadApi::parseSaveAnswer(*answer);
             return vid ? answer : UploadApi::Answer(vid.error());
         },
         UploadApi::kNoVid},
        {"a dropped save",
         [this](VQUploadVideo&) {
             server_->faults().setForPath(UploadApiService::kSavePath, Fault::of(Fault::Kind::DropConnection));
         },
         [this](const VQUploadVideo& r) { return save(r); }, UploadApi::kRequestFailed},
        {"an update answered by an error page",
         [this](VQUploadVideo&) {
             // An error page is still an answer that arrived, hence `kUnreadable`;
             // `kRequestFailed` is for a connection that gave none.
             server_->faults().setForPath(UploadApiService::kUpdatePath, Fault::of(Fault::Kind::NotFound));
         },
         [this](const VQUploadVideo& r) { return update(r); }, UploadApi::kUnreadable},
    };
    for (const auto& c : cases) {
        server_->faults().clear();
        // The first case overwrites the stored `user_hex`, so every case signs in again; otherwise
        // the later ones would be sent as "nobody".
        signIn("demo");
        auto prepared = record();
        prepared->setVid("880001");
        // Runs after the `vid` is set, since the unknown-video case replaces it with "1". In the
        // other order 880001 would be put back.
        c.prepare(*prepared);
        EXPECT_EQ(codeOf(c.send(*prepared)), c.code) << c.name;
    }
}

// The save's "vid" names the video from then on: any id the player would ask for is taken
// (the site's ids need not be numbers), and nothing that could leave its one path segment
// or form value is.
TEST_F(UploadApiTest, TheSaveTakesEveryVideoIdAndNothingElse) {
    // `vidJson` carries its own quotes, which lets one case write the id as a bare number. An
    // empty `taken` means the id must be refused.
    struct Case {
        const char* name;
        std::string vidJson;  // as the answer writes it
        std::optional<std::string> taken;
    };
    // Used as a pair around the limit: `kLongest` characters are taken, and one more is refused.
    const std::string longest(VideoId::kLongest, 'a');
    const std::vector<Case> cases{
        {"digits", R"("880001")", "880001"},
        {"a number", "880001", "880001"},
        {"longer than 64 bits", R"("123456789012345678901234")", "123456789012345678901234"},
        {"letters and digits", R"("XMzA4NTk2NjQ0OA")", "XMzA4NTk2NjQ0OA"},
        {"with _ and -", R"("v_300-b")", "v_300-b"},
        {"the longest", "\"" + longest + "\"", longest},
        {"too long", "\"" + longest + "a\"", std::nullopt},
        {"a NUL", R"("880001\u0000../../x")", std::nullopt},
        {"a path", R"("../880001")", std::nullopt},
        {"a slash", R"("880001/x")", std::nullopt},
        {"a negative number", R"("-1")", std::nullopt},
        {"a blank", R"("880001 ")", std::nullopt},
        {"a dot", R"("880001.mp4")", std::nullopt},
        {"a percent sign", R"("a%2Fb")", std::nullopt},
        {"a query", R"("1?x=2")", std::nullopt},
        {"letters outside ASCII", R"("视频1")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id's JSON is spliced in unchanged, giving for example
        // `{"result":1,"vid":"v_300-b"}`.
        server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":1,"vid":)" + c.vidJson + "}");
        const auto answer = save(*record());
        // `save` accepts the answer in all these cases, good id or bad. The verdict on the id is
        // left to `parseSaveAnswer`, so its value must not be used without that call.
        ASSERT_TRUE(answer) << answer.error().description();
        const auto vid = UploadApi::parseSaveAnswer(*answer);
        if (!c.taken) {
            EXPECT_FALSE(vid) << "taken: " << (vid ? *vid : "");
            if (!vid) {
                // A malformed id is unreadable, unlike a missing or empty one, which gives
                // `kNoVid`.
                EXPECT_EQ(vid.error().code, UploadApi::kUnreadable);
            }
        } else if (vid) {
            EXPECT_EQ(*vid, *c.taken);
        } else {
            ADD_FAILURE() << "refused: " << vid.error().description();
        }
    }
}

TEST_F(UploadApiTest, SaveAndUpdateReachTheFirstConversionHostAndTheSiteKeepsTheInformation) {
    auto saved = record();
    // Once it has this folder, the server refuses a save whose file is not there whole (-4). Tests
    // that don't set it can save without a file.
    server_->site().uploadApi().setFtpFolder(ftpRoot_);
    std::filesystem::create_directories(ftpRoot_);
    // Writes 1048576 bytes, the size the record claims. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before the save is sent.
    std::ofstream(ftpRoot_ / *saved->file_name(), std::ios::binary) << std::string(1048576, 'v');

    const auto saveAnswer = save(*saved);
    ASSERT_TRUE(saveAnswer) << saveAnswer.error().description();
    auto vid = UploadApi::parseSaveAnswer(*saveAnswer);
    ASSERT_TRUE(vid);
    const auto savePost = server_->requestLog().entriesForPath(UploadApiService::kSavePath).at(0);
    EXPECT_EQ(savePost.query.get("product_type"), Value("Tavo_iph"));
    EXPECT_EQ(savePost.params.get("subject"), Value("20270115080000"));  // no title: the file name before its "."
    EXPECT_EQ(savePost.params.get("v_file"), Value(*saved->file_name()));

    // The id from the save ties the update to the same video on the site.
    saved->setVid(*vid);
    ASSERT_TRUE(update(*saved));
    const auto video = server_->site().uploadApi().video(*vid);
    ASSERT_TRUE(video);
    // The update has replaced the subject "20270115080000" that the save sent.
    EXPECT_EQ(video->get("subject"), Value("海边"));
    EXPECT_EQ(video->get("content"), Value("傍晚的海"));
    EXPECT_EQ(video->get("tags0"), Value("海"));
    EXPECT_EQ(video->get("tags1"), Value("日落"));
    EXPECT_EQ(video->get("public"), Value("y"));
    const auto updatePost = server_->requestLog().entriesForPath(UploadApiService::kUpdatePath).at(0);
    // Values the record lacks are left out of the form altogether, not sent as empty text.
    for (const char* absent : {"channel", "tags2", "tags3", "tags4"})
        EXPECT_FALSE(updatePost.params.contains(absent)) << absent;
}

TEST_F(UploadApiTest, AConversionHostOffTheListNeverHearsOfTheUser) {
    // The first host alone decides, so an allowed one in second place doesn't help. The last text
    // covers "&", which separates hosts just as ";" does, and the empty one has no host to send
    // to.
    for (const char* hosts : {"evil.example;conv1.tavo.test", "", "evil.example&conv1.tavo.test"}) {
        auto spoiled = record();
        spoiled->setVid("880001");
        spoiled->setConv_hosts(std::string(hosts));
        EXPECT_EQ(codeOf(save(*spoiled)), UploadApi::kUnreadable) << hosts;
        EXPECT_EQ(codeOf(update(*spoiled)), UploadApi::kUnreadable) << hosts;
    }
    // Looks at the whole log, not one path, so a request sent to any other endpoint would show up
    // too.
    EXPECT_EQ(server_->requestLog().entries().size(), 0u);
    // The cut is made at whichever separator comes first, so "a&b;c" gives "a" and not "a&b".
    EXPECT_EQ(UploadApi::requestGoodUrl("a&b;c"), "a");
    EXPECT_EQ(UploadApi::requestGoodUrl("a;b"), "a");
}

TEST_F(UploadApiTest, TheClientAddressAndTheSaltAreTheConfigurations) {
    // Set while the program is running: the address must be read when a request is built, not kept
    // from an earlier read.
    platform::Config::shared().set("upload.clientIp", "198.51.100.7");
    ASSERT_TRUE(check(*record()));
    EXPECT_EQ(server_->requestLog().entriesForPath(UploadApiService::kCheckPath).at(0).query.get("clientip"),
              Value("198.51.100.7"));
    // Another salt than the site's: the site refuses the signature (-2).
    platform::Config::shared().set("salts.upload", "another-salt-of-29-characters");
    EXPECT_EQ(codeOf(check(*record())), UploadApi::kNotAccepted);
}

TEST_F(UploadApiTest, UserHexIsPercentEncodedInTheQuery) {
    // Each of "&", "=", the blank and "#" would split or end a query if it went out as it is.
    StorageTools::saveValueWithKey("user_hex", "a&b=c d#e");
    // "&" becomes %26, "=" %3D, the blank %20 (not "+") and "#" %23.
    EXPECT_EQ(UploadApi::checkUrl(),
              UploadSettings::uploadApiUrl(UploadApiService::kCheckPath) + "?user_hex=a%26b%3Dc%20d%23e");
    (void)check(*record());
    const auto posts = server_->requestLog().entriesForPath(UploadApiService::kCheckPath);
    ASSERT_EQ(posts.size(), 1u);
    // The server's decoded value must equal the stored one, which shows the text was encoded
    // exactly once.
    EXPECT_EQ(posts[0].query.get("user_hex"), Value("a&b=c d#e"));
    // A bare "&" would have started a second parameter named "b".
    EXPECT_FALSE(posts[0].query.contains("b"));
}

TEST_F(UploadApiTest, APublishedVideoIsUpdatedWithItsFirstFiveTagsAndOnlyTheTextsItHas) {
    // Six tags go in to test the limit of five, and the empty `introduce` must produce no
    // `content` field.
    Dictionary fields{
        {"flvid", "880123"}, {"user_id", "demo"}, {"title", "标题"}, {"introduce", ""}, {"tags", "a,b,c,d,e,f"}};
    auto video = Video::videoWithDictionary(fields);
    auto params = UploadManagerVideo::updateParams(*video);
    ASSERT_TRUE(params);
    // Expects "a" for `tags0` up to "e" for `tags4`; the sixth tag, "f", is dropped.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(params->get("tags" + std::to_string(i)), Value(std::string(1, 'a' + i)));
    EXPECT_FALSE(params->contains("tags5"));
    EXPECT_FALSE(params->contains("content"));
    EXPECT_EQ(params->get("subject"), Value("标题"));
    // Splitting an empty text could easily yield one empty tag; no `tags0` may come of it.
    fields.set("tags", "");
    auto untagged = UploadManagerVideo::updateParams(*Video::videoWithDictionary(fields));
    ASSERT_TRUE(untagged);
    EXPECT_FALSE(untagged->contains("tags0"));
}

TEST_F(UploadApiTest, AValueTheSiteMayDoWithoutIsLeftOutAloneWhenMissing) {
    // A check answer without "video_type": the save still goes, with every other field.
    auto checked = record();
    checked->setVideo_type(std::nullopt);
    // Only some values can be missing: without `video_type` the fields are still built, whereas an
    // earlier test shows that a save without `trans_type` is not sent.
    auto saveFields = UploadApi::saveParams(*checked);
    ASSERT_TRUE(saveFields);
    EXPECT_FALSE(saveFields->contains("video_type"));
    EXPECT_EQ(saveFields->get("product_type"), Value("Tavo_iph"));
    EXPECT_TRUE(save(*checked)) << "the site takes it";

    // A published video without "user_id": the update goes without "author" and keeps the texts.
    auto video = Video::videoWithDictionary(Dictionary{{"flvid", "880123"}, {"title", "标题"}, {"tags", "a"}});
    auto updateFields = UploadManagerVideo::updateParams(*video);
    ASSERT_TRUE(updateFields);
    EXPECT_FALSE(updateFields->contains("author"));
    EXPECT_EQ(updateFields->get("subject"), Value("标题"));
    EXPECT_EQ(updateFields->get("tags0"), Value("a"));
}

// A published video reports through two callbacks, not one answer. A case names the error
// expected, and a null `domain` means success.
TEST_F(UploadApiTest, PublishedVideoAnswersCallExactlyOneCallback) {
    struct Case {
        const char* name;
        std::function<void(server::StandInServer&)> arm;
        bool deleting;
        const char* domain;  // nullptr: success
        std::int64_t code;
    } cases[] = {
        {"an update of a known video", [](auto&) {}, false, nullptr, 0},
        {"a deletion of a known video", [](auto&) {}, true, nullptr, 0},
        {"-302 is a failure here",
         [](auto& s) {
             // Check and save accept -302, but an update of a published video does not. The
             // server's `errormsg` becomes the error's domain and the result its code.
             s.site().uploadApi().answerNextWith(Endpoint::Update, R"({"result":-302,"errormsg":"已存在"})");
         },
         false, "已存在", -302},
        {"an empty answer", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Delete, ""); }, true,
         "Server can not response.", 0},
        {"an HTML page", [](auto& s) { s.site().uploadApi().answerNextWith(Endpoint::Update, "<html></html>", true); },
         false, "Server have no response.", 0},
        {"a dropped connection",
         [](auto& s) { s.faults().setForPath(UploadApiService::kDeletePath, Fault::of(Fault::Kind::DropConnection)); },
         true, "HttpRequest", 1},
    };
    for (const auto& c : cases) {
        server_->faults().clear();
        // A video the site knows: saved through the conversion host first.
        auto saved = record();
        // The case's index makes the value unique, "p0" to "p5", so that no case saves the same
        // video as another. The subtraction works only while `c` is a reference into `cases`; a
        // copy would have an unrelated address.
        saved->setV_md5("p" + std::to_string(&c - cases));
        const auto answer = save(*saved);
        ASSERT_TRUE(answer) << c.name;
        auto video = Video::videoWithDictionary(
            Dictionary{{"flvid", answer->get("vid")}, {"user_id", "demo"}, {"title", "新标题"}, {"tags", "x"}});
        // Armed only after the save above, so that the prepared answer or fault meets the update
        // or deletion under test.
        c.arm(*server_);
        int successes = 0;
        std::vector<platform::Error> errors;
        auto onSuccess = [&](const UploadManagerVideo::VideoPtr& v) {
            // Compares pointers: the callback must hand back the very object it was given, not an
            // equal copy.
            EXPECT_EQ(v, video);
            ++successes;
        };
        auto onError = [&](const UploadManagerVideo::VideoPtr& v, const platform::Error& e) {
            EXPECT_EQ(v, video);
            errors.push_back(e);
        };
        if (c.deleting)
            UploadManagerVideo::deleteWithVideo(video, onSuccess, onError);
        else
            UploadManagerVideo::updateWithVideo(video, onSuccess, onError);
        // Waits for either callback, so a wrong outcome fails the checks below at once instead of
        // running into the time limit.
        ASSERT_TRUE(
            platform::RunLoop::main().runUntil([&] { return successes + errors.size() > 0; }, kRealTimeFailSafe))
            << c.name;
        // The sum catches both callbacks being called for one request, which checking either alone
        // would miss.
        EXPECT_EQ(successes + errors.size(), 1u) << c.name;
        if (!c.domain) {
            EXPECT_EQ(successes, 1) << c.name;
            continue;
        }
        // Must stop the test when there is no error, as the next lines read `errors[0]`.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].domain, c.domain) << c.name;
        EXPECT_EQ(errors[0].code, c.code) << c.name;
    }
    // The log is not cleared between cases, so it spans the whole table; its first entry is the
    // successful deletion. A deletion names its videos in `ids`.
    const auto deleted = server_->requestLog().entriesForPath(UploadApiService::kDeletePath);
    ASSERT_FALSE(deleted.empty());
    EXPECT_TRUE(deleted[0].params.contains("ids"));
}

}  // namespace
}  // namespace tavo::testing
