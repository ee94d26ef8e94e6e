// The unpublished list over a real upload store: records by day, taps and their network
// checks, edit mode and appearing (which resume only where the network allows), deletes,
// and the import from the photo library up to the publish form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/recording/publish/VideoEditViewController.h"
#include "app/services/FileUrl.h"
#include "app/transfer/upload/UploadManager.h"
#include "app/uploads/VQMyUploadingVideosViewController.h"
#include "platform/services/PhotoLibrary.h"
#include "server/upload/UploadApiService.h"
#include "tests/app/uploads/UploadListsWorld.h"

namespace tavo::testing {
namespace {

// Seconds. Taken from a date at ten in the morning it lands on the calendar day before, even if a
// clock change moves the hour by one.
constexpr double kDay = 86400;

// A test puts its records and reachability in place, calls show(), and then reads the screen
// through the accessors below. They dereference screen, which is null until show() has run.
class UnpublishedListTest : public UploadListsTest {
protected:
    void SetUp() override {
        UploadListsTest::SetUp();
        // Starting reachability, neither none (0) nor cellular (1). A test about appearing changes
        // it before show(); one about a later tap changes it afterwards.
        setReachability(2);
        // Counted from the start of the day, so the records' dates do not depend on the hour at
        // which the tests run.
        today = platform::startOfDay(platform::Date::now()).addingSeconds(10 * 3600);
    }
    void show() {
        // Pushing makes the screen appear, and appearing already acts on the records: it may
        // resume those paused by the network. Records, reachability and server faults must
        // therefore be set first.
        screen = platform::make<VQMyUploadingVideosViewController>();
        push(screen);
    }
    std::shared_ptr<VQUploadingTableView> list() const { return screen->uploadTableView(); }
    // Null when the table gives no cell for the path or one of another class.
    std::shared_ptr<VQUploadingVideoCell> cellAt(std::size_t section, std::size_t row) const {
        return std::dynamic_pointer_cast<VQUploadingVideoCell>(
            list()->videoTableView()->cellForRowAtIndexPath({section, row}));
    }
    // The form is the first controller of a navigation controller presented over the screen. With
    // nothing presented this returns null instead of failing, so waitFor can poll it while a copy
    // is still running.
    std::shared_ptr<VideoEditViewController> openForm() const {
        auto presented = std::dynamic_pointer_cast<platform::NavigationController>(screen->presentedViewController());
        return presented ? std::dynamic_pointer_cast<VideoEditViewController>(presented->viewControllers().front())
                         : nullptr;
    }
    // The photo library's picker, the one the camera opens too.
    std::shared_ptr<platform::ImagePickerController> openPicker() const {
        return std::dynamic_pointer_cast<platform::ImagePickerController>(screen->presentedViewController());
    }

