/*
 * Drives the shared analytics recorder through start, events and a simulated end of the run, then
 * checks both what the object returns and what its file holds. The cases cover order and labels, a
 * start record without the key, damaged lines and a file held near a size limit. One case lets a
 * child process die by a signal and reads the crash line it left behind.
 */
#include <signal.h>

#include "ServicesTest.h"
#include "platform/foundation/Json.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"

using namespace platform;

using AnalyticsTest = ServicesTest;

TEST_F(AnalyticsTest, EventsAreKeptInOrderWithTheirLabels) {
    auto analytics = Analytics::sharedInstance();
    analytics->start("secret-app-key", 0, "Tavo官网", "4.1.2", true);
    analytics->event("homeTabPressed");
    clock->advance(3);
    analytics->event("push", "video");
    analytics->event("pushDialogClick", "");

    // The times here are all 0 although the events lie 3 seconds apart, so the comparison passes
    // only because equality leaves time out; the gap gets its own check. A missing label and an
    // empty one must stay distinct.
    std::vector<AnalyticsEvent> expected = {
        {0, "homeTabPressed", std::nullopt}, {0, "push", "video"}, {0, "pushDialogClick", ""}};
    auto events = analytics->events();
    EXPECT_EQ(events, expected);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(events[1].time - events[0].time, 3);

    // The record outlives the instance: the next run reads the same file.
    endRun();
    EXPECT_EQ(Analytics::sharedInstance()->events(), expected);
}

TEST_F(AnalyticsTest, StartIsRecordedWithoutTheAppKey) {
    auto analytics = Analytics::sharedInstance();
    EXPECT_FALSE(analytics->isStarted());
    analytics->start(Analytics::configuredAppKey(), 0, "APPSTORE官方", "4.1.2", false);
    ASSERT_TRUE(analytics->isStarted());
    EXPECT_EQ(analytics->settings()->appKey, "dev-analytics-key");

    std::string file = readFile(Analytics::eventsPath());
    EXPECT_EQ(file.find("dev-analytics-key"), std::string::npos);
    // The start record is the first line of the file, so parsing stops at the first newline. It
    // must not show up among the events either.
    auto line = json::parse(file.substr(0, file.find('\n')));
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["start"]["channel"].text(), "APPSTORE官方");
    EXPECT_EQ((*line)["start"]["appVersion"].text(), "4.1.2");
    EXPECT_EQ((*line)["start"]["reportPolicy"].integerValue(), 0);
    EXPECT_TRUE(analytics->events().empty());
}

TEST_F(AnalyticsTest, DamagedLinesAreSkipped) {
    auto analytics = Analytics::sharedInstance();
    analytics->event("first");
    { std::ofstream(Analytics::eventsPath(), std::ios::app) << "{\"event\":\"cut sho"; }
    { std::ofstream(Analytics::eventsPath(), std::ios::app) << "\n"; }
    // The two raw appends above form one broken line: cut-off JSON, then the newline that ends it.
    // Without that newline "second" would join the damaged text and be lost with it.
    analytics->event("second");
    auto events = analytics->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "first");
    EXPECT_EQ(events[1].name, "second");
}

TEST_F(AnalyticsTest, CrashReportIsWrittenWhenTheProcessDies) {
    auto reports = home / "Library" / "Analytics" / "crashes.jsonl";
    // In this style the child is forked from here and keeps this process's memory, so `reports`
    // names the same file on both sides.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Passes only if the child really dies of SIGSEGV, so the installed handler must write its
    // line and still let the signal end the process.
    EXPECT_EXIT(
        {
            CrashReporter::install(reports);
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    auto line = json::parse(readFile(reports).substr(0, readFile(reports).find('\n')));
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["crash"].integerValue(), SIGSEGV);
    EXPECT_GT((*line)["time"].integerValue(), 0);
}

TEST_F(AnalyticsTest, FullFileMakesWayButKeepsOneGeneration) {
    auto analytics = Analytics::sharedInstance();
    analytics->setFileLimit(200);
    for (int i = 0; i < 12; ++i) analytics->event("tick", std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(Analytics::eventsPath()), 200u + 64u);
    auto events = analytics->events();
    ASSERT_FALSE(events.empty());
    EXPECT_LT(events.size(), 12u);  // the oldest generation is gone
    EXPECT_EQ(events.back().label, "11");
    // Labels must rise by one, so if the oldest one kept is "5" the rest are "6" to "11".
    for (std::size_t i = 1; i < events.size(); ++i)  // what is kept is in order, without gaps
        EXPECT_EQ(std::stoi(*events[i].label), std::stoi(*events[i - 1].label) + 1);
}
