// The publish form's rules as a user meets them: the first frame of the movie, the title and
// description limits and counters (whole characters), the tags from the editor, the order of
// the publish checks (a signed-out publish opens the login screen and keeps every text), the
// cellular question, leaving with or without a cut, and what the camera's hand-off stores.

#include <gtest/gtest.h>

#include <fstream>

#include "PublishFormWorld.h"
#include "app/services/ToastPresenter.h"
#include "app/accounts/LoginViewController.h"
#include "app/player/PlayListManager.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/recording/publish/VideoTagsEditViewController.h"
#include "app/services/WWANManager.h"
#include "platform/graphics/BundleImages.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

// Repeats the whole string, so a Chinese character of several bytes is never split and `times`
// counts characters when the unit is one character.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Keeps the array's order, so comparing the result also checks the order of the tags.
std::vector<std::string> texts(const Value& array) {
    std::vector<std::string> out;
    for (const auto& value : array.array()) out.push_back(value.stringValue());
    return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PublishFormRulesTest : public PublishFormTest {};

TEST_F(PublishFormRulesTest, OpensWithTheFirstFrameTheDefaultTagAndTheTitleEditing) {
    const auto recording = makeRecording("20261215140000.mp4");
    openForm(recording);
    ASSERT_TRUE(form->isViewLoaded());
    auto thumbnail = form->thumbnailButton()->imageForState(platform::ControlStateNormal);
    ASSERT_TRUE(thumbnail);
    EXPECT_NE(thumbnail, platform::imageNamed("preview_more_normal"));
    // makeRecording encodes frames of 480 by 480, so this width, together with not being the stock
    // picture, shows that the image came from the movie.
    EXPECT_EQ(thumbnail->size().width, 480);
    // The opener gave no tags, so the form fills in its default one. The label puts a semicolon
    // after every tag, the last included.
    EXPECT_EQ(form->tagsLabel()->text(), "拍客;");
    EXPECT_EQ(form->titleCounter()->text(), "0/30");
    EXPECT_EQ(form->descriptionCounter()->text(), "0/140");
    EXPECT_TRUE(form->titleField()->isFirstResponder());
    EXPECT_EQ(form->movieUrl(), fileUrl(recording));
}

// A file that cannot be decoded must not stop the form from opening or blank its button: the stock
// picture stays.
TEST_F(PublishFormRulesTest, AMovieWithoutAFrameLeavesTheThumbnailAsItWas) {
    const auto broken = std::filesystem::path(Tools::localVideoPath()) / "broken.mp4";
    { std::ofstream(broken) << "<html>not a movie</html>"; }
    openBareForm({{"url", broken.string()}});  // a path without a host
    EXPECT_EQ(form->movieUrl(), fileUrl(broken));
    EXPECT_EQ(form->thumbnailButton()->imageForState(platform::ControlStateNormal),
              platform::imageNamed("preview_more_normal"));
    // An address that already has a scheme is kept as given, while the bare path above gained the
    // file scheme.
    openBareForm({{"url", "http://example.invalid/v.mp4"}});
    EXPECT_EQ(form->movieUrl(), "http://example.invalid/v.mp4");
}

// Two limits work together: typing stops at 50, while the counter is measured against 30 and turns
// red beyond it. The user can thus overshoot and trim, and the publish check enforces the 30.
TEST_F(PublishFormRulesTest, TheTitleTakesFiftyCharactersAndCountsRedPastThirty) {
    openBareForm({{"url", "/nowhere.mp4"}});
    struct Case {
        std::string typed;
        std::string expectedText;
        std::string counter;
        bool red;
    };
    const Case cases[] = {
        {repeat("字", 30), repeat("字", 30), "30/30", false},
        {repeat("字", 10), repeat("字", 40), "40/30", true},
        {repeat("字", 10), repeat("字", 50), "50/30", true},
        {"多", repeat("字", 50), "50/30", true},  // the 51st is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // The cases build on one another, because each types into the same field: 30, then 40,
        // then 50 characters, then one more that is refused. Reordering them would break the
        // expected texts.
        typeTitle(c.typed);
        EXPECT_EQ(form->titleField()->text(), c.expectedText);
        EXPECT_EQ(form->titleCounter()->text(), c.counter);
        EXPECT_EQ(form->titleCounter()->textColor() == platform::Color::rgb255(255, 0, 0), c.red);
    }
    // A line break ends editing and goes in nowhere; an emoji with its tone is one character.
    form->titleField()->setText({});
    // The emoji and its skin tone take four UTF-16 units but count as one, so with the character
    // after it and the later exclamation mark the counter reads 3.
    typeTitle("👍🏽好");
    form->titleField()->insertText("\n");
    EXPECT_FALSE(form->titleField()->isFirstResponder());
    EXPECT_EQ(form->titleField()->text(), "👍🏽好");
    // The line break took the focus away, so it has to be given back before typing goes on.
    form->titleField()->becomeFirstResponder();
    form->titleField()->insertText("!");
    EXPECT_EQ(form->titleCounter()->text(), "3/30");
}

TEST_F(PublishFormRulesTest, TheDescriptionTakesAHundredAndFortyAndHidesItsPlaceholder) {
    openBareForm({{"url", "/nowhere.mp4"}});
    EXPECT_FALSE(form->descriptionPlaceholder()->isHidden());
    typeDescription(repeat("述", 150));  // a paste past the limit is refused whole
    EXPECT_EQ(form->descriptionView()->text(), "");
    EXPECT_FALSE(form->descriptionPlaceholder()->isHidden());
    // Exactly 140 fits, which also shows that the refused paste left nothing behind that would use
    // up the limit.
    typeDescription(repeat("述", 140));
    EXPECT_EQ(form->descriptionCounter()->text(), "140/140");
    EXPECT_TRUE(form->descriptionPlaceholder()->isHidden());
    form->descriptionView()->insertText("多");
    // This character is one UTF-16 unit, so 140 units mean 140 characters; in UTF-8 bytes the
    // length would be 420.
    EXPECT_EQ(platform::utf16Length(form->descriptionView()->text()), 140u);
    form->descriptionView()->deleteBackward();  // a deletion is always taken
    EXPECT_EQ(form->descriptionCounter()->text(), "139/140");
    // As in the title, a line break ends editing and is not inserted, so the counter stays at 139.
    form->descriptionView()->insertText("\n");
    EXPECT_FALSE(form->descriptionView()->isFirstResponder());
    EXPECT_EQ(form->descriptionCounter()->text(), "139/140");
}

// The bounds, in points, of what is drawn darker than the form's white inside `rect`.
platform::Rect inkIn(const platform::Image& image, const platform::Rect& rect) {
    // The rectangle comes in points and the image is read in pixels, so the bounds are multiplied
    // by the scale here and divided by it at the end.
    const double scale = image.scale();
    // The bounds start inside out, so the first dark pixel sets all four, and a `right` still at
    // -1 means that none was found.
    int left = image.pixelWidth(), top = image.pixelHeight(), right = -1, bottom = -1;
    // The range is not clamped to the image, so the caller must pass a rectangle that lies within
    // it.
    for (int y = int(rect.y() * scale); y < int(rect.maxY() * scale); ++y)
        for (int x = int(rect.x() * scale); x < int(rect.maxX() * scale); ++x) {
            // Red alone is enough to tell grey or black text from white, whose red is 1. Ink with
            // a red part above 0.9 would be missed.
            if (image.pixel(x, y).red > 0.9) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // No ink gives an empty rectangle, which the caller's check on the width turns into a failure
    // instead of a comparison of nothing with nothing.
    if (right < 0) return {};
    // The last column and row belong to the ink, hence the + 1: dark pixels 20 to 39 at scale 2
    // give (39 + 1 - 20) / 2 = 10 points.
    return {left / scale, top / scale, (right + 1 - left) / scale, (bottom + 1 - top) / scale};
}

// Typing starts the description where its placeholder showed: the same words, in the same
// font, land on the same spot, so nothing jumps when the first character replaces it.
TEST_F(PublishFormRulesTest, TheDescriptionIsTypedWhereItsPlaceholderStood) {
    openBareForm({{"url", "/nowhere.mp4"}});
    const auto& description = form->descriptionView();
    // Converted to window points, because the frame read below is a picture of the whole screen.
    const platform::Rect area = description->convertRectToView(description->bounds(), nullptr);
    const platform::Rect placeholder = inkIn(*backend_->frame(), area);
    ASSERT_GT(placeholder.width(), 0) << "the placeholder shows";
    // Typing the placeholder's own words makes the two ink boxes comparable; other words would
    // differ in width even at the right spot.
    typeDescription(form->descriptionPlaceholder()->text());
    description->resignFirstResponder();  // no caret in the picture
    driver_->advance(0);
    const platform::Rect typed = inkIn(*backend_->frame(), area);
    EXPECT_NEAR(typed.x(), placeholder.x(), 0.5) << "left edge";
    EXPECT_NEAR(typed.y(), placeholder.y(), 0.5) << "top edge";
    EXPECT_NEAR(typed.width(), placeholder.width(), 0.5);
}

// Covers the title checks, the sign-in and the network. Each case opens a new form, and after
// every outcome both texts must still be in the fields, so a failed publish costs the user no
// typing.
TEST_F(PublishFormRulesTest, PublishChecksComeInOrderAndAFailedOneKeepsTheForm) {
    struct Case {
        const char* name;
        std::string title;
        bool signedIn;
        int network;  // 0 none, 1 cellular, 2 Wi-Fi
        const char* toast;
        bool login, finishes;
    };
    // The signed-out case also has no network, yet expects the login screen and no toast: that is
    // what proves the sign-in is checked before the network. The 31 and 30 character titles mark
    // both sides of the publish limit.
    const Case cases[] = {
        {"empty title", "", true, 2, "亲，还没输入标题哦", false, false},
        {"31 characters", repeat("标", 31), true, 2, "您输入的标题名过长", false, false},
        {"signed out", "周末聚会", false, 0, nullptr, true, false},
        {"no network", "周末聚会", true, 0, "网络连接失败，请检查网络", false, false},
        {"Wi-Fi", "周末聚会", true, 2, nullptr, false, true},
        {"30 characters", repeat("标", 30), true, 2, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have signed in, and that stays in storage, so the sign-in is removed
        // before each case.
        StorageTools::removeValueForKey("user_hex");
        if (c.signedIn) signIn();
        platform::Reachability::setForcedStatus(c.network);
        openBareForm({{"url", "/nowhere.mp4"}, {"duration", 12}});
        form->titleField()->setText(c.title);
        typeDescription("说明");
        // Cleared after the form is open and filled, so the lists hold what releaseVideo caused
        // and nothing from opening or from the case before.
        toasts.clear();
        finished.clear();
        form->releaseVideo();
        // Gives the login screen time to arrive before the top of the stack is read.
        driver_->advance(0.6);
        EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        auto top = delegate_->stack()->topViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<LoginViewController>(top) != nullptr, c.login);
        ASSERT_EQ(finished.size(), c.finishes ? 1u : 0u);
        // Whatever happened, the texts stay as typed.
        EXPECT_EQ(form->titleField()->text(), c.title);
        EXPECT_EQ(form->descriptionView()->text(), "说明");
        if (c.finishes) {
            const Dictionary& result = finished[0];
            EXPECT_EQ(result.get("title").stringValue(), c.title);
            EXPECT_EQ(result.get("description").stringValue(), "说明");
            EXPECT_EQ(texts(result.get("tags")), (std::vector<std::string>{"拍客"}));
            // The form has no field for the duration; it must return entries of the opener's
            // dictionary that it does not edit.
            EXPECT_EQ(result.get("duration").integerValue(), 12);  // passed through
            EXPECT_EQ(result.get("url").stringValue(), "/nowhere.mp4");
        }
        if (c.login) {
            // Signed in on the login screen, the user publishes again from the same form.
            std::dynamic_pointer_cast<LoginViewController>(top)->dismissViewController(false);
            // Dismissing the login screen is not enough: its entry on the app's own stack has to
            // be popped too, as closeForm does for a form.
            delegate_->stack()->popViewController();
            signIn();
            // This case ran without a network, so one must be set or the second publish would stop
            // at the next check.
            platform::Reachability::setForcedStatus(2);
            form->releaseVideo();
            // The first attempt added nothing, so a single result belongs to the second attempt.
            ASSERT_EQ(finished.size(), 1u);
            EXPECT_EQ(finished[0].get("title").stringValue(), "周末聚会");
        }
    }
}

// The form's questions put their confirming answer on the left, as every confirming dialog
// of the app does.
TEST_F(PublishFormRulesTest, TheConfirmingAnswerIsOnTheLeft) {
    signIn();
    struct Case {
        const char* question;
        // A "video" entry means that a published video is being edited, which changes the question
        // asked on leaving.
        Dictionary info;
        bool cellular;  // publishing on the cellular network, else leaving
        const char* left;
    };
    const std::vector<Case> cases{
        {"放弃发布？", Dictionary{{"url", "/nowhere.mp4"}}, false, "确定"},
        {"放弃编辑？", Dictionary{{"url", "/nowhere.mp4"}, {"video", platform::make<Video>()}}, false, "确定"},
        {"您确定要在2G/3G网络下上传吗？", Dictionary{{"url", "/nowhere.mp4"}}, true, "继续上传"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        WWANManager::sharedInstance()->setWWANState(true);
        platform::Reachability::setForcedStatus(c.cellular ? 1 : 2);
        openBareForm(c.info);
        // The title must not be empty, or publishing would stop at the title check before the
        // cellular question.
        form->titleField()->setText("标题");
        if (c.cellular)
            form->releaseVideo();
        else
            form->goBack();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), c.question);
        EXPECT_EQ(leftButtonTitle(*alert()), c.left);
        // Closed without choosing an answer, so that alert() finds the next round's dialog and not
        // this one.
        alert()->dismiss(false);
        driver_->advance(0.5);
    }
}

// Refusing leaves the form as it was and does not silence the question: the second publish asks
// again. Agreeing publishes and silences it, so the third publish goes straight through.
TEST_F(PublishFormRulesTest, OnCellularTheQuestionDecidesAndIsNotAskedAgainToday) {
    signIn();
    WWANManager::sharedInstance()->setWWANState(true);
    platform::Reachability::setForcedStatus(1);
    openBareForm({{"url", "/nowhere.mp4"}});
    form->titleField()->setText("地铁上");
    form->releaseVideo();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "您确定要在2G/3G网络下上传吗？");
    // "Later" closes the dialog without calling the finish block.
    answer("稍后再说");
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(form->titleField()->text(), "地铁上");
    form->releaseVideo();
    answer("继续上传");
    ASSERT_EQ(finished.size(), 1u);
    // The agreement is kept in the shared manager and not in the form, so it would hold for
    // another form as well.
    EXPECT_FALSE(WWANManager::sharedInstance()->isUploadShouldShowDialog());
    form->releaseVideo();  // no question for the rest of the day
    EXPECT_FALSE(alert());
    EXPECT_EQ(finished.size(), 2u);
}

