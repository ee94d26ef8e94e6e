// The list status overlay: its three states, the retry tap and the no-content text chosen
// by the class of the host.

#include <functional>

#include "app/kit/VQStatusView.h"
#include "platform/ui/Label.h"
#include "tests/app/kit/ShellTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

// A host view of a class that lives in a later area, known by name only.
class NamedHost : public View {
public:
    explicit NamedHost(std::string name) : name_(std::move(name)) {}
    // The overlay picks its text by class name, so answering with the given name lets a plain view
    // pass for any host.
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// Registers the name under its superclass, then makes a view that answers to it. A name already
// registered is left alone, so several tests can share one; `super` counts only the first time.
std::shared_ptr<NamedHost> host(const std::string& name, const std::string& super = "View") {
    if (!ClassRegistry::contains(name)) ClassRegistry::add(name, super, nullptr);
    return make<NamedHost>(name);
}

// Searches the view and its descendants for exactly this text. A hidden child cuts off its whole
// branch, but the flag of the starting view covers only its own text, so callers check that view
// separately where it matters.
bool showsText(View& view, const std::string& text) {
    if (view.displayedText() == text && !view.isHidden()) return true;
    for (auto& child : view.subviews())
        if (!child->isHidden() && showsText(*child, text)) return true;
    return false;
}

class StatusOverlayTests : public ShellTestWorld {
protected:
    // Puts the parent in the window and a status overlay inside it, with a block that counts
    // retries. The overlay joins its parent before a state is shown, because the no-content text
    // depends on the host around it.
    std::shared_ptr<VQStatusView> statusIn(const std::shared_ptr<View>& parent) {
        parent->setFrame({0, 0, 320, 500});
        window->addSubview(parent);
        auto status = VQStatusView::statusViewWithFrame({0, 0, 320, 500});
        parent->addSubview(status);
        status->setTouchEvent([this] { ++retries; });
        return status;
    }
    int retries = 0;
};

TEST_F(StatusOverlayTests, NoContentTextFollowsTheHostClass) {
    struct Case {
        std::string hostClass;
        std::string text;
    };
    // The last row is a class with no text of its own, which falls back to the general one.
    const Case cases[] = {
        {"VQUploadedTableView", "暂无已发布视频"},
        {"VQUploadingTableView", "暂无未发布视频"},
        {"VQSubscriptionRecommandView", "暂无标签推荐"},
        {"VQSubscriptionMeView", "暂无订阅标签"},
        {"VQFavoriteTableView", "暂无收藏视频"},
        {"VideoCommentView", "咦，这里还没有人评论喔，赶紧抢个沙发吧"},
        {"SomeOtherListView", "暂无内容"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostClass);
        auto status = statusIn(host(c.hostClass));
        status->setNoContentViewHidden(false);
        EXPECT_FALSE(status->isHidden());
        EXPECT_TRUE(showsText(*status, c.text));
        status->superview()->removeFromSuperview();
    }
}

TEST_F(StatusOverlayTests, ASubclassOfAHostCountsAsItsClass) {
    // The superclass is registered first, so the subclass has a known class to lead back to.
    host("VQFavoriteTableView");
    auto status = statusIn(host("MyFavoritesListView", "VQFavoriteTableView"));
    status->setNoContentViewHidden(false);
    EXPECT_TRUE(showsText(*status, "暂无收藏视频"));
}

TEST_F(StatusOverlayTests, TopicCommentsRetryOnATapOnTheEmptyText) {
    auto topic = host("VQTopicCommentView");
    auto inner = make<View>(Rect{0, 0, 320, 500});
    topic->setFrame({0, 0, 320, 500});
    // The host is two levels above the overlay here, so the search for it has to climb past the
    // direct parent.
    topic->addSubview(inner);
    window->addSubview(topic);
    auto status = VQStatusView::statusViewWithFrame({0, 0, 320, 500});
    inner->addSubview(status);
    status->setTouchEvent([this] { ++retries; });
    status->setNoContentViewHidden(false);
    EXPECT_TRUE(showsText(*status, "咦，这里还没有人评论喔，赶紧抢个沙发吧"));
    tap({160, 250});
    EXPECT_EQ(retries, 0) << "the retry never runs inside the tap";
    // The tap only posts the retry to the run loop; draining runs it.
    RunLoop::main().drain();
    EXPECT_EQ(retries, 1);
}

TEST_F(StatusOverlayTests, OtherEmptyListsTakeNoTap) {
    auto status = statusIn(host("VQFavoriteTableView"));
    status->setNoContentViewHidden(false);
    tap({160, 250});
    // A posted retry would run here. Without the drain, a count of 0 would also pass for one still
    // waiting.
    RunLoop::main().drain();
    EXPECT_EQ(retries, 0);
}

TEST_F(StatusOverlayTests, NoNetworkReplacesLoadingAndRetriesOnATap) {
    auto status = statusIn(make<View>());
    status->setLoadingViewHidden(false);
    EXPECT_TRUE(showsText(*status, "内容加载中..."));
    // Kept now, because loadingView() hands out the no-network overlay once that state is shown.
    auto loading = status->loadingView();
    ASSERT_TRUE(status->loadingV()->isAnimating());
    status->setNoNetworkViewHidden(false);
    EXPECT_FALSE(loading->superview()) << "the loading overlay left";
    EXPECT_FALSE(status->loadingV()->isAnimating());
    EXPECT_TRUE(showsText(*status, "页面加载失败"));
    EXPECT_TRUE(showsText(*status, "轻触屏幕刷新试试"));
    // Well away from the middle, since the no-network overlay takes the tap near its corner too.
    tap({30, 30});
    EXPECT_EQ(retries, 0);
    RunLoop::main().drain();
    EXPECT_EQ(retries, 1);
}

TEST_F(StatusOverlayTests, HidingThroughAnyStateRemovesEveryOverlay) {
    auto status = statusIn(make<View>());
    status->setNoNetworkViewHidden(false);
    auto noNetwork = status->loadingView();
    // Hides through the setter of a state that is not showing. The no-network overlay has to go
    // all the same, and the status view hides itself.
    status->setNoContentViewHidden(true);
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(noNetwork->superview());
    EXPECT_TRUE(status->subviews().empty());
}

TEST_F(StatusOverlayTests, ShowingAStateRemovesTheOthers) {
    auto status = statusIn(make<View>());
    status->setNoContentViewHidden(false);
    auto empty = status->noContentView();
    status->setLoadingViewHidden(false);
    EXPECT_FALSE(empty->superview());
    EXPECT_EQ(status->subviews().size(), 1u);
}

TEST_F(StatusOverlayTests, RetryWithoutABlockDoesNothing) {
    auto status = statusIn(make<View>());
    // Takes away the counting block that statusIn set, so the posted retry finds nothing to call.
    status->setTouchEvent(nullptr);
    status->noContentNeedRefreshData();
    RunLoop::main().drain();
    EXPECT_EQ(retries, 0);
}

TEST_F(StatusOverlayTests, TheRetryRunsTheBlockSetByTheTimeItRuns) {
    auto status = statusIn(make<View>());
    // Posts the retry while the counting block is still set. The block is looked up when the retry
    // runs, so the one set below is called instead: retries stays 0 and later becomes 1.
    status->noContentNeedRefreshData();
    int later = 0;
    status->setTouchEvent([&] { ++later; });
    RunLoop::main().drain();
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(StatusOverlayTests, InTheFullScreenPanelTheOverlaysTakeThePanelPicture) {
    auto panel = host("VQFullScreenRightPanelView");
    auto list = make<View>(Rect{0, 0, 248, 320});
    panel->setFrame({0, 0, 248, 320});
    panel->addSubview(list);
    window->addSubview(panel);
    auto status = VQStatusView::statusViewWithFrame({0, 0, 248, 320});
    list->addSubview(status);
    status->setIsSupportRelatedView(true);
    // Subviews are ordered back to front, so the first is the background. An overlay without
    // subviews counts as having no picture.
    auto firstIsPicture = [](const std::shared_ptr<View>& overlay) {
        return !overlay->subviews().empty() && overlay->subviews().front()->isKindOfClass("ImageView");
    };
    status->setNoNetworkViewHidden(false);
    EXPECT_TRUE(firstIsPicture(status->loadingView()));
    status->setNoContentViewHidden(false);
    EXPECT_TRUE(firstIsPicture(status->noContentView()));
    status->setLoadingViewHidden(false);
    EXPECT_TRUE(firstIsPicture(status->loadingView())) << "a narrower than portrait list is the panel";
    // Only the width changes, from 248 to 320, and the panel stays the host. The loading overlay
    // therefore goes by width, and it decides anew each time it is shown.
    status->setFrame({0, 0, 320, 320});
    status->setLoadingViewHidden(false);
    EXPECT_FALSE(firstIsPicture(status->loadingView())) << "a portrait-wide list stays white";
}

}  // namespace
}  // namespace tavo::testing