    platform::Date today;
    std::shared_ptr<VQMyUploadingVideosViewController> screen;
};

TEST_F(UnpublishedListTest, RecordsShowByDayNewestFirstWithTheirProgress) {
    // The older record is added first, so the expected order can only come from the dates. 512 KB
    // of 2 MB gives the 25% and the 0.5M/2.0M checked below.
    addRecord("昨天的", VQUploadVideo::kPausedByUser, 512 * 1024, 2 * 1024 * 1024, today.addingSeconds(-kDay));
    addRecord("今天的", VQUploadVideo::kUnqueued, 0, 1024 * 1024, today);
    show();
    ASSERT_EQ(list()->sectionList().size(), 2u);
    EXPECT_EQ(list()->sectionDateList()[0], platform::formatDate(today, "yyyy-MM-dd"));
    // Section 1 is the older day, because section 0 holds today's record.
    auto header =
        std::dynamic_pointer_cast<VQDateTableSectionView>(list()->viewForHeaderInSection(*list()->videoTableView(), 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dateDescriptionLabel()->text(), "昨天");
    EXPECT_EQ(header->dateLabel()->text(), platform::formatDate(today.addingSeconds(-kDay), "MM-dd")) << "same year";
    EXPECT_EQ(cellAt(0, 0)->vStatusLabel()->text(), "未上传，点击此处上传");
    EXPECT_EQ(cellAt(1, 0)->vStatusLabel()->text(), "暂停中 25%");
    EXPECT_EQ(cellAt(1, 0)->progressLabel()->text(), "0.5M/2.0M");
    EXPECT_FALSE(cellAt(1, 0)->progressMaskView()->isHidden());
    // With records to manage the right button offers editing; on an empty list the same button
    // carries the import tag.
    EXPECT_EQ(screen->rightButton()->tag(), VQMyUploadVideosViewController::kEditTag);
}

TEST_F(UnpublishedListTest, AnEmptyListOffersTheCameraAndTheImport) {
    show();
    EXPECT_TRUE(list()->sectionList().empty());
    EXPECT_EQ(screen->rightButton()->tag(), VQMyUploadVideosViewController::kImportTag);
    ASSERT_TRUE(list()->statusView()->guideView());
    EXPECT_FALSE(list()->statusView()->guideView()->isHidden());
}

TEST_F(UnpublishedListTest, AStatusTapWithoutANetworkLeavesTheRecord) {
    auto record = addRecord("离线", VQUploadVideo::kPausedByUser, 0, 1024, today);
    show();
    // The network goes only after the screen has appeared, so the tap alone meets its absence. The
    // record is paused by the user because appearing would resume a network pause.
    setReachability(0);
    auto cell = cellAt(0, 0);
    ASSERT_TRUE(cell);
    list()->cellItemClickWithButton(*cell->vStausMaskBtn());
    EXPECT_EQ(record->status(), VQUploadVideo::kPausedByUser);
    EXPECT_FALSE(toasts_.empty());
}

TEST_F(UnpublishedListTest, AppearingWithoutANetworkLeavesNetworkPausesAlone) {
    auto record = addRecord("等网", VQUploadVideo::kPausedByNetwork, 0, 1024, today);
    // Set before show(), unlike in the tap test, because here the appearing itself must find no
    // network.
    setReachability(0);
    show();
    EXPECT_EQ(record->status(), VQUploadVideo::kPausedByNetwork) << "not set waiting on no network";
    EXPECT_TRUE(toasts_.empty()) << "no failure shown for a resume nobody asked";
    // Leaving edit mode is a second moment at which network pauses are resumed, so it has to
    // respect the missing network as well.
    list()->setEdit(true);
    list()->setEdit(false);
    EXPECT_EQ(record->status(), VQUploadVideo::kPausedByNetwork);
}

TEST_F(UnpublishedListTest, AppearingWithANetworkResumesTheNetworkPausesByTheQueuesRules) {
    auto record = addRecord("蜂窝", VQUploadVideo::kPausedByNetwork, 0, 1024, today);
    setReachability(1);  // cellular: the queue asks only when the user taps a record
    // The resumed upload's first request waits here: answered, it would go on to a transfer
    // with no FTP server behind it and pause the record for the network again, as soon as
    // loopback allows.
    server_->faults().setForPath(server::UploadApiService::kCheckPath, server::Fault::hold().times(1));
    show();
    // Once the request is held the upload cannot advance, so the uploading state checked next is
    // stable and not a moment the test might miss.
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; })) << "the upload asked the site";
    EXPECT_EQ(record->status(), VQUploadVideo::kUploading);
    EXPECT_TRUE(UploadManager::sharedUploadManager()->isUploading());
    // Released and waited for before the test ends, so that no upload is still running when the
    // fixture is torn down.
    server_->faults().releaseHeld();
    EXPECT_TRUE(waitFor([&] { return record->status() != VQUploadVideo::kUploading; })) << "nothing left in flight";
}

