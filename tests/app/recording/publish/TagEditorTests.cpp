// The tag editor and the local tag list: the grid it builds from the stored list and the
// form's tags, choosing up to five, adding and deleting tags (the grid closing up behind a
// deleted one), edit mode, the input field's limit, and what the stored list holds after.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PublishWorld.h"
#include "app/recording/publish/LocalTagsUtil.h"
#include "app/recording/publish/VideoTagsEditViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Keyboard.h"

namespace tavo::testing {
namespace {

using Texts = std::vector<std::string>;

// Each finished edit is appended as its own list, so a test can check how often the editor
// reported as well as what it handed over. Here `finished.size()` of 1 means one report, and
// `finished[0]` holds its tags.
class FinishRecorder : public VideoTagsEditViewControllerDelegate {
public:
    void didFinishedEdit(VideoTagsEditViewController&, const std::vector<std::string>& tags) override {
        finished.push_back(tags);
    }
    std::vector<Texts> finished;
};

// Each test starts with no stored tag list, because PublishWorld gives it a new home folder. The
// helpers work through the editor's own views, so grid() and chosen() show its state after every
// press.
class TagEditorTest : public PublishWorld {
protected:
    // Delegate and tags are set before the push, so the editor already has both whenever its view
    // gets built. The settle() lets the push end before a test reads frames or presses buttons.
    std::shared_ptr<VideoTagsEditViewController> open(Texts formTags = {"拍客"}) {
        editor = platform::make<VideoTagsEditViewController>();
        editor->setDelegate(recorder);
        editor->setTags(std::move(formTags));
        navigation->pushViewController(editor, false);
        settle();
        return editor;
    }
    Texts grid() const {
        Texts texts;
        for (const auto& view : editor->allTagViews()) texts.push_back(view->text());
        return texts;
    }
    // Gives the chosen texts in grid order, not in the order they were pressed.
    Texts chosen() const {
        Texts texts;
        for (const auto& view : editor->allTagViews())
            if (view->seleted()) texts.push_back(view->text());
        return texts;
    }
    // Null when no tag has that text. Tests that follow the result straight away rely on the tag
    // being there; choose() checks first.
    std::shared_ptr<TagView> tagNamed(const std::string& text) const {
        for (const auto& view : editor->allTagViews())
            if (view->text() == text) return view;
        return nullptr;
    }
    // Presses the tag's text button, so a second call on the same tag unchooses it. The ASSERT
    // leaves only this helper; the calling test goes on.
    void choose(const std::string& text) {
        auto view = tagNamed(text);
        ASSERT_TRUE(view) << text;
        press(*view->textBtn());
    }
    // Inserts into what the field already holds and does not clear it, so two calls in a row build
    // one longer text.
    void type(const std::string& text) {
        editor->inputField()->becomeFirstResponder();
        editor->inputField()->insertText(text);
    }
    // Sends the whole content of the field, including text left by an earlier call.
    void add(const std::string& text) {
        type(text);
        press(*editor->sendButton());
    }
    // Asks whether the key exists at all. localTags() can't tell this, since it answers with the
    // built-in tags when nothing is stored.
    static bool stored() { return platform::UserDefaults::standard()->array(LocalTagsUtil::kLocalTagsKey).has_value(); }

