#pragma once
// A headless window world for the common list views, plus a paged list whose template
// calls are counted and a finger that pulls a list by exact amounts.

#include <memory>
#include <string>

#include "app/kit/TabSubBaseViewController.h"
#include "platform/ui/TableViewCell.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {

// A list of `rows` rows 44 points tall.
class CountingList : public TabSubBaseViewController {
public:
    void refreshData() override {
        TabSubBaseViewController::refreshData();
        ++refreshCalls;
    }
    void loadMoreData() override {
        TabSubBaseViewController::loadMoreData();
        ++loadMoreCalls;
    }
    bool shouldLoadMore() override { return hasMore; }
    std::size_t numberOfRowsInSection(platform::TableView&, std::size_t) override { return rows; }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override {
        auto cell = platform::make<platform::TableViewCell>();
        cell->textLabel()->setText("第 " + std::to_string(path.row + 1) + " 条视频");
        return cell;
    }

    std::size_t rows = 20;
    bool hasMore = false;
    int refreshCalls = 0;
    int loadMoreCalls = 0;
};

class ShellTestWorld : public platform::testing::UiTestWorld {
protected:
    // A list filling the screen, on screen, its rows loaded.
    std::shared_ptr<CountingList> showList(std::size_t rows = 20) {
        list = platform::make<CountingList>();
        list->rows = rows;
        auto& root = list->view();
        root->setFrame({0, 0, 320, 568});
        list->setViewHeight(568);
        list->tableView()->setDataSource(list);
        list->tableView()->reloadData();
        window->addSubview(root);
        return list;
    }

    // Puts a finger on the list and moves it a tenth of a point at a time until the
    // content offset reaches `offsetY` (downwards pulls: a negative offset). The finger
    // stays down.
    void pullUntil(double offsetY, platform::Point start = {160, 200}) {
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, start);
        finger_ = start;
        keepPullingUntil(offsetY);
    }
    // The same finger, further.
    void keepPullingUntil(double offsetY) {
        using platform::TouchPhase;
        auto& table = *list->tableView();
        double direction = offsetY < table.contentOffset().y ? 1 : -1;
        for (int step = 0; step < 20000; ++step) {
            double y = table.contentOffset().y;
            if (direction > 0 ? y <= offsetY : y >= offsetY) return;
            finger_.y += direction * 0.1;
            clock->advance(1.0 / 600);
            platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger_);
        }
        ADD_FAILURE() << "the list never reached offset " << offsetY;
    }
    // Holds still long enough for the release to carry no speed, then lifts.
    void release() {
        using platform::TouchPhase;
        clock->advance(0.2);
        platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger_);
        platform::Window::sendScreenTouch(1, TouchPhase::Ended, finger_);
    }
    void settle(double seconds = 1) { platform::RunLoop::main().advance(seconds); }

    std::shared_ptr<CountingList> list;

private:
    platform::Point finger_;
};

}  // namespace tavo::testing