TEST_F(UnpublishedListTest, EditModePausesPassivelyAndTheButtonFollows) {
    auto record = addRecord("编辑", VQUploadVideo::kWaiting, 0, 1024, today);
    setReachability(0);  // nothing starts meanwhile
    show();
    // The button's handler acts on its current tag: with a record in the list this enters edit
    // mode, while the import tests call the same method on an empty list.
    screen->changeEditStatusWithBtn(*screen->rightButton());
    EXPECT_EQ(screen->rightButton()->tag(), VQMyUploadVideosViewController::kCompleteTag);
    EXPECT_TRUE(list()->videoTableView()->isEditing());
    // The pause is recorded as the network's and not the user's, which keeps the record among
    // those that may be resumed later.
    EXPECT_EQ(record->status(), VQUploadVideo::kPausedByNetwork) << "a passive pause";
    settle();
    EXPECT_TRUE(cellAt(0, 0)->vPlayBtn()->isHidden());
}

TEST_F(UnpublishedListTest, ADeleteAsksThenRemovesTheRecord) {
    addRecord("一", VQUploadVideo::kUnqueued, 0, 1024, today);
    auto second = addRecord("二", VQUploadVideo::kUnqueued, 0, 1024, today.addingSeconds(-kDay));
    show();
    // The record is alone in its day, so deleting it must remove the whole section and not just a
    // row.
    list()->commitEditingStyle(*list()->videoTableView(), platform::TableViewCellEditingStyle::Delete, {1, 0});
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].message, "确定要移除该视频?");
    // Refusing must leave both sections in place; the same delete is then asked again and
    // accepted.
    answerDialog(false);
    settle();
    EXPECT_EQ(list()->sectionList().size(), 2u) << "取消 keeps it";
    list()->commitEditingStyle(*list()->videoTableView(), platform::TableViewCellEditingStyle::Delete, {1, 0});
    answerDialog(true);
    settle();
    EXPECT_TRUE(toasted("删除成功"));
    ASSERT_EQ(list()->sectionList().size(), 1u);
    // The list's own sections and the table's count are checked separately, since the two must
    // agree after a delete. The manager's count then shows that the record has left the store as
    // well.
    EXPECT_EQ(list()->videoTableView()->numberOfSections(), 1u);
    EXPECT_EQ(UploadManager::sharedUploadManager()->getUnfinishedUploadVideoNumber(), 1u);
}

TEST_F(UnpublishedListTest, AnImportStopsAtTheSpaceOrThePermissionBeforeThePicker) {
    show();
    // The list is empty, so the right button imports. Denied access must end in an alert with no
    // picker presented.
    platform::PhotoLibrary::sharedInstance()->setAuthorizationStatus(platform::PhotoAuthorization::Denied);
    screen->changeEditStatusWithBtn(*screen->rightButton());
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "温馨提示");
    EXPECT_EQ(alerts_[0].cancelButtonTitle, "知道了");
    EXPECT_FALSE(openPicker());
    // The library is a shared instance that outlives this test, so the permission is put back for
    // the tests that follow.
    platform::PhotoLibrary::sharedInstance()->setAuthorizationStatus(platform::PhotoAuthorization::Authorized);
}

TEST_F(UnpublishedListTest, AnImportedMovieIsCopiedAndOpensTheFormWhoseBackKeepsADraft) {
    const auto library = platform::PhotoLibrary::sharedInstance()->folder();
    std::filesystem::create_directories(library);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // library lists the file.
    std::ofstream(library / "holiday.mp4") << "movie bytes";
    show();
    screen->changeEditStatusWithBtn(*screen->rightButton());
    settle();
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    const auto movies = platform::PhotoLibrary::sharedInstance()->assets(platform::PhotoAsset::Kind::Movie);
    ASSERT_EQ(movies.size(), 1u);
    picker->pick(movies[0]);
    // The copy finishes asynchronously, so the form is polled for and not expected straight after
    // the pick.
    ASSERT_TRUE(waitFor([&] { return openForm() != nullptr; }));
    const std::string url = openForm()->videoInfo().get("url").stringValue();
    // The file holds a few bytes of text, yet the form must get a number, here 0, and not a
    // missing value.
    EXPECT_TRUE(openForm()->videoInfo().get("duration").isNumber()) << "the form is told the duration";
    EXPECT_EQ(openForm()->videoInfo().get("duration").doubleValue(), 0);
    const auto copy = FileUrl::filePathOfUrl(url).value_or("");
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), std::filesystem::path(Tools::localVideoPath()));
    // Four digits for the year and two each for month, day, hour, minute and second make 14.
    EXPECT_EQ(std::filesystem::path(copy).stem().string().size(), 14u) << "yyyyMMddHHmmss";
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Calls what the form runs on going back, with a title of two spaces. That must count as no
    // title, and the draft must still be kept as an unqueued record.
    openForm()->backBlock()({{"title", "  "}});
    settle();
    ASSERT_EQ(list()->sectionList().size(), 1u);
    auto record = std::dynamic_pointer_cast<VQUploadVideo>(list()->sectionList()[0]->videosOfSection()[0]);
    EXPECT_EQ(record->status(), VQUploadVideo::kUnqueued);
    EXPECT_EQ(*record->subject(), std::filesystem::path(copy).stem().string()) << "a blank title: the time stamp";
    EXPECT_EQ(cellAt(0, 0)->vStatusLabel()->text(), "未上传，点击此处上传");
}