    std::shared_ptr<VideoTagsEditViewController> editor;
    std::shared_ptr<FinishRecorder> recorder = std::make_shared<FinishRecorder>();
};

TEST_F(TagEditorTest, AFreshInstallShowsTheBuiltInTagsWithPaikeChosen) {
    open();
    EXPECT_EQ(grid(), (Texts{"拍客", "美女", "娱乐", "比赛", "聚会"}));
    EXPECT_EQ(chosen(), (Texts{"拍客"}));
    EXPECT_EQ(editor->chosenCount(), 1);
    // Two columns of 136 with a gap of 18 fill the width of 290, and rows are 40 apart. Index 3 is
    // row 1, column 1: x = 136 + 18 = 154, y = 40. Index 4 starts row 2 at y = 80, and three rows
    // make the content 120 high.
    EXPECT_EQ(editor->allTagViews()[3]->frame(), (platform::Rect{154, 40, 136, 30}));
    EXPECT_EQ(editor->allTagViews()[4]->frame(), (platform::Rect{0, 80, 136, 30}));
    EXPECT_EQ(editor->scrollView()->contentSize().height, 120);
    // The list ends at 114 + 384 = 498, which is where the input bar rests when the keyboard is
    // down (568 - 70).
    EXPECT_EQ(editor->scrollView()->frame(), (platform::Rect{15, 20 + 94, 290, 568 - 20 - 164}));
    EXPECT_EQ(editor->inputField()->placeholder(), "输入你想添加的标签，最多10个字");
    EXPECT_FALSE(editor->sendButton()->isEnabled());
    // The left button ends the edit and reports the chosen tags. Opening and leaving without a
    // change writes nothing to the defaults.
    press(*editor->navigationBar()->leftBtn());
    ASSERT_EQ(recorder->finished.size(), 1u);
    EXPECT_EQ(recorder->finished[0], (Texts{"拍客"}));
    EXPECT_FALSE(stored());
}

TEST_F(TagEditorTest, TheFormsOwnTagsShowChosenAtTheEndAndAreNotStored) {
    // "娱乐" is already in the list, so it is chosen in its place and not shown twice; only the
    // unknown "毕业季" is added at the end.
    open({"拍客", "娱乐", "毕业季"});
    EXPECT_EQ(grid(), (Texts{"拍客", "美女", "娱乐", "比赛", "聚会", "毕业季"}));
    EXPECT_EQ(chosen(), (Texts{"拍客", "娱乐", "毕业季"}));
    EXPECT_EQ(editor->chosenCount(), 3);
    EXPECT_FALSE(stored());
}

TEST_F(TagEditorTest, PaikeCanNeitherBeUnchosenNorDeleted) {
    open();
    choose("拍客");
    EXPECT_EQ(chosen(), (Texts{"拍客"}));
    press(*editor->navigationBar()->rightBtn());
    EXPECT_TRUE(tagNamed("拍客")->deleteBtn()->isHidden());
    EXPECT_FALSE(tagNamed("美女")->deleteBtn()->isHidden());
}

TEST_F(TagEditorTest, AFifthTagBesidesPaikeIsRefused) {
    open();
    // "拍客" counts towards the limit: 1 + 4 = 5. Adding a further tag still works at that point,
    // because a new tag arrives unchosen; only choosing it is refused.
    for (const char* text : {"美女", "娱乐", "比赛", "聚会"}) choose(text);
    EXPECT_EQ(editor->chosenCount(), 5);
    add("旅行");
    choose("旅行");
    EXPECT_TRUE(toasted("最多可选择5个标签哦"));
    EXPECT_FALSE(tagNamed("旅行")->seleted());
    EXPECT_EQ(editor->chosenCount(), 5);
    // Unchoosing one frees a place.
    choose("比赛");
    choose("旅行");
    EXPECT_EQ(chosen(), (Texts{"拍客", "美女", "娱乐", "聚会", "旅行"}));
}

TEST_F(TagEditorTest, AddingChecksTheTextAndStoresTheWholeList) {
    open();
    struct Case {
        const char* typed;
        const char* toast;  // null: added
        const char* kept;
    };
    // The cases run in order on one editor and build on each other: the third is refused because
    // the first stored the same text. Each thumb is two code points, a base and a skin tone, so
    // ten of them are 20 code points but count as 10 characters.
    const Case cases[] = {
        {"  毕业季\t", nullptr, "毕业季"},      // trimmed
        {"\u3000旅行\u3000", nullptr, "旅行"},  // full-width blanks are blanks too
        {"毕业季", "标签已经存在", nullptr},
        {"美女", "标签已经存在", nullptr},
        {"一二三四五六七八九十", nullptr, "一二三四五六七八九十"},  // 10 characters fit
        {"一二三四五六七八九十一", "标签不可超过10个字", nullptr},
        {"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽", nullptr,
         "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽"},  // whole characters count
        {"   ", "", nullptr},  // nothing to add: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        toasts.clear();
        const auto before = grid();
        // An empty field is promised only after an accepted text, so it is cleared here; otherwise
        // the next case would be typed onto a refused one.
        editor->inputField()->setText({});
        add(c.typed);
        if (c.kept) {
            EXPECT_TRUE(toasts.empty());
            EXPECT_EQ(grid().back(), c.kept);
            EXPECT_EQ(LocalTagsUtil::localTags().back(), c.kept);
            EXPECT_EQ(editor->inputField()->text(), "");
            EXPECT_FALSE(tagNamed(c.kept)->seleted());
        } else {
            EXPECT_EQ(grid(), before);
            // An empty `toast` marks the case that must stay silent. The pointer is not null here,
            // because each case without `kept` names a toast.
            if (*c.toast)
                EXPECT_EQ(toasts, (Texts{c.toast}));
            else
                EXPECT_TRUE(toasts.empty());
        }
    }
    EXPECT_EQ(LocalTagsUtil::localTags(),
              (Texts{"拍客", "美女", "娱乐", "比赛", "聚会", "毕业季", "旅行", "一二三四五六七八九十",
                     "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽"}));
}

TEST_F(TagEditorTest, FifteenTagsShownIncludingTheFormsExtrasAreTheMost) {
    open({"拍客", "额外一", "额外二"});
    // The limit counts the tags shown, not those stored: 5 built-in + 2 extras + 8 added = 15 on
    // screen, while the stored list holds 5 + 8 = 13.
    for (int i = 1; i <= 8; ++i) add("标签" + std::to_string(i));
    EXPECT_EQ(editor->allTagViews().size(), 15u);
    add("再多一个");
    EXPECT_TRUE(toasted("最多可添加15个标签哦"));
    EXPECT_EQ(editor->allTagViews().size(), 15u);
    EXPECT_EQ(LocalTagsUtil::localTags().size(), 13u);  // the form's extras are not stored
}

TEST_F(TagEditorTest, TheInputFieldTakesAtMostFifteenCharacters) {
    open();
    // The field's limit of 15 is wider than the 10 characters a tag may have, so an overlong tag
    // can be typed and is refused only on adding. A full field drops further input but still lets
    // characters be deleted.
    type("一二三四五六七八九十一二三四五");
    EXPECT_EQ(editor->inputField()->text(), "一二三四五六七八九十一二三四五");
    EXPECT_TRUE(editor->sendButton()->isEnabled());
    type("六");
    EXPECT_EQ(editor->inputField()->text(), "一二三四五六七八九十一二三四五");
    editor->inputField()->deleteBackward();
    EXPECT_EQ(editor->inputField()->text(), "一二三四五六七八九十一二三四");
}

TEST_F(TagEditorTest, DeletingClosesUpTheGridAndItsButtonsKeepActingOnTheRightTags) {
    open({"拍客", "毕业季"});  // six tags, the sixth the form's own
    press(*editor->navigationBar()->rightBtn());
    // The views are held by pointer before the deletion, so the same three ("比赛", "聚会", "毕业季") can
    // be followed to their new places afterwards.
    const auto fourth = editor->allTagViews()[3], fifth = editor->allTagViews()[4], sixth = editor->allTagViews()[5];
    const auto placeOfThird = editor->allTagViews()[2]->frame();
    const auto placeOfFourth = fourth->frame(), placeOfFifth = fifth->frame();
    press(*editor->allTagViews()[2]->deleteBtn());  // "娱乐", not chosen: at once
    EXPECT_EQ(grid(), (Texts{"拍客", "美女", "比赛", "聚会", "毕业季"}));
    EXPECT_EQ(fourth->frame(), placeOfThird);
    EXPECT_EQ(fifth->frame(), placeOfFourth);
    EXPECT_EQ(sixth->frame(), placeOfFifth);
    // "毕业季" moved from index 5 to index 4, which carries number 14. The view and its delete button
    // must be renumbered together. Five tags still need three rows, so the content height stays at
    // 120.
    EXPECT_EQ(sixth->tag(), 14);
    EXPECT_EQ(sixth->deleteBtn()->tag(), 14);
    EXPECT_EQ(editor->scrollView()->contentSize().height, 120);
    EXPECT_EQ(LocalTagsUtil::localTags(), (Texts{"拍客", "美女", "比赛", "聚会"}));

    // The moved "毕业季" is chosen: its own delete button asks first.
    press(*sixth->deleteBtn());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "此标签已被使用，是否确认删除？");
    EXPECT_EQ(leftButtonTitle(*alert()), "确认") << "the confirming answer on the left";
    answer("取消");
    EXPECT_EQ(grid().back(), "毕业季");
    // Cancelling left the tag in place, so the same button asks again. Confirming removes a chosen
    // tag, which also lowers the chosen count from 2 to 1.
    press(*sixth->deleteBtn());
    answer("确认");
    EXPECT_EQ(grid(), (Texts{"拍客", "美女", "比赛", "聚会"}));
    EXPECT_EQ(editor->chosenCount(), 1);

