// A comment list with emoticons over the emoticon keyboard, checked in every run; the
// picture for docs/screenshots/detail/ is written only when TAVO_SCREENSHOT_DIR names a folder:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/detail build/tests/app/detail/detail_tests --gtest_filter='CommentScreenshot*'

#include "app/detail/CommentRows.h"
#include "app/detail/Emoticons.h"
#include "app/detail/FacialView.h"
#include "tests/platform/ui/UiTestWorld.h"
#include "tests/support/Screenshots.h"

namespace tavo {
namespace {

using namespace platform;

// The table's data source and delegate in one object. Row count, cell and height are all read from
// the same array, so comments must be filled before reloadData and left alone while the table uses
// it.
class CommentList : public TableViewDataSource, public TableViewDelegate {
public:
    Array comments;
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return comments.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override {
        // The cell is built for the table's own width, 320 points in this test.
        return CommentRows::cellForRow(table, comments[path.row], long(path.row), table.bounds().width(), nullptr);
    }
    double heightForRowAtIndexPath(TableView&, IndexPath path) override {
        return CommentRows::heightForRow(comments[path.row]);
    }
};

using CommentScreenshotTest = platform::testing::UiTestWorld;

TEST_F(CommentScreenshotTest, CommentListOverTheEmoticonKeyboard) {
    // Both times of a row derive from this constant, so the ages stay fixed whatever the real
    // clock says: 42 seconds, 25 minutes, just over two hours, 25 hours and five days.
    const double server = 1700000000;
    auto list = std::make_shared<CommentList>();
    auto code = [](const char* name) { return Emoticons::codeFor(name); };
    // The rows differ on purpose: a nickname, an area, or a null area with neither nickname nor
    // origin; codes inside the text, at its end, or with no words around them; one text long
    // enough to need several lines, and one with a CR LF inside.
    list->comments = Array{
        Dictionary{{"content", "这个视频太好看了" + code("awesome") + code("laughing") + "，楼主加油！"},
                   {"nickname", "小明同学"},
                   {"origin", "sina"},
                   {"create_time", server - 42},
                   {"server_time", server}},
        Dictionary{{"content", "背景音乐叫什么名字？听了好几遍都没找到" + code("doubt")},
                   {"area", "北京"},
                   {"origin", "web"},
                   {"create_time", server - 1500},
                   {"server_time", server}},
        Dictionary{{"content", code("kiss") + code("lovely") + code("shy")},
                   {"nickname", "momo"},
                   {"origin", "moxtel"},
                   {"create_time", server - 7300},
                   {"server_time", server}},
        Dictionary{{"content", "看完之后我整个人都" + code("dizzy") +
                                   "了，这个结局谁能想到啊，编剧真是太会了，第二季什么时候出" + code("rage")},
                   {"nickname", "一位名字非常非常非常长的热心观众朋友"},
                   {"origin", "web"},
                   {"type", "tqq"},
                   {"create_time", server - 90000},
                   {"server_time", server}},
        Dictionary{{"content", "第一行\r\n第二行"},
                   {"area", Value::null()},
                   {"create_time", server - 86400 * 5},
                   {"server_time", server}},
    };
    auto header = make<View>(Rect{0, 0, 320, 20});
    header->setBackgroundColor(Color::rgb(0.09, 0.62, 0.93));
    window->addSubview(header);
    // 568 - 20 - 216 leaves 332 points, so the table runs from 20 to 352, exactly where the
    // keyboard starts.
    auto table = make<TableView>(Rect{0, 20, 320, 568 - 20 - 216}, TableViewStyle::Plain);
    table->setBackgroundColor(Color::whiteColor());
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(list);
    table->setDelegate(list);
    window->addSubview(table);
    table->reloadData();
    auto keyboard = make<FacialView>(Rect{0, 568 - 216, 320, 216});
    window->addSubview(keyboard);
    window->layoutIfNeeded();
    auto picture = frame();
    tavo::testing::writeScreenshotIfAsked(*picture, "comment_list_keyboard");

    // Every comment that fits above the keyboard is a row with its text drawn.
    const auto rows = table->visibleCells();
    // Without this minimum the loop below would pass on an empty table.
    ASSERT_GE(rows.size(), 4u);
    for (const auto& row : rows) {
        // A null target view gives window coordinates, the same space as the table's frame. The
        // intersection drops the part of a last row that would reach under the keyboard, whose
        // pixels would otherwise be counted as the row's.
        const Rect shown = row->convertRectToView(row->bounds(), nullptr).intersection(table->frame());
        // Counts pixels that differ from the table's white, so a row left blank fails.
        EXPECT_GT(tavo::testing::pixelsUnlike(*picture, shown, Color::whiteColor()), 200) << shown.y();
    }
    // The keyboard covers the bottom 216 points with its emoticons, and the list stops above it.
    EXPECT_GT(tavo::testing::pixelsUnlike(*picture, keyboard->frame(), Color::whiteColor()), 20000);
    EXPECT_LE(table->frame().maxY(), keyboard->frame().y());
    EXPECT_TRUE(platform::testing::near(picture->pixel(20, 20), Color::rgb(0.09, 0.62, 0.93)));
}

}  // namespace
}  // namespace tavo