// Publishing rejects a long title, but leaving cuts it, so that the texts can still be handed
// back. The back block gets the result after the confirming answer, not after cancelling.
TEST_F(PublishFormRulesTest, LeavingAsksAndHandsBackTextsCutToTheirLimits) {
    struct Case {
        const char* name;
        Dictionary info;
        std::string title, description;
        const char* question;
        Value expectedTitle, expectedDescription;
    };
    // Each text is one character over its limit, 31 for 30 and 141 for 140, so the cut must drop
    // exactly the last one.
    const std::string longTitle = repeat("长", 31), longDescription = repeat("述", 140) + "尾";
    auto video = platform::make<Video>();
    const Case cases[] = {
        {"new recording, nothing typed", {{"url", "/a.mp4"}}, "", "", "放弃发布？", Value(), Value()},
        {"a title too long", {{"url", "/a.mp4"}}, longTitle, "", "放弃发布？", Value(repeat("长", 30)), Value()},
        {"editing a published video",
         {{"url", "/a.mp4"}, {"video", video}, {"title", "旧标题"}, {"description", "旧描述"}},
         "",
         "",
         "放弃编辑？",
         Value("旧标题"),
         Value("旧描述")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBareForm(c.info);
        if (!c.title.empty()) form->titleField()->setText(c.title);
        // Both fields are emptied by hand, yet the old texts are expected: an emptied field falls
        // back to what the opener gave.
        if (c.name == std::string("editing a published video")) {
            form->titleField()->setText({});
            form->descriptionView()->setText({});
        }
        // Cleared for each case so that one entry proves a single call of the back block.
        leftWith.clear();
        form->goBack();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), c.question);
        answer("取消");
        EXPECT_TRUE(leftWith.empty());
        // Cancelling kept the form open, so leaving can be asked for a second time.
        form->goBack();
        answer("确定");
        ASSERT_EQ(leftWith.size(), 1u);
        EXPECT_EQ(leftWith[0].get("title"), c.expectedTitle);
        EXPECT_EQ(leftWith[0].get("description"), c.expectedDescription);
        EXPECT_EQ(texts(leftWith[0].get("tags")), (std::vector<std::string>{"拍客"}));
        // The block in these tests just records its answer and closes nothing, so the field can
        // still be read after leaving.
        if (!c.title.empty()) {
            EXPECT_EQ(form->titleField()->text(), c.expectedTitle.stringValue());  // cut in the field too
        }
    }
    // A description past the limit (given by the opener) is cut too.
    openBareForm({{"url", "/a.mp4"}, {"description", longDescription}});
    form->goBack();
    answer("确定");
    // The last entry is read because the final case of the loop left its own entry in the list.
    EXPECT_EQ(leftWith.back().get("description").stringValue(), repeat("述", 140));
}