    // Out of edit mode the moved "聚会" chooses itself, not the tag once at its place.
    press(*editor->navigationBar()->rightBtn());
    press(*fifth->textBtn());
    EXPECT_EQ(chosen(), (Texts{"拍客", "聚会"}));
}

TEST_F(TagEditorTest, EditModeStopsAddingAndTheKeyboard) {
    open();
    type("旅行");
    press(*editor->navigationBar()->rightBtn());
    EXPECT_TRUE(editor->editing());
    EXPECT_FALSE(editor->inputField()->isFirstResponder());
    EXPECT_FALSE(editor->inputField()->becomeFirstResponder());
    // Called directly, since the send button takes no touches in edit mode: the method itself has
    // to refuse, and the grid keeps its 5 tags.
    editor->addTag();
    EXPECT_EQ(grid().size(), 5u);
    EXPECT_FALSE(editor->sendButton()->isUserInteractionEnabled());
    EXPECT_EQ(editor->navigationBar()->rightBtn()->imageForState(platform::ControlStateNormal),
              platform::imageNamed("actionbar_shooting_complete_normal"));
    press(*editor->navigationBar()->rightBtn());
    EXPECT_TRUE(editor->sendButton()->isUserInteractionEnabled());
    EXPECT_EQ(editor->navigationBar()->rightBtn()->imageForState(platform::ControlStateNormal),
              platform::imageNamed("actionbar_site_normal"));
}

TEST_F(TagEditorTest, TheInputBarRidesOnTheKeyboardUnderACover) {
    open();
    editor->inputField()->becomeFirstResponder();
    settle(0.3);
    // The bar sits directly on the keyboard, and the cover fills the screen above it. A tap on the
    // cover ends the input, removes the cover and sends the bar back to 498.
    const double barTop = 568 - platform::Keyboard::kHeight - VideoTagsEditViewController::kInputBarHeight;
    EXPECT_EQ(editor->inputBar()->frame().y(), barTop);
    auto cover = editor->view()->viewWithTag(VideoTagsEditViewController::kCoverTag);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), (platform::Rect{0, 0, 320, barTop}));
    tap({160, 100});
    settle(0.3);
    EXPECT_FALSE(editor->inputField()->isFirstResponder());
    EXPECT_EQ(editor->view()->viewWithTag(VideoTagsEditViewController::kCoverTag), nullptr);
    EXPECT_EQ(editor->inputBar()->frame().y(), 568 - 70);
}

