/*
 * Checks date texts and day offsets, system version comparisons, device questions and the text
 * description of objects. The date tests fix both the time zone and the clock first, since their
 * results depend on local midnight and the current year. The device tests change the current
 * platform device and read it through DeviceMore. The description tests rely on property tables
 * registered by class name while the program starts, before a test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/services/DateFormat.h"
#include "app/services/DeviceMore.h"
#include "app/services/ObjectDescription.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo {
namespace {
using platform::Date;

// Shanghai has no summer time, so every date below has one local text.
class DateFormatTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Copied into a string before TZ is overwritten, because the pointer from getenv may no
        // longer be valid after setenv.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "Asia/Shanghai", 1);
        ::tzset();
        // 2027-01-15 14:30:05 local time.
        clock_->setWallTime(localDate(2027, 1, 15, 14, 30, 5).timeIntervalSince1970);
    }
    // The environment belongs to the whole process, so without this later tests would run in
    // Shanghai time. The C library takes over a changed TZ at tzset().
    void TearDown() override {
        if (savedTz_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", savedTz_.c_str(), 1);
        ::tzset();
        ServicesTest::TearDown();
    }
    // The parts are read in the current local zone, so this gives the intended moment only once
    // SetUp has set TZ; it is first called right after that.
    static Date localDate(int year, int month, int day, int hour, int minute, int second) {
        platform::CalendarParts parts;
        parts.year = year, parts.month = month, parts.day = day;
        parts.hour = hour, parts.minute = minute, parts.second = second;
        return platform::dateFromParts(parts);
    }
    std::string savedTz_;
};

TEST_F(DateFormatTest, Texts) {
    // Month, day, hour, minute and second all have one digit, so a missing leading zero would show
    // in each text.
    const Date date = localDate(2026, 3, 7, 9, 5, 2);
    struct Case {
        std::string (*format)(Date);
        const char* text;
    } cases[] = {
        {DateFormat::stringForDateline, "2026-03-07"},
        {DateFormat::stringForTimeline, "03-07 09:05"},
        {DateFormat::stringForTimeline2, "09:05"},
        {DateFormat::stringForYyyymmddhhmmss, "20260307090502"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(date), c.text);
    // A whole number of seconds is written without decimals, and a fraction is kept. 0.25 is exact
    // in binary, so no rounding can blur the text.
    EXPECT_EQ(DateFormat::stringForIntervalSince1970(Date{1800000000}), "1800000000");
    EXPECT_EQ(DateFormat::stringForIntervalSince1970(Date{1800000000.25}), "1800000000.25");
}

TEST_F(DateFormatTest, DayOffsetFromToday) {
    // Offsets are measured from today's midnight in days of 86400 seconds. A later moment drops
    // the fraction: the 17th at 18:00 is 237600 seconds on, 2.75 days, giving 2. Midnight and
    // earlier drop the fraction and go one further down: 12 hours before is -0.5, giving -1, and
    // 36 hours before is -1.5, giving -2. So today begins one second after midnight, and midnight
    // itself gives -1.
    struct Case {
        Date date;
        int offset;
    } cases[] = {
        {Date::now(), 0},
        {localDate(2027, 1, 15, 0, 0, 1), 0},
        {localDate(2027, 1, 15, 23, 59, 59), 0},
        {localDate(2027, 1, 15, 0, 0, 0), -1},  // midnight itself
        {localDate(2027, 1, 14, 12, 0, 0), -1},
        {localDate(2027, 1, 13, 12, 0, 0), -2},
        {localDate(2027, 1, 16, 0, 0, 0), 1},  // exactly 24 hours after today's midnight
        {localDate(2027, 1, 17, 18, 0, 0), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormat::compareWithToday(c.date), c.offset) << DateFormat::stringForYyyymmddhhmmss(c.date);
    EXPECT_TRUE(DateFormat::compareWithToday2(Date::now()));
    EXPECT_FALSE(DateFormat::compareWithToday2(localDate(2027, 1, 14, 12, 0, 0)));
    // Only the calendar year counts, not the distance: a date eleven months ahead is this year,
    // while one about two weeks back is not.
    EXPECT_TRUE(DateFormat::compareWithThisYear(localDate(2027, 12, 31, 23, 0, 0)));
    EXPECT_FALSE(DateFormat::compareWithThisYear(localDate(2026, 12, 31, 23, 0, 0)));
}

class DeviceMoreTest : public testing::ServicesTest {};

TEST_F(DeviceMoreTest, SystemVersionComparisons) {
    auto device = platform::Device::current();
    // The four answers are separate and not opposites of one another. Against an empty text or
    // "7.00" all four are false, so "not higher" cannot be replaced by negating "higher". Equal
    // texts such as "7.0" and "7.0" make both "not" questions true.
    struct Case {
        const char* system;
        const char* other;
        bool lower, higher, notHigher, notLower;
    } cases[] = {
        {"6.1.3", "7.0", true, false, true, false},  {"7.0", "7.0", false, false, true, true},
        {"7.0", "", false, false, false, false},     {"7.0.1", "7.0", false, true, false, true},
        {"10.0", "9.3", false, true, false, true},  // by value, not by character
        {"7.0", "7.00", false, false, false, false},
    };
    for (const auto& c : cases) {
        device->setSystemVersion(c.system);
        EXPECT_EQ(DeviceMore::systemVersionLowerThan(c.other), c.lower) << c.system << " vs " << c.other;
        EXPECT_EQ(DeviceMore::systemVersionHigherThan(c.other), c.higher) << c.system << " vs " << c.other;
        EXPECT_EQ(DeviceMore::systemVersionNotHigherThan(c.other), c.notHigher) << c.system << " vs " << c.other;
        EXPECT_EQ(DeviceMore::systemVersionNotLowerThan(c.other), c.notLower) << c.system << " vs " << c.other;
    }
    device->setSystemVersion("6.1.3");
    // The device's own version is equal to itself, so this holds with three parts as well.
    EXPECT_TRUE(DeviceMore::systemVersionNotLowerThan(device->systemVersion()));
    // Only the first two parts survive in the number: 6.1.3 becomes 6.1, so it cannot tell 6.1.3
    // from 6.1.
    EXPECT_DOUBLE_EQ(DeviceMore::systemVersionByFloat(), 6.1);
}

TEST_F(DeviceMoreTest, ModelQuestionsAndMemory) {
    auto device = platform::Device::current();
    device->setModel("iPhone");
    EXPECT_TRUE(DeviceMore::isiPhone());
    EXPECT_TRUE(DeviceMore::supportSendSMS());
    EXPECT_FALSE(DeviceMore::isiPad());
    // The raw model is "iPhone"; the lower-case form is for comparisons that should ignore case.
    EXPECT_EQ(DeviceMore::modelNameLowerCase(), "iphone");
    device->setModel("iPod touch");
    EXPECT_TRUE(DeviceMore::isiPodTouch());
    EXPECT_FALSE(DeviceMore::supportTelephone());

    device->setFreeMemory(123456789);
    EXPECT_EQ(DeviceMore::freeMemory(), 123456789u);
    // There is no preset value for used memory here, so the check goes no further than a non-zero
    // result.
    EXPECT_GT(DeviceMore::usedMemory(), 0u);
    // iOS gives apps this constant in place of the hardware address, so it does not tell devices
    // apart.
    EXPECT_EQ(DeviceMore::macaddress(), "02:00:00:00:00:00");
}

// The base of a two-level hierarchy; its initial values are the ones expected at the end of the
// descriptions below.
class Described : public platform::Object {
    TAVO_OBJECT(Described, platform::Object)
public:
    std::string title = "雪";
    std::int64_t count = 3;
};
class MoreDescribed : public Described {
    TAVO_OBJECT(MoreDescribed, Described)
public:
    platform::Value extra;
};
// Registration happens in the initializer of a constant, which is what makes it run at program
// start; the bool only gives the call a place. The name must match the class name, since that is
// how a table is found. The cast in a getter holds only for objects of that class or one derived
// from it.
const bool describedTable = ObjectDescription::registerProperties(
    "Described",
    {{"title", [](const platform::Object& o) { return platform::Value(static_cast<const Described&>(o).title); }},
     {"count", [](const platform::Object& o) { return platform::Value(static_cast<const Described&>(o).count); }}});
// Lists just the property this class adds; title and count come from the base class's table.
const bool moreDescribedTable = ObjectDescription::registerProperties(
    "MoreDescribed", {{"extra", [](const platform::Object& o) { return static_cast<const MoreDescribed&>(o).extra; }}});

TEST(ObjectDescriptionTest, OwnClassFirstThenBaseClasses) {
    auto object = platform::make<MoreDescribed>();
    // An array is written in brackets with its text quoted, while the plain text property title
    // appears without quotes.
    object->extra = platform::Array{1, "a"};
    // The address changes from run to run, so the expected text is built from the object itself in
    // the same %p form.
    const std::string address = platform::format("%p", static_cast<const void*>(object.get()));
    EXPECT_EQ(ObjectDescription::rsDescription(*object),
              "<MoreDescribed " + address + R"(,extra=[1,"a"],title=雪,count=3>)");
    // A null property is still listed, written as (null), so the description keeps the same fields
    // whatever the values.
    object->extra = platform::Value();
    EXPECT_EQ(ObjectDescription::rsDescription(*object),
              "<MoreDescribed " + address + ",extra=(null),title=雪,count=3>");

    // No table is registered for the plain base class, so the description ends after name and
    // address, without a comma.
    auto plain = platform::make<platform::Object>();
    EXPECT_EQ(ObjectDescription::rsDescription(*plain),
              "<Object " + platform::format("%p", static_cast<const void*>(plain.get())) + ">");
}

}  // namespace
}  // namespace tavo