// Follows the tags from the opener's dictionary through the label and the editor to the published
// result.
TEST_F(PublishFormRulesTest, TagsComeFromTheOpenerAndFromTheEditor) {
    signIn();
    platform::Reachability::setForcedStatus(2);
    // An empty array is not the same as no entry: it means no tags at all, while a missing entry
    // brings the default tag, as the second form shows.
    openBareForm({{"url", "/a.mp4"}, {"tags", platform::Array{}}});
    EXPECT_EQ(form->tagsLabel()->text(), "");
    form->titleField()->setText("无标签");
    form->releaseVideo();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(texts(finished[0].get("tags")).empty());

    openBareForm({{"url", "/a.mp4"}});
    form->titleField()->setText("有标签");
    press(*form->tagPromptButton());
    driver_->advance(0.6);
    auto editor =
        std::dynamic_pointer_cast<VideoTagsEditViewController>(form->navigationController()->topViewController());
    ASSERT_TRUE(editor);
    // The tags are pressed in the order in which the editor lists its views, not in the order
    // named in this condition.
    for (const auto& tagView : editor->allTagViews())
        if (tagView->text() == "聚会" || tagView->text() == "美女") press(*tagView->textBtn());
    // The left button of the editor's bar returns to the form and carries the chosen tags along;
    // no separate saving step is needed.
    press(*editor->navigationBar()->leftBtn());
    driver_->advance(0.6);
    EXPECT_EQ(form->navigationController()->topViewController(), form);
    EXPECT_EQ(form->tagsLabel()->text(), "拍客;美女;聚会;");
    EXPECT_EQ(form->titleField()->text(), "有标签");
    form->releaseVideo();
    // Opening another form does not clear the list, so the second publish is entry 1.
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(texts(finished[1].get("tags")), (std::vector<std::string>{"拍客", "美女", "聚会"}));
}