// This test has no fixture, so it sets up its own home folder and resets the world before the
// first read.
TEST(LocalTagsUtilTest, TheStoredListFollowsEachChange) {
    const auto home = std::filesystem::temp_directory_path() / ("tavo-publish-localtags-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    platform::paths::setHome(home);
    platform::testing::resetWorld();
    EXPECT_EQ(LocalTagsUtil::localTags(), LocalTagsUtil::defaultTags());
    // Deleting an unknown tag still writes the list, here the five built-in tags.
    LocalTagsUtil::deleteTagForLocalWith("没有这个");
    EXPECT_EQ(platform::UserDefaults::standard()->array("LocalTagsKey")->size(), 5u);  // stored all the same
    LocalTagsUtil::addTagForLocalWith("旅行");
    LocalTagsUtil::deleteTagForLocalWith("美女");
    // After adding "旅行" and deleting "美女", index 0 is "拍客". The list itself does not protect that
    // tag; the editor does. Index 99 is past the end and changes nothing.
    LocalTagsUtil::deleteTagForLocalAt(0);
    LocalTagsUtil::deleteTagForLocalAt(99);
    EXPECT_EQ(LocalTagsUtil::localTags(), (Texts{"娱乐", "比赛", "聚会", "旅行"}));
    // What was stored survives a restart of the process.
    platform::testing::resetWorld();
    EXPECT_EQ(LocalTagsUtil::localTags(), (Texts{"娱乐", "比赛", "聚会", "旅行"}));
    // A damaged entry is left out, the rest kept.
    (void)platform::UserDefaults::standard()->set("LocalTagsKey", platform::Value(platform::Array{"旅行", 7, "聚会"}));
    EXPECT_EQ(LocalTagsUtil::localTags(), (Texts{"旅行", "聚会"}));
    // With all tags deleted, localTags() falls back to the built-in ones instead of giving an
    // empty list.
    LocalTagsUtil::deleteAllTags();
    EXPECT_EQ(LocalTagsUtil::localTags(), LocalTagsUtil::defaultTags());
    platform::testing::resetWorld();
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace tavo::testing
