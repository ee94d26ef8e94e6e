// The rules the two upload lists share and the texts of their rows: day headers (the
// year written once per year, "今天" / "昨天" / "前天" from the server's or the device's
// day), title heights, and what an upload record shows in each state.

#include <gtest/gtest.h>

#include "app/uploads/VQDateTableSectionView.h"
#include "app/uploads/VQUploadListCell.h"
#include "app/uploads/VQUploadedVideoCell.h"
#include "app/uploads/VQUploadingVideoCell.h"
#include "tests/app/uploads/UploadListsWorld.h"

namespace tavo::testing {
namespace {

using platform::Date;

// Noon by default, in the device's time zone, so the date stays well away from either midnight.
Date localDay(int year, int month, int day, int hour = 12) {
    return platform::dateFromParts({year, month, day, hour, 0, 0});
}

// Whole seconds as text, the form in which the server's time is passed. The cast drops the
// fraction; to_string on the double would append decimals.
std::string seconds(Date date) { return std::to_string(static_cast<long long>(date.timeIntervalSince1970)); }

TEST(UploadListDayHeaders, TheYearIsWrittenOnlyOnTheFirstDayOfEachYear) {
    // A date is written in full when it is first or its year differs from the one before:
    // 2013-12-30 follows 2014-01-02 and keeps its year, while 2014-01-02 follows 2014-01-03 and
    // loses it.
    struct Case {
        std::vector<std::string> dates;
        std::vector<std::string> shown;
    } cases[] = {
        {{"2014-01-03", "2014-01-02", "2013-12-30"}, {"2014-01-03", "01-02", "2013-12-30"}},
        {{"2014-01-03"}, {"2014-01-03"}},
        {{}, {}},
        {{"2014-02-01", "2014-01-31", "2013-12-31", "2013-12-01"}, {"2014-02-01", "01-31", "2013-12-31", "12-01"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VQDateTableSectionView::displayDates(c.dates), c.shown);

    auto header = VQDateTableSectionView::sectionViewWithFrame({0, 0, 320, 32});
    header->changeHeaderSectionDate({"2014-01-03", "2014-01-02"}, 1);
    EXPECT_EQ(header->dateLabel()->text(), "01-02");
    // Index 5 of two days: a header may be updated after its list has shrunk, and must go blank,
    // not read past the end.
    header->changeHeaderSectionDate({"2014-01-03", "2014-01-02"}, 5);
    EXPECT_EQ(header->dateLabel()->text(), "") << "a section the list no longer holds shows nothing";
}

TEST(UploadListDayHeaders, ThePublishedListCountsDaysFromTheServersTimeWhateverTheDeviceSays) {
    // Ten in the morning, while the days compared are at noon. January 2 is then only 22 hours
    // back yet must be 昨天, and January 3 lies two hours ahead yet is 今天: calendar days count, not
    // spans of 24 hours.
    const std::string serverTime = seconds(localDay(2014, 1, 3, 10));
    struct Case {
        Date day;
        std::optional<std::string> serverTime;
        const char* description;
    } cases[] = {
        {localDay(2014, 1, 3), serverTime, "今天"},
        {localDay(2014, 1, 2), serverTime, "昨天"},
        {localDay(2014, 1, 1), serverTime, "前天"},
        {localDay(2013, 12, 31), serverTime, ""},
        // No server time reads as 1970: no recent day gets a name.
        {localDay(2014, 1, 3), std::nullopt, ""},
        {localDay(1970, 1, 1), std::nullopt, "今天"},
        {localDay(2014, 1, 3), std::string("not a number"), ""},
    };
    // The last argument chooses the reference day: true takes the server's time, false the
    // device's clock.
    for (const auto& c : cases)
        EXPECT_EQ(VQDateTableSectionView::descriptionOfDate(c.day, c.serverTime, true), c.description)
            << platform::formatDate(c.day, "yyyy-MM-dd") << " " << c.serverTime.value_or("none");
}

// Needs the services fixture for its settable clock; the server-time cases above pass their
// reference in and do without one.
class UploadListDeviceDays : public ServicesTest {};

TEST_F(UploadListDeviceDays, TheUnpublishedListCountsDaysFromTheDeviceClock) {
    clock_->setWallTime(localDay(2014, 1, 3, 10).timeIntervalSince1970);
    // Years away from the device's day. Were it used, January 3, 2014 would get no name, so 今天
    // below proves that it is ignored.
    const std::string farServerTime = seconds(localDay(2020, 6, 1));
    EXPECT_EQ(VQDateTableSectionView::descriptionOfDate(localDay(2014, 1, 3), farServerTime, false), "今天");
    EXPECT_EQ(VQDateTableSectionView::descriptionOfDate(localDay(2014, 1, 1), std::nullopt, false), "前天");
    EXPECT_EQ(VQDateTableSectionView::descriptionOfDate(localDay(2013, 12, 31), std::nullopt, false), "");
}

TEST(UploadListRows, ATitleThatFitsOnOneLineGetsTheShortLabel) {
    EXPECT_EQ(VQUploadListCell::titleHeightFor("海边", 196), VQUploadListCell::kTitleOneLine);
    // To fit on one line of 196, each of the 80 letters would have to be under 2.5 wide. An empty
    // title still takes one line's height, not zero.
    EXPECT_EQ(VQUploadListCell::titleHeightFor(std::string(80, 'W'), 196), VQUploadListCell::kTitleTwoLines);
    EXPECT_EQ(VQUploadListCell::titleHeightFor("", 196), VQUploadListCell::kTitleOneLine);
}

TEST(UploadListRows, AnUploadRecordShowsItsStateAndSizes) {
    // Sizes are strings, as the record keeps them. 999 of 1000 is 99.9% and shows 99%, so 100%
    // never appears early, and a size of 0 must give 0%, not a division by zero. A fully sent file
    // hides its progress while waiting but still shows it while saving, so the state decides along
    // with the sizes.
    struct Case {
        const char* name;
        int status;
        const char* uploaded;
        const char* size;
        const char* statusText;
        const char* progressText;  // "" : hidden
        bool error;
    } cases[] = {
        {"an empty file", VQUploadVideo::kUploading, "0", "0", "上传中 0%", "0.0M/0.0M", false},
        {"the fraction is dropped", VQUploadVideo::kUploading, "999", "1000", "上传中 99%", "0.0M/0.0M", false},
        {"half way", VQUploadVideo::kPausedByUser, "1048576", "2097152", "暂停中 50%", "1.0M/2.0M", false},
        {"paused by the network", VQUploadVideo::kPausedByNetwork, "524288", "2097152", "暂停中 25%", "0.5M/2.0M",
         false},
        {"failed, on two lines", VQUploadVideo::kFailed, "0", "2097152", "上传失败\r\n点击重传", "0.0M/2.0M", true},
        {"waiting", VQUploadVideo::kWaiting, "0", "2097152", "等待上传", "0.0M/2.0M", false},
        {"waiting with the file sent", VQUploadVideo::kWaiting, "2097152", "2097152", "等待上传", "", false},
        {"unqueued", VQUploadVideo::kUnqueued, "0", "1048576", "未上传，点击此处上传", "0.0M/1.0M", false},
        {"saving", VQUploadVideo::kSaving, "1048576", "1048576", "信息保存中", "1.0M/1.0M", false},
        {"uploaded", VQUploadVideo::kUploaded, "1048576", "1048576", "上传完成", "", false},
    };
    for (const auto& c : cases) {
        // A fresh record for each case, outside any storage, so no value carries over from the
        // case before.
        VQUploadVideo record;
        record.setStatus(c.status);
        record.setUploaded_size(std::string(c.uploaded));
        record.setFilesize(std::string(c.size));
        const auto texts = VQUploadingVideoCell::textsForVideo(record);
        EXPECT_EQ(texts.status, c.statusText) << c.name;
        // When progress is hidden only the flag counts; whatever text comes with it is not
        // compared.
        EXPECT_EQ(texts.showsProgress ? texts.progress : "", c.progressText) << c.name;
        EXPECT_EQ(texts.showsError, c.error) << c.name;
    }
}

TEST(UploadListRows, TheProgressMaskCoversTheUnsentPartFromTheRight) {
    auto cell = VQUploadingVideoCell::cell();
    const auto thumbnail = cell->vImageView()->frame();
    cell->setProgress(0.25f);
    EXPECT_FALSE(cell->progressMaskView()->isHidden());
    // A quarter sent leaves three quarters covered: on a thumbnail 100 wide the mask would be 75
    // wide, its right edge on the thumbnail's. Both fractions are exact in binary, so the float
    // argument brings no rounding error.
    EXPECT_DOUBLE_EQ(cell->progressMaskView()->frame().width(), 0.75 * thumbnail.width());
    EXPECT_DOUBLE_EQ(cell->progressMaskView()->frame().maxX(), thumbnail.maxX());
    // Zero divided by zero gives this value in floating point. The mask must keep its last width,
    // since a frame computed from it would be meaningless.
    cell->setProgress(std::nanf(""));
    EXPECT_DOUBLE_EQ(cell->progressMaskView()->frame().width(), 0.75 * thumbnail.width())
        << "not a number changes nothing";
    // With everything sent the mask is hidden outright.
    cell->setProgress(1);
    EXPECT_TRUE(cell->progressMaskView()->isHidden());
}

TEST(UploadListRows, APublishedVideoShowsItsPlayCount) {
    // Zero plays get a phrase of their own in place of a count.
    EXPECT_EQ(VQUploadedVideoCell::playCountText("0"), "暂无播放");
    EXPECT_EQ(VQUploadedVideoCell::playCountText("12"), "12次播放");
}

}  // namespace
}  // namespace tavo::testing