// The title has the focus when the form opens, so play has to wait for the keyboard. Checking at
// 0.05 seconds and again a second later shows both the delay and the opening.
TEST_F(PublishFormRulesTest, ThePreviewPlaysTheRecordingInTheFullScreenPlayer) {
    const auto recording = makeRecording("20261215140100.mp4");
    openForm(recording);
    form->play();  // the title had the keyboard: the preview opens once it is down
    driver_->advance(0.05);
    EXPECT_FALSE(std::dynamic_pointer_cast<VQFullScreenViewController>(delegate_->stack()->topViewController()));
    driver_->advance(1.0);
    auto player = std::dynamic_pointer_cast<VQFullScreenViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(player);
    // The player is not handed the movie directly: the recording is read back here from the shared
    // play list, by its file address.
    auto list = PlayListManager::sharedInstance();
    EXPECT_TRUE(list->isUnUpload());
    ASSERT_TRUE(list->startVideo());
    EXPECT_EQ(list->startVideo()->playURL().value_or(""), fileUrl(recording));
}

// Runs the real hand-off to the upload store twice, once published and once left, and then tells
// the two records apart by what was stored.
TEST_F(PublishFormRulesTest, PublishingQueuesTheRecordAndLeavingKeepsADraft) {
    signIn();
    platform::Reachability::setForcedStatus(2);
    const auto queued = makeRecording("20261215140200.mp4");
    openForm(queued, "7");
    // The spaces around the title are typed on purpose; the stored subject must come without them.
    typeTitle("  操场上的篮球赛  ");
    typeDescription("第一场");
    form->releaseVideo();
    driver_->advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
    const auto drafted = makeRecording("20261215140300.mp4");
    openForm(drafted);
    form->goBack();
    answer("确定");
    driver_->advance(1);
    // openForm sets the counter back to 0, so this 1 is the draft's own closing and not the first
    // form's.
    EXPECT_EQ(closed, 1);

    auto uploads = storedUploads();
    ASSERT_EQ(uploads.size(), 2u);
    std::shared_ptr<VQUploadVideo> queuedRecord, draftRecord;
    // saved() is true for the queued record and false for the draft. If both were alike, one
    // pointer would stay null and the check below would stop the test.
    for (const auto& record : uploads) (record->saved() ? queuedRecord : draftRecord) = record;
    ASSERT_TRUE(queuedRecord && draftRecord);
    EXPECT_EQ(queuedRecord->subject().value_or(""), "操场上的篮球赛");
    EXPECT_EQ(queuedRecord->content().value_or(""), "第一场");
    EXPECT_EQ(queuedRecord->tags0().value_or(""), "拍客");
    // Tags fill numbered slots from 0, and the slots beyond the last tag stay unset instead of
    // holding an empty text.
    EXPECT_FALSE(queuedRecord->tags1());
    EXPECT_EQ(queuedRecord->topic_id().value_or(""), "7");
    // Handed to the queue, which runs it at once (how far it gets depends on the network).
    EXPECT_NE(queuedRecord->status(), VQUploadVideo::kUnqueued);
    // Just the file name is stored, without the folder of the recordings.
    EXPECT_EQ(queuedRecord->local_path().value_or(""), "20261215140200.mp4");
    // No title typed: the draft is named after its file.
    EXPECT_EQ(draftRecord->subject().value_or(""), "20261215140300");
    EXPECT_FALSE(draftRecord->topic_id());
}

