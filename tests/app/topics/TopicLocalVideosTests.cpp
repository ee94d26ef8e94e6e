// The row of the user's own topic videos: the cards and their upload and review states, the
// card in view while paging, the card shown again after a reload, and taps on the cards.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/records/VQTopicVideo.h"
#include "app/topics/VQTopicLocalVideoCell.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo::testing {
namespace {

using platform::IndexPath;
using platform::StoreObject;
using platform::Value;

// Fills one VQTopicLocalVideoCell with hand-built store rows and checks its cards, texts, scroll
// offset and delegate reports. The fixture gives the cell a recording delegate, and each test
// reloads the cell before it pages or taps. Reloads and page changes report the md5 of the card in
// view to that delegate, which is how the tests learn which card is shown. The cell and the
// recorder last for a whole test, so loops over cases clear the recorder and restore the offset or
// the delegate where a case before could have changed them.
struct Located : TopicLocalVideoCellDelegate {
    void locatedInVideoWithVmd5(const std::string& vmd5) override { reported.push_back(vmd5); }
    std::vector<std::string> reported;
};

class TopicLocalVideosTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The name label is checked against this stored nickname, so it is in place before the
        // cell is made and filled.
        ASSERT_TRUE(defaults()->set("nickname", Value(std::string("小明"))));
        table = platform::make<platform::TableView>(platform::Rect{0, 0, 320, 480});
        cell = VQTopicLocalVideoCell::topicLocalVideoCellWithTableView(*table);
        // A fatal failure here ends SetUp and keeps the test body from running on a null cell.
        ASSERT_TRUE(cell);
        located = std::make_shared<Located>();
        cell->setTopicDelegate(located);
    }
    static std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }

    // Builds a row on the manager's own model, so the cell reads it through the entity's real
    // keys. The subject is derived from the md5, which ties a title to its card: md5 b gives 标题b.
    static std::shared_ptr<StoreObject> entity(const std::string& vmd5, std::int64_t status) {
        auto model = VQTopicVideoManager::sharedInstance()->managedObjectModel();
        auto row = platform::make<StoreObject>(model, *model->entity(VQTopicVideo::kEntityName));
        row->setValue(VQTopicVideo::v_md5, Value(vmd5));
        row->setValue(VQTopicVideo::status, Value(status));
        row->setValue(VQTopicVideo::subject, Value("标题" + vmd5));
        return row;
    }
    static VQTopicLocalVideoCell::Videos three() { return {entity("a", 1000), entity("b", 1004), entity("c", 42)}; }
    void reload(const VQTopicLocalVideoCell::Videos& videos, std::optional<std::string> vmd5 = std::nullopt) {
        cell->reloadCellWithVideos(videos, IndexPath{0, 0}, table.get(), vmd5);
    }

    std::shared_ptr<platform::TableView> table;
    std::shared_ptr<VQTopicLocalVideoCell> cell;
    std::shared_ptr<Located> located;
};

TEST_F(TopicLocalVideosTest, OneCardPerPage) {
    reload(three());
    ASSERT_EQ(cell->itemViews().size(), 3u);
    // Card i starts at 15 + 295 * i, so the third is at 15 + 590 = 605, and one page is one card
    // step.
    EXPECT_EQ(cell->itemViews()[0]->frame().x(), 15);
    EXPECT_EQ(cell->itemViews()[1]->frame().x(), 310);
    EXPECT_EQ(cell->itemViews()[2]->frame().x(), 605);
    EXPECT_EQ(cell->contentScrollView()->contentSize().width, 910);
    EXPECT_EQ(cell->contentScrollView()->pagingWidth(), 295);
    EXPECT_TRUE(cell->contentScrollView()->isPagingEnabled());
    EXPECT_EQ(cell->userNameLabel()->text(), "小明");

    reload({entity("d", 42)});  // a reload replaces the cards
    EXPECT_EQ(cell->itemViews().size(), 1u);
    // The scroll view's children are counted as well, since itemViews() could be renewed while the
    // old cards stayed in the view.
    std::size_t cards = 0;
    for (const auto& view : cell->contentScrollView()->subviews())
        cards += platform::objectCast<VQTopicLocalVideoItemView>(view) != nullptr;
    EXPECT_EQ(cards, 1u);
}