TEST_F(UnpublishedListTest, AMovieThatCannotBeCopiedIsReportedAndOpensNoForm) {
    show();
    screen->imagePickerDidFinishPickingMediaWithInfo(*platform::make<platform::ImagePickerController>(),
                                                     {{platform::kImagePickerMediaURL, "file:///nowhere/gone.mp4"}});
    ASSERT_TRUE(waitFor([&] { return toasted("该视频无法上传"); }));
    // Gives a wrongly opened form time to appear before its absence is checked.
    settle();
    EXPECT_FALSE(openForm());
    // A failed copy may leave nothing behind. The folder itself must exist, because is_empty
    // throws on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(Tools::localVideoPath()));

    screen->imagePickerDidFinishPickingMediaWithInfo(*platform::make<platform::ImagePickerController>(), {});
    // One toast from the missing file above and one from this empty pick, which is reported at
    // once, without waiting.
    EXPECT_EQ(std::count(toasts_.begin(), toasts_.end(), "该视频无法上传"), 2) << "a pick without a file";
}

TEST_F(UnpublishedListTest, AMovieOutsideTheRecordingsFolderOpensNoFormAndMakesNoRecord) {
    show();
    // The second path begins with the recordings folder's own text but resolves to its parent, so
    // comparing prefixes would not be enough to refuse it.
    const std::string paths[] = {"/", Tools::localVideoPath() + "/..", (home_ / "elsewhere.mp4").string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Cleared on each pass, otherwise the first path's toast would satisfy the check for the
        // others.
        toasts_.clear();
        screen->goToVideoEditWith(path, 0);
        settle();
        EXPECT_TRUE(toasted("该视频无法上传"));
        EXPECT_FALSE(openForm());
    }
    EXPECT_TRUE(UploadManager::sharedUploadManager()->getUnfinishedUploadVideoList().empty());
}

TEST_F(UnpublishedListTest, TwoImportsInOneSecondKeepBothMovies) {
    const auto source = home_ / "a.mov";
    std::ofstream(source) << "first";
    std::vector<std::string> copies;
    // Both copies are started before either is awaited, so they normally fall in the same second
    // and compete for the same time stamp as a name.
    for (int i = 0; i < 2; ++i)
        VQMyUploadingVideosViewController::copyFileToCache("file://" + source.string(),
                                                           [&](platform::Result<std::string> copy) {
                                                               // A failed assertion here leaves only the callback.
                                                               // The list then stays short and the wait below fails
                                                               // the test.
                                                               ASSERT_TRUE(copy);
                                                               copies.push_back(*copy);
                                                           });
    ASSERT_TRUE(waitFor([&] { return copies.size() == 2; }));
    EXPECT_NE(copies[0], copies[1]);
    for (const auto& copy : copies) EXPECT_TRUE(std::filesystem::exists(copy));
    // The iterator skips "." and "..", so a name with a leading dot can only be a leftover of an
    // unfinished copy.
    for (const auto& entry : std::filesystem::directory_iterator(Tools::localVideoPath()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no part file left";
}

}  // namespace
}  // namespace tavo::testing