// Calls the hand-off directly, without a form, to reach answers that are awkward to type.
TEST_F(PublishFormRulesTest, TheRecordTakesTheFirstFiveTagsAndABlankTitleFallsBackToTheFileName) {
    const auto recording = makeRecording("20261215140400.mp4", 3);
    // Six tags meet five slots: "d" lands in slot 4 and "e" is dropped. The title is all blanks,
    // so it counts as missing and the file name without its extension takes its place.
    const Dictionary answer{{"title", " \t "}, {"tags", platform::Array{"拍客", "a", "b", "c", "d", "e"}}};
    auto record = VideoEditHandOff::videoWithInfo(RecordedMovie::at(recording.string()).value(), answer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->subject().value_or(""), "20261215140400");
    EXPECT_EQ(record->tags0().value_or(""), "拍客");
    EXPECT_EQ(record->tags4().value_or(""), "d");
    // The answer has no description, so the content stays unset.
    EXPECT_FALSE(record->content());
}

TEST(VideoEditFormTextTest, TagsLabel) {
    // An empty tag is skipped together with its semicolon, so no doubled mark appears. The
    // function is static, so this test needs neither a form nor the launched app.
    EXPECT_EQ(VideoEditViewController::tagsText({"拍客", "", "聚会"}), "拍客;聚会;");
}

}  // namespace
}  // namespace tavo::testing