TEST_F(TopicLocalVideosTest, EachStateHasItsText) {
    // Several statuses share one text. 99 belongs to none of the other groups and reads the same
    // as 1006.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1000, "正上传中，请耐心等候"},
        {1007, "正上传中，请耐心等候"},
        {1001, "转码中，请耐心等候"},
        {0, "转码中，请耐心等候"},
        {1002, "上传错误"},
        {1003, "暂停上传，请耐心等候"},
        {1005, "暂停上传，请耐心等候"},
        {1004, "等待上传，请耐心等候"},
        {10, "审核中，请耐心等候"},
        {20, "审核中，请耐心等候"},
        {21, "审核中，请耐心等候"},
        {22, "审核中，请耐心等候"},
        {40, "审核中，请耐心等候"},
        {30, "转码失败，点击进行管理"},
        {31, "视频被屏蔽"},
        {32, "视频已删除"},
        {41, "审核失败，点击进行管理"},
        {42, "审核成功"},
        {1006, "上传完成"},
        {99, "上传完成"},
    };
    for (const auto& [status, text] : cases) {
        reload({entity("s", status)});
        EXPECT_EQ(cell->itemViews()[0]->statusLabel()->text(), text) << status;
    }
}

TEST_F(TopicLocalVideosTest, TheCardInViewFollowsTheOffset) {
    reload(three());
    // The card index is the offset divided by the 295 step, rounded up: 1 already gives card 1,
    // 295 stays on it, and 296 gives card 2.
    const std::pair<double, const char*> cases[] = {{0, "a"}, {1, "b"}, {295, "b"}, {296, "c"}, {590, "c"}};
    for (const auto& [offset, vmd5] : cases) {
        located->reported.clear();
        cell->contentScrollView()->setContentOffset({offset, 0});
        cell->pageControlChangeWithScrollView(*cell->contentScrollView());
        ASSERT_FALSE(located->reported.empty()) << offset;
        EXPECT_EQ(located->reported.back(), vmd5) << offset;
        EXPECT_EQ(cell->videoTitleLabel()->text(), std::string("标题") + vmd5) << offset;
    }
}

TEST_F(TopicLocalVideosTest, AReloadShowsTheLocatedCardUnlessAnUploadWasJustQueued) {
    struct Case {
        std::optional<std::string> located;
        bool queuedMark;
        double offset;
        const char* shown;
    };
    // Cards are 295 apart, so c at index 2 puts the offset at 590. The queued mark overrides the
    // located md5, and an md5 that no card has leaves the first card in view.
    const Case cases[] = {
        {std::nullopt, false, 0, "a"},
        {"c", false, 590, "c"},
        {"c", true, 0, "a"},
        {"zz", false, 0, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.located.value_or("none"));
        // The mark is the key's own name, stored as the value under that key.
        ASSERT_TRUE(defaults()->set(VQTopicLocalVideoCell::kFromTopicKey,
                                    Value(std::string(c.queuedMark ? VQTopicLocalVideoCell::kFromTopicKey : ""))));
        // One cell serves all the cases and the second leaves it at 590, so each starts from 0
        // again.
        cell->contentScrollView()->setContentOffset({0, 0});
        located->reported.clear();
        reload(three(), c.located);
        EXPECT_EQ(cell->contentScrollView()->contentOffset().x, c.offset);
        ASSERT_FALSE(located->reported.empty());
        EXPECT_EQ(located->reported.back(), c.shown);
        // The reload overwrites the mark with a single space, so the value no longer equals the
        // key afterwards.
        if (c.queuedMark) {
            EXPECT_EQ(defaults()->text(VQTopicLocalVideoCell::kFromTopicKey), " ");
        }
    }
}

TEST_F(TopicLocalVideosTest, ATapDetachesTheRowAndOpensTheVideosScreenByState) {
    const std::pair<std::int64_t, bool> cases[] = {{1000, true}, {1002, true}, {42, true}, {0, true}, {1006, false}};
    for (const auto& [status, opens] : cases) {
        SCOPED_TRACE(status);
        // The tap of the case before cleared the delegate, so it is set again before the reload.
        cell->setTopicDelegate(located);
        reload({entity("t", status)});
        // Taken after the reload, so the difference holds the tap's own events. Status 1006 logs
        // none, yet its tap still clears the delegate.
        const auto before = platform::Analytics::sharedInstance()->events().size();
        cell->itemViews()[0]->clickButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_EQ(cell->topicDelegate(), nullptr);
        EXPECT_EQ(platform::Analytics::sharedInstance()->events().size() - before, opens ? 1u : 0u);
        // Detached, paging reports nothing until the table fills the row again.
        located->reported.clear();
        cell->pageControlChangeWithScrollView(*cell->contentScrollView());
        EXPECT_TRUE(located->reported.empty());
    }
}

}  // namespace
}  // namespace tavo::testing
