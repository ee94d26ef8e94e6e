/*
 * Checks which addresses the opener accepts and how an accepted one reaches the desktop. The first
 * test turns the hand-off off and compares both answers and the recorded list for a table of
 * addresses. The second places its own xdg-open script first on PATH and reads back the arguments
 * that the child process received.
 */
#include <stdlib.h>

#include "ServicesTest.h"
#include "platform/services/UrlOpener.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

using UrlOpenerTest = ServicesTest;

TEST_F(UrlOpenerTest, OnlyWebAddressesAndTheOutsideServicesSchemesAreHandedOn) {
    auto opener = UrlOpener::sharedInstance();
    // No desktop program is started here, yet accepted addresses are still recorded in
    // openedURLs().
    opener->setDesktopHandOff(false);
    // Upper case changes neither an accepted nor a refused scheme. The last address has 19
    // characters before its kMaxUrlLength letters, so it is too long by 19.
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"http://www.tavo.example/u3/v_MTIz.html", true},
        {"https://itunes.example/app/id123?mt=8", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"itms-apps://itunes.example/app/tavo/id123?mt=8", true},
        {"weixin://app/wx123/", true},
        {"sinaweibo://sso", true},
        {"mqqapi://share/to_fri?src_type=app", true},
        {"moxtel://auth", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"ftp://example.com/x", false},
        {"tavo-unknown://x", false},
        {"www.example.com/no-scheme", false},
        {"://empty-scheme", false},
        {"", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n--help", false},
        {"http://example.com/" + std::string(UrlOpener::kMaxUrlLength, 'a'), false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(opener->canOpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(opener->openURL(c.url), c.opened) << c.url;
        // Addresses are expected in call order and exactly as given, so the upper case one must
        // not be rewritten.
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(opener->openedURLs(), expected);
}

// Restores an environment variable when the test ends.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        // The old value is copied first, because setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    // Stays empty if the variable was not set, which tells the destructor to remove it instead of
    // setting it to "".
    std::optional<std::string> old_;
};

TEST_F(UrlOpenerTest, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    auto bin = home / "bin";
    std::filesystem::create_directories(bin);
    auto record = home / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        // The script writes to opening.txt and then renames it, so once opened.txt exists it is
        // complete. It holds the argument count, then the first argument.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << (home / "opening.txt").string() << "\nmv "
               << (home / "opening.txt").string() << " " << record.string() << "\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ScopedEnvironment path("PATH", bin.string() + ":/usr/bin:/bin");
    ScopedEnvironment display("DISPLAY", ":99");

    auto opener = UrlOpener::sharedInstance();
    opener->setDesktopHandOff(true);
    // A shell would run the $(...) part and split at the semicolon. The space is written as %20
    // because a plain one is refused.
    std::string url = "https://example.com/$(touch%20" + (home / "pwned").string() + ");id";
    ASSERT_TRUE(opener->openURL(url));
    // The opener is another process: wait for it briefly in real time.
    ASSERT_TRUE(loop.runUntil([&] { return std::filesystem::exists(record); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(readFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(home / "pwned"));
}
