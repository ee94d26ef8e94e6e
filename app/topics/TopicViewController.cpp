/*
 * Runs the topics tab and decides, when the tab shows, whether its list asks for fresh data.
 * Loading the view builds the topic table; the appear callbacks then meet in tabWillShow, which
 * weighs the data source's flag against action_. The two buttons set action_ to 1 before pushing a
 * screen, and shown_ keeps one showing from being handled twice.
 */
#include "app/topics/TopicViewController.h"

#include "app/discovery/cloud/CloudVideoViewController.h"
#include "app/discovery/search/VQSearchViewController.h"
#include "app/kit/AppContext.h"
#include "app/topics/TopicsTexts.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {
void pushOnRoot(std::shared_ptr<ViewController> screen) {
    auto app = AppContext::shared();
    if (auto navigation = app ? app->rootNavigationController() : nullptr)
        navigation->pushViewController(std::move(screen), true);
}
}  // namespace

TopicViewController::TopicViewController() : VQBaseViewController(kInterface) {
    setTitle(topics::kTabTitle);
    outlets().bindAction("goToSearchVC:", [this](View*) { goToSearchVC(); });
    outlets().bindAction("goToCloudVC:", [this](View*) { goToCloudVC(); });
}

void TopicViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    initData();
}

void TopicViewController::initData() {
    action_ = 0;
    // sharedFromThis needs an owning shared_ptr, so the table is built after construction; until
    // then tabWillShow and getNetworkData do nothing.
    topicTableView_ = VQTopicTableView::initWithViewController(sharedFromThis<TopicViewController>());
}

void TopicViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    shown_ = true;
    tabWillShow();
}

void TopicViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    if (!shown_) tabWillShow();
    shown_ = true;
}

void TopicViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    shown_ = false;
}

void TopicViewController::viewDidDisappear(bool animated) {
    VQBaseViewController::viewDidDisappear(animated);
    shown_ = false;
}

void TopicViewController::tabWillShow() {
    if (!topicTableView_) return;
    const auto& source = topicTableView_->dataSource();
    // The data source's flag wins over action_ and is used up here: the list asks for data but
    // keeps its scroll offset, while a plain showing also goes back to the top.
    if (source->isGOtoVC()) {
        source->setIsGOtoVC(false);
        getNetworkData();
    } else if (action_ != 0) {
        action_ = 0;
    } else {
        getNetworkData();
        topicTableView_->tableView()->setContentOffset({0, 0});
    }
}

void TopicViewController::getNetworkData() {
    if (topicTableView_) topicTableView_->refreshData();
}

void TopicViewController::goToSearchVC() {
    // Set before the push, so that the showing after the return finds 1, resets it to 0 and skips
    // the reload.
    action_ = 1;
    pushOnRoot(make<VQSearchViewController>());
}

void TopicViewController::goToCloudVC() {
    action_ = 1;
    pushOnRoot(make<CloudVideoViewController>());
}

void TopicViewController::containerSizeHeightChanged(float height) {
    const auto& root = view();
    auto frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), height});
}

}  // namespace tavo
