/*
 * Checks formatting, parsing and calendar arithmetic on dates held as seconds since 1970. The
 * fixture fixes the process time zone before each test and restores it afterwards, since the
 * expected texts are local time. Most tables work around one instant, 1400000000, so a text and
 * its number of seconds can be compared from row to row. One test also replaces the global clock
 * and has to put the system clock back itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"

using namespace platform;

// The app's date texts are local time; the tests fix the zone to China's (UTC+8, no
// daylight saving) so they read the same on every machine.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied into saved before setenv runs, because the pointer from getenv may no
        // longer be valid once the environment changes.
        const char* tz = std::getenv("TZ");
        if (tz) saved = tz;
        // Tells an unset TZ from an empty one, so that TearDown can remove the variable instead of
        // setting it to nothing. In the POSIX form below the sign is reversed: CST-8 lies eight
        // hours east of Greenwich.
        hadZone = tz != nullptr;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadZone)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::string saved;
    bool hadZone = false;
};

TEST_F(DateTest, PatternsFormatTheLocalCalendar) {
    struct Case {
        double seconds;
        const char* pattern;
        const char* expected;
    };
    // 1400000000 is 2014-05-13 16:53:20 UTC, 2014-05-14 00:53:20 in UTC+8.
    const Case cases[] = {
        {1'400'000'000, "yyyyMMddHHmmss", "20140514005320"},
        {1'400'000'000, "yyyy-MM-dd HH:mm:ss", "2014-05-14 00:53:20"},
        {1'400'000'000, "hh:mm:ss", "12:53:20"},
        {1'400'000'000 + 13 * 3600, "hh:mm:ss a", "01:53:20 PM"},
        {1'400'000'000, "HH:mm", "00:53"},
        {1'400'000'000, "MM月dd日", "05月14日"},
        {1'400'000'000, "yy/M/d H:m:s", "14/5/14 0:53:20"},
        {1'400'000'000.123, "ss.SSS", "20.123"},
        {1'400'000'000, "'at' HH'h'", "at 00h"},
        {0, "yyyy-MM-dd HH:mm:ss", "1970-01-01 08:00:00"},
    };
    // On the 12-hour clock 00:53:20 reads 12:53:20, and 13 hours later 13:53:20 reads 01:53:20 PM.
    // Single letters such as M and H drop the leading zero, and quoted letters are copied as they
    // are.
    for (const Case& c : cases) EXPECT_EQ(formatDate(Date{c.seconds}, c.pattern), c.expected) << c.pattern;
    // With the last argument true the same instant is written in UTC, eight hours earlier and so
    // on the previous day.
    EXPECT_EQ(formatDate(Date{1'400'000'000}, "yyyy-MM-dd HH:mm:ss", true), "2014-05-13 16:53:20");
}

TEST_F(DateTest, PatternsParseBack) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<double> seconds;
    };
    // 12 PM is noon and 12 AM is midnight, so the PM row lies 12 hours after the AM row. The
    // refused rows hold month 13, hour 24, a missing time, a trailing letter, other separators and
    // no text.
    const Case cases[] = {
        {"20140514005320", "yyyyMMddHHmmss", 1'400'000'000},
        {"2014-05-14 00:53:20", "yyyy-MM-dd HH:mm:ss", 1'400'000'000},
        {"1970-01-01 08:00:00", "yyyy-MM-dd HH:mm:ss", 0},
        {"2014-05-14 12:53:20 PM", "yyyy-MM-dd hh:mm:ss a", 1'400'000'000 + 12 * 3600},
        {"2014-05-14 12:53:20 AM", "yyyy-MM-dd hh:mm:ss a", 1'400'000'000},
        {"2014-13-01 00:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2014-05-14 24:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2014-05-14", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2014-05-14 00:53:20x", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2014/05/14 00:53:20", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"", "yyyyMMddHHmmss", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = parseDate(c.text, c.pattern);
        ASSERT_EQ(parsed.has_value(), c.seconds.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->timeIntervalSince1970, *c.seconds) << c.text;
        }
    }
}

TEST_F(DateTest, CalendarDaysCountLocalMidnights) {
    Date lateEvening = *parseDate("2014-05-14 23:59:59", "yyyy-MM-dd HH:mm:ss");
    // Two seconds after 23:59:59 is 00:00:01 on the next day, which counts as one day. Going back
    // 86,000 seconds only reaches 00:06:39 of the same day, which counts as none.
    Date nextMorning = lateEvening.addingSeconds(2);
    EXPECT_EQ(calendarDaysBetween(lateEvening, nextMorning), 1);
    EXPECT_EQ(calendarDaysBetween(nextMorning, lateEvening), -1);
    EXPECT_EQ(calendarDaysBetween(lateEvening, lateEvening.addingSeconds(-86'000)), 0);
    EXPECT_EQ(calendarDaysBetween(lateEvening, lateEvening.addingSeconds(7 * 86'400)), 7);
    EXPECT_EQ(formatDate(startOfDay(lateEvening), "yyyy-MM-dd HH:mm:ss"), "2014-05-14 00:00:00");
    CalendarParts parts = calendarParts(lateEvening);
    // Wednesday as 4 means that weekdays count from Sunday as 1.
    EXPECT_EQ(parts.weekday, 4);  // a Wednesday
    EXPECT_EQ(dateFromParts(parts), lateEvening);
}

TEST_F(DateTest, NowFollowsTheManualClock) {
    auto clock = std::make_shared<ManualClock>(1'400'000'000);
    Clock::install(clock);
    EXPECT_EQ(Date::now(), Date{1'400'000'000});
    clock->advance(7 * 86'400);
    EXPECT_EQ(formatDate(Date::now(), "yyyy-MM-dd"), "2014-05-21");
    // The installed clock is global and would reach later tests. The checks above are EXPECTs, so
    // a failed one still gets here.
    Clock::installSystem();
}

TEST_F(DateTest, ParsesWhatItFormatsAndOnlyRealDates) {
    struct Case {
        const char* pattern;
        double seconds;
    };
    // The pattern without seconds is paired with 1400000040, exactly 00:54:00 local time, since
    // parsing has to take the missing seconds as zero.
    const Case written[] = {
        {"yyyy-MM-dd'T'HH:mm:ss.SSS", 1'400'000'000.123}, {"yyyy-MM-dd 'at' HH'h' mm's' ss", 1'400'000'000},
        {"yyyy'年'M'月'd'日' HH:mm", 1'400'000'040},      {"ss.SSS yyyyMMddHHmm", 1'400'000'000.999},
        {"yyyy-MM-dd HH:mm:ss.SSS", 4'102'444'800.5},  // 2100
    };
    for (const Case& c : written) {
        std::string text = formatDate(Date{c.seconds}, c.pattern);
        auto parsed = parseDate(text, c.pattern);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(formatDate(*parsed, c.pattern), text);
        EXPECT_NEAR(parsed->timeIntervalSince1970, c.seconds, 1e-6) << text;
    }
    // Code that normalizes dates would roll these forward, for instance 31 February 2014 to 3
    // March. They have to be refused instead.
    const char* impossible[] = {"2014-02-31 00:00:00", "2014-02-29 00:00:00", "2014-04-31 12:00:00",
                                "2014-05-14 00:53:60"};
    for (const char* text : impossible) EXPECT_FALSE(parseDate(text, "yyyy-MM-dd HH:mm:ss")) << text;
    EXPECT_TRUE(parseDate("2016-02-29 00:00:00", "yyyy-MM-dd HH:mm:ss"));
    // The hour of a 12-hour pattern runs from 1 to 12, so both 00 and 13 are refused.
    EXPECT_FALSE(parseDate("00:53:20 PM", "hh:mm:ss a"));
    EXPECT_FALSE(parseDate("13:53:20 PM", "hh:mm:ss a"));
}
