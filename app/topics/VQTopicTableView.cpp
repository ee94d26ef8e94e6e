/*
 * Runs the topics tab's list. A request carries its protocol name and start index in the user
 * info, and the answer handlers read them back to skip foreign answers and to tell a first page
 * from a later one. Records live in the data source, which decides where the next page starts and
 * whether one exists. Overlays go partly on the tab's view and partly on the table, so they are
 * cleared together before new ones appear. The tab is held weakly and checked before use.
 */
#include "app/topics/VQTopicTableView.h"

#include <string>

#include "app/kit/AppContext.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/topics/TopicViewController.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kTallScreen = 568;
constexpr double kTallListHeight = 460;
constexpr double kShortListHeight = 372;
constexpr double kBarHeight = 44;
}  // namespace

// The tab's view holds the table as a subview, so the table can outlive this object; its link to
// the data source is cut here. The null checks cover an object that initWithViewController has not
// set up.
VQTopicTableView::~VQTopicTableView() {
    if (protocolTools_) protocolTools_->setDelegate({});
    if (tableView()) tableView()->setDataSource({});
}

// The data source and protocolTools_ are set here and not in the constructor, so refreshData and
// loadMoreData, which use both unchecked, may run only on a list built this way.
std::shared_ptr<VQTopicTableView> VQTopicTableView::initWithViewController(
    const std::shared_ptr<TopicViewController>& tab) {
    auto list = make<VQTopicTableView>();
    list->init();
    list->dataSource_ = make<TopicVideosDataSource>();
    const auto& table = list->tableView();
    const double height = Screen::bounds().height() == kTallScreen ? kTallListHeight : kShortListHeight;
    table->setFrame({0, Tools::deltas() + kBarHeight, tab->view()->bounds().width(), height});
    table->setDataSource(list->dataSource_);
    table->setDelegate(list);
    tab->view()->addSubview(table);
    list->addTableHeaderView();
    list->protocolTools_ = ProtocolTools::sharedProtocolTools();
    list->protocolTools_->setDelegate(list);
    list->topicViewController_ = tab;
    return list;
}

void VQTopicTableView::removeOverlays() {
    if (auto tab = topicViewController()) {
        LoadingViewUtil::dismissLoadingViewForView(*tab->view());
        VQLoadingFailView::dismissForView(*tab->view());
    }
    VQErrorView::dismissForView(*tableView());
}

// The start index is sent twice: as the request's argument and in the user info, where
// protocolFinishWithResult finds it again.
void VQTopicTableView::requestPage(std::size_t start) {
    const std::string first = std::to_string(start);
    protocolTools_->getTopicsListWithStart(first, std::to_string(TopicVideosDataSource::kPageSize),
                                           {{"protocol", kListProtocol}, {"start", first}},
                                           ProtocolTools::kReadNetwork);
}

// With rows present, they stay visible under the refresh header until the answer comes. An empty
// list has nothing to keep, so old failure or empty overlays make way for the loading view.
void VQTopicTableView::refreshData() {
    VQTableView::refreshData();
    if (!dataSource_->videoList().empty()) {
        addTableHeaderView();
    } else {
        removeTableHeaderView();
        removeOverlays();
        if (auto tab = topicViewController())
            LoadingViewUtil::showLoadingViewForView(*tab->view(), std::string(shell::kLoadingContent));
    }
    requestPage(0);
}

void VQTopicTableView::loadMoreData() {
    VQTableView::loadMoreData();
    requestPage(dataSource_->nextStart());
}

// The base class adds the footer first, then it is taken off again if the data source knows of no
// further page.
void VQTopicTableView::addTableFooterView() {
    VQTableView::addTableFooterView();
    if (!dataSource_->hasNextPage()) removeTableFooterView();
}

double VQTopicTableView::heightForRowAtIndexPath(TableView&, IndexPath path) {
    return path.row == 0 ? kFirstRowHeight : kRowHeight;
}

void VQTopicTableView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    // Guards the index below against a row that the current list no longer has.
    if (path.row >= dataSource_->videoList().size()) return;
    const auto& topic = dataSource_->videoList()[path.row];
    if (auto tab = topicViewController()) tab->setAction(1);
    auto detail = make<VQTopicNewDetailViewController>();
    detail->setTopicDetailType(0);
    detail->setTopicItem(topic);
    Analytics::sharedInstance()->event("topicPressed", topic->topic_id().value_or(""));
    auto app = AppContext::shared();
    // Without an app context or navigation controller nothing is pushed, though the tab's action
    // and the analytics event have already been set off.
    if (auto navigation = app ? app->rootNavigationController() : nullptr) navigation->pushViewController(detail, true);
}

void VQTopicTableView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kListProtocol) return;
    removeOverlays();
    // Start 0 marks a refresh; a later page, say start 30, reaches takePage with firstPage false.
    const bool firstPage = userInfo.get("start").integerValue() == 0;
    dataSource_->takePage(result.get("data"), result.get("num"), firstPage);
    if (dataSource_->totalNum() == 0 || dataSource_->videoList().empty())
        VQErrorView::showForView(*tableView(), shell::kNoContent, nullptr, {0, 0});
    // The answer may belong to a refresh or to a load-more, so both are ended; otherwise the one
    // that is running would stay in its loading state.
    finishRefreshData();
    finishLoadMoreData();
}

void VQTopicTableView::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kListProtocol) return;
    removeOverlays();
    if (!Tools::isNetworkAvailable()) Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey));
    auto tab = topicViewController();
    // The failure view appears only when there are no rows; a failed refresh or load-more leaves
    // the loaded topics on show.
    if (tab && dataSource_->videoList().empty()) {
        VQLoadingFailView::showForView(*tab->view(),
                                       [weak = weakFromThis<VQTopicTableView>()](Control&) {
                                           if (auto self = weak.lock()) self->refreshData();
                                       },
                                       {0, kBarHeight});
    }
    finishRefreshData();
    finishLoadMoreData();
}

}  // namespace tavo
