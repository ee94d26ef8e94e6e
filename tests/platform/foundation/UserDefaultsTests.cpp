/*
 * Checks that stored settings survive on disk and that reads convert them as the platform does.
 * Tests write through a UserDefaults object, then read back through the same object, through a
 * fresh one from the fixture's reopened(), or straight from the file. They go from ordinary saves
 * and typed reads to damaged files, failed writes and values the file format cannot hold. The last
 * test forks a child that saves without pause, kills it, and inspects the file.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "TemporaryHome.h"

using namespace platform;

class UserDefaultsTest : public platform::testing::TemporaryHome {
protected:
    // Acts as a restart: resetWorld runs before standard(), so the object returned has only the
    // file to load from. A pointer taken earlier stays usable, since the caller still shares its
    // ownership.
    std::shared_ptr<UserDefaults> reopened() {
        platform::testing::resetWorld();
        return UserDefaults::standard();
    }
};

TEST_F(UserDefaultsTest, FileIsNamedAfterTheBundleAndPrivate) {
    auto defaults = UserDefaults::standard();
    EXPECT_EQ(defaults->filePath(), paths::preferences() / (Bundle::main()->bundleIdentifier() + ".plist"));
    EXPECT_EQ(defaults->filePath().filename(), "com.TavoVideo.plist");
    ASSERT_TRUE(defaults->set("user_hex", "abc123"));
    struct stat info {};
    ASSERT_EQ(::stat(defaults->filePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto bytes = FileSystem::readFile(defaults->filePath());
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
}

TEST_F(UserDefaultsTest, EverySetIsOnDiskAtOnce) {
    auto defaults = UserDefaults::standard();
    Value switches(Dictionary{{"share_default_img", "http://x/a.png"}, {"hls", Array{1, 2}}});
    ASSERT_TRUE(defaults->set("nickname", "小明"));
    ASSERT_TRUE(defaults->set("login_time", 1'400'000'000));
    ASSERT_TRUE(defaults->set("switches", switches));
    ASSERT_TRUE(defaults->set("seen", Date{1'400'000'000.5}));
    ASSERT_TRUE(defaults->set("wwan", true));
    ASSERT_TRUE(defaults->remove("wwan"));
    EXPECT_TRUE(defaults->synchronize());

    auto again = reopened();
    EXPECT_NE(again.get(), defaults.get());
    EXPECT_EQ(again->text("nickname"), "小明");
    EXPECT_EQ(again->integer("login_time"), 1'400'000'000);
    EXPECT_EQ(again->dictionary("switches"), switches.dictionary());
    EXPECT_EQ(again->date("seen"), Date{1'400'000'000.5});
    EXPECT_TRUE(again->object("wwan").isNil());
    EXPECT_EQ(again->dictionaryRepresentation().keys(),
              (std::vector<std::string>{"nickname", "login_time", "switches", "seen"}));
}

TEST_F(UserDefaultsTest, NilOrNullRemovesAndNestedNullsAreLeftOut) {
    auto defaults = UserDefaults::standard();
    ASSERT_TRUE(defaults->set("a", "x"));
    ASSERT_TRUE(defaults->set("a", Value()));
    EXPECT_TRUE(defaults->object("a").isNil());
    ASSERT_TRUE(defaults->set("b", "x"));
    ASSERT_TRUE(defaults->set("b", Value::null()));
    EXPECT_TRUE(defaults->object("b").isNil());
    EXPECT_FALSE(defaults->text("b"));
    EXPECT_TRUE(defaults->set("never", Value()));  // removing what is not there is fine

    // An arbitrary Object has no property list form. The set is refused and leaves the earlier
    // value alone, unlike nil and null, which remove it.
    struct Thing : Object {};
    ASSERT_TRUE(defaults->set("c", "kept"));
    EXPECT_FALSE(defaults->set("c", make<Thing>()));
    EXPECT_EQ(defaults->text("c"), "kept");

    // Only the null entry goes, not the whole dictionary. It is dropped at the set itself, so
    // memory already matches the file.
    ASSERT_TRUE(defaults->set("user", Dictionary{{"name", "n"}, {"face", Value::null()}}));
    Value expected(Dictionary{{"name", "n"}});
    EXPECT_EQ(defaults->object("user"), expected);  // the same now as after a restart
    EXPECT_EQ(reopened()->object("user"), expected);
}

TEST_F(UserDefaultsTest, TypedReadsFollowThePlatformsConversions) {
    struct Case {
        const char* name;
        Value stored;
        std::optional<std::string> text;
        std::int64_t integer;
        double real;
        bool boolean;
    };
    // Text is read as a number up to the first character that does not fit: "  -7x" gives -7. YES
    // is 0 as a number and yet true. The big integer is 2^53 + 1, which a double cannot hold, so
    // integer() must not pass through one; the real column rounds to 9007199254740992.
    const Case cases[] = {
        {"text number", "42", "42", 42, 42, true},
        {"text with blanks", "  -7x", "  -7x", -7, -7, true},
        {"text YES", "YES", "YES", 0, 0, true},
        {"text true", "true", "true", 0, 0, true},
        {"text no", "NO", "NO", 0, 0, false},
        {"text zero", "0", "0", 0, 0, false},
        {"text words", "abc", "abc", 0, 0, false},
        {"integer", 7, "7", 7, 7, true},
        {"big integer", 9'007'199'254'740'993LL, "9007199254740993", 9'007'199'254'740'993LL, 9007199254740993.0, true},
        {"real", 2.5, "2.5", 2, 2.5, true},
        {"bool", true, "1", 1, 1, true},
        {"false", false, "0", 0, 0, false},
        {"date", Date{5}, std::nullopt, 0, 0, false},
        {"array", Array{1}, std::nullopt, 0, 0, false},
        {"missing", Value(), std::nullopt, 0, 0, false},
    };
    auto defaults = UserDefaults::standard();
    for (const Case& c : cases) {
        // All rows share one key. The last row sets nil, which removes the array left by the row
        // before, so its reads are those of a missing key.
        ASSERT_TRUE(defaults->set("k", c.stored));
        EXPECT_EQ(defaults->text("k"), c.text) << c.name;
        EXPECT_EQ(defaults->integer("k"), c.integer) << c.name;
        EXPECT_DOUBLE_EQ(defaults->real("k"), c.real) << c.name;
        EXPECT_EQ(defaults->boolean("k"), c.boolean) << c.name;
    }
    ASSERT_TRUE(defaults->set("k", "text"));
    EXPECT_FALSE(defaults->dictionary("k"));
    EXPECT_FALSE(defaults->array("k"));
    EXPECT_FALSE(defaults->date("k"));
    EXPECT_FALSE(defaults->data("k"));
    ASSERT_TRUE(defaults->set("k", Bytes{1}));
    EXPECT_EQ(defaults->data("k"), (Bytes{1}));
}

TEST_F(UserDefaultsTest, UnreadableFileIsMovedAsideNotLost) {
    auto file = UserDefaults::standard()->filePath();
    ASSERT_TRUE(FileSystem::writeFile(file, std::string_view("bplist00 torn")));
    auto defaults = reopened();
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
    auto aside = file;
    // Appending to a path with += adds no separator, so this is the store's own file name with
    // .corrupt after it, in the same folder.
    aside += ".corrupt";
    EXPECT_EQ(*FileSystem::readText(aside), "bplist00 torn");
    ASSERT_TRUE(defaults->set("a", 1));
    EXPECT_EQ(reopened()->integer("a"), 1);
}

TEST_F(UserDefaultsTest, AFailedWriteIsReported) {
    // The folder is missing and a save does not create it, so the write itself fails. Unlike a
    // value the file cannot hold, the new value stays in memory.
    auto defaults = std::make_shared<UserDefaults>(home / "no-such-folder" / "x.plist");
    auto saved = defaults->set("a", 1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error().domain, "posix");
    EXPECT_EQ(defaults->integer("a"), 1);  // kept for this run
}

// A server's id with a NUL in it once poisoned the whole store: kept in memory, it made
// every later save of every key fail, and the next launch found only what came before.
TEST_F(UserDefaultsTest, AValueTheFileCannotHoldIsRefusedAndTheOtherKeysKeepSaving) {
    auto defaults = UserDefaults::standard();
    ASSERT_TRUE(defaults->set("playing_video", "100"));
    // The literal is split because \0 followed directly by 3 would be read as one octal escape,
    // and the length 4 keeps the text from ending at the NUL. The bytes ff and fe never occur in
    // UTF-8. The last two values hide the NUL inside containers, so the check has to descend into
    // them.
    const Value unwritable[] = {
        Value(std::string("12\0"
                          "3",
                          4)),
        Value(std::string("\xff\xfe")),
        Value(Array{"ok", std::string("a\0b", 3)}),
        Value(Dictionary{{"cid", std::string("\0", 1)}}),
    };
    for (const Value& value : unwritable) {
        auto refused = defaults->set("playing_video", value);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.error().domain, "plist");
        EXPECT_EQ(defaults->text("playing_video"), "100") << "the key keeps its old value";
        auto other = defaults->set("guide_version", "2.0");
        EXPECT_TRUE(other) << "a later save of another key";
        // Clearing the key makes the set in the next round a real change. An unchanged value is
        // not written, so it would prove nothing about saving.
        ASSERT_TRUE(defaults->set("guide_version", Value()));
    }
    ASSERT_TRUE(defaults->set("guide_version", "2.0"));
    ASSERT_TRUE(defaults->set("wwan", "YES"));
    auto again = reopened();
    EXPECT_EQ(again->text("playing_video"), "100");
    EXPECT_EQ(again->text("guide_version"), "2.0");
    EXPECT_EQ(again->text("wwan"), "YES");
}

// A repeated value costs no write (it used to rewrite the file on the main thread each
// time), but a value whose earlier write failed is written once the folder is back.
TEST_F(UserDefaultsTest, TheSameValueAgainWritesOnlyWhenTheFileMissedIt) {
    auto defaults = UserDefaults::standard();
    ASSERT_TRUE(defaults->set("ad_switch", "1"));
    ASSERT_TRUE(std::filesystem::remove(defaults->filePath()));
    ASSERT_TRUE(defaults->set("ad_switch", "1"));
    ASSERT_TRUE(defaults->remove("never_set"));
    EXPECT_FALSE(std::filesystem::exists(defaults->filePath()));
    ASSERT_TRUE(defaults->set("ad_switch", "0"));
    EXPECT_TRUE(std::filesystem::exists(defaults->filePath()));

    const auto folder = home / "later";
    auto elsewhere = std::make_shared<UserDefaults>(folder / "x.plist");
    // The failed set leaves 1 in memory, so the second set cannot go by equality alone: it also
    // has to know that the file lacks the value.
    EXPECT_FALSE(elsewhere->set("a", 1));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(elsewhere->set("a", 1));
    EXPECT_EQ(UserDefaults(folder / "x.plist").integer("a"), 1);
}

namespace {

// The value of save number `n`: large enough that a save takes a while, and checkable.
Value payload(int n) {
    // Length and letter both follow from n: save 7 has 170,000 bytes of 'h'. Consecutive saves
    // differ in both, so a mix of two matches neither.
    return Value(
        Dictionary{{"counter", n}, {"body", std::string(150'000 + (n % 5) * 10'000, static_cast<char>('a' + n % 26))}});
}

bool isPayload(const Value& v) {
    if (!v.isDictionary()) return false;
    int n = v["counter"].intValue();
    return v == payload(n);
}

// True while a save is visibly under way: a temporary beside the file, or the file itself
// shorter than any complete save.
bool saveInProgress(const std::filesystem::path& file) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    // The child may be replacing the file at this moment, so the size counts only when ec is
    // clear. 150,000 is the smallest body payload() makes.
    auto size = std::filesystem::file_size(file, ec);
    return !ec && size < 150'000;
}

}  // namespace

TEST_F(UserDefaultsTest, CrashInTheMiddleOfASaveLeavesOldOrNewContent) {
    auto file = UserDefaults::standard()->filePath();
    int last = 0;
    ASSERT_TRUE(UserDefaults::standard()->set("payload", payload(last)));
    for (int round = 0; round < 12; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);  // never stall a save on a full pipe
            UserDefaults defaults(file);
            for (int n = last + 1;; ++n) {
                // _exit ends the forked copy without running the parent's exit handlers or
                // flushing its copied buffers.
                if (!defaults.set("payload", payload(n))) ::_exit(1);
                char saved = 1;
                [[maybe_unused]] auto ignored = ::write(pipeEnds[1], &saved, 1);
            }
        }
        ::close(pipeEnds[1]);
        // Let the child finish a few saves (more each round), catch it in the middle of the
        // next one (at a different moment each round), and kill it there.
        char saved;
        // Round 0 waits for one save, round 3 for four, round 4 for one again. A child that gave
        // up closes the pipe, so read returns 0 and the test fails.
        for (int seen = 0; seen < 1 + round % 4; ++seen) ASSERT_EQ(::read(pipeEnds[0], &saved, 1), 1);
        // The limit keeps the test from hanging if no save is ever caught; the kill then comes at
        // an arbitrary moment.
        for (int polls = 0; polls < 1'000'000 && !saveInProgress(file); ++polls) {}
        for (int polls = 0; polls < round * 20; ++polls) saveInProgress(file);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Read the file directly and before reopening, since opening a store moves an unreadable
        // file aside and would hide the damage.
        auto stored = PropertyList::readFile(file);
        ASSERT_TRUE(stored) << "round " << round << ": " << stored.error().message;
        const Value& content = (*stored)["payload"];
        ASSERT_TRUE(isPayload(content)) << "round " << round;
        // With last at 5 in round 2, three bytes were read, so saves 6, 7 and 8 had returned and
        // the file must hold 8 or later.
        EXPECT_GE(content["counter"].intValue(), last + 1 + round % 4) << "an acknowledged save was lost";
        last = content["counter"].intValue();

        auto defaults = reopened();  // also clears what the killed save left behind
        EXPECT_EQ(defaults->object("payload"), content);
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}
