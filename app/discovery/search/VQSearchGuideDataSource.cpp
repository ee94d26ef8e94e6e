/*
 * Feeds the search guide table with three lists: stored history, hot words and recommended tags.
 * initUI sets everything up and starts the loads; history is read at once, while the other two
 * arrive through the protocol callbacks, which store the data, reload the table and report to the
 * delegate. An empty list shows its section's status row instead of items, and that row's loading
 * type decides both its text and what a tap on it does. Ticked tags are kept as index strings into
 * the current tag list, so they hold only until that list changes.
 */
#include "app/discovery/search/VQSearchGuideDataSource.h"

#include <algorithm>

#include "app/accounts/LoginViewController.h"
#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/search/VQMySubscriptionViewController.h"
#include "app/discovery/search/VQSearchHistory.h"
#include "app/discovery/tags/TagsTexts.h"
#include "app/kit/AppContext.h"
#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {
constexpr const char* kWholeList = "20000";
constexpr std::size_t kHistorySection = 0;
constexpr std::size_t kHotSection = 1;
constexpr std::size_t kTagSection = 2;
}  // namespace

VQSearchGuideDataSource::~VQSearchGuideDataSource() {
    removeNotification();
    // protocol_ is null if initUI never ran.
    if (protocol_) protocol_->setDelegate({});
}

void VQSearchGuideDataSource::initUI() {
    searchHistory_.clear();
    searchHot_.clear();
    searchRecomentTag_.clear();
    searchRecommendTagsSlected_.clear();
    // The protocol object and the status rows must exist before initData: the requests go through
    // the first, and getHistoryWords sets a loading type on the second when there is no history.
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQSearchGuideDataSource>());
    addNotification();
    initErrorView();
    initData();
}

void VQSearchGuideDataSource::initData() {
    getHotWords();
    getRecommandTags();
    getHistoryWords();
}

void VQSearchGuideDataSource::addNotification() {
    // The observer holds only a weak reference, so the notification centre does not keep this
    // object alive; loginWatch_ is kept to cancel it.
    loginWatch_ = NotificationCenter::defaultCenter().addObserver(
        this, "LoginSuccess", nullptr, [weak = weakFromThis<VQSearchGuideDataSource>()](const Notification&) {
            if (auto self = weak.lock()) self->successLogin();
        });
}

void VQSearchGuideDataSource::removeNotification() { loginWatch_.cancel(); }

void VQSearchGuideDataSource::initErrorView() {
    // Makes one status row and binds its button to the given retry method. The weak capture avoids
    // a cycle, as this object owns the row and the row's button owns the handler.
    const auto row = [this](void (VQSearchGuideDataSource::*retry)()) {
        auto made = VQLoadingCellView::fromInterface();
        made->errorBtn()->addTarget(
            this,
            [weak = weakFromThis<VQSearchGuideDataSource>(), retry](Control&) {
                if (auto self = weak.lock()) (self.get()->*retry)();
            },
            ControlEventTouchUpInside);
        return made;
    };
    searchHistoryErrorV_ = row(&VQSearchGuideDataSource::didClickHistoryErrorBtn);
    searchHotErrorV_ = row(&VQSearchGuideDataSource::didClickHotErrorBtn);
    searchRecommandErrorV_ = row(&VQSearchGuideDataSource::didClickRecommandErrorBtn);
}

// Every section other than history and hot words yields the tag row, so callers have to rule out
// the fourth section first.
const std::shared_ptr<VQLoadingCellView>& VQSearchGuideDataSource::errorViewOfSection(std::size_t section) const {
    return section == kHistorySection ? searchHistoryErrorV_
           : section == kHotSection   ? searchHotErrorV_
                                      : searchRecommandErrorV_;
}

void VQSearchGuideDataSource::getHotWords() { protocol_->getKeyWords(); }

void VQSearchGuideDataSource::getRecommandTags() {
    // The "protocol" entry comes back in the answer's userInfo, where the callbacks use it to tell
    // the requests apart.
    protocol_->getRecommendTagsWithStart("0", kWholeList, {{"protocol", kTagsProtocol}}, 1);
}

void VQSearchGuideDataSource::getHistoryWords() {
    searchHistory_ = VQSearchHistory::words();
    // The type must be set before the reload, because updateErrorVText picks the "no history" text
    // from it.
    if (searchHistory_.empty()) searchHistoryErrorV_->setLoadingType(VQLoadingCellView::kEmpty);
    reload();
}

void VQSearchGuideDataSource::updateHistoryWords() {
    searchHistory_.clear();
    getHistoryWords();
}

void VQSearchGuideDataSource::reload() {
    if (auto table = tableView_.lock()) table->reloadData();
}

// Table

std::size_t VQSearchGuideDataSource::numberOfSectionsInTableView(TableView&) {
    // The fourth section exists only while there are tags; numberOfRowsInSection gives it no rows.
    return searchRecomentTag_.empty() ? 3 : 4;
}

std::size_t VQSearchGuideDataSource::numberOfRowsInSection(TableView&, std::size_t section) {
    switch (section) {
        case kHistorySection: return calLines(searchHistory_.size());
        case kHotSection: return calLines(searchHot_.size());
        // Counting the tag rows also resets the ticks, through getSubArrayFromRecommendTags.
        case kTagSection: return calLines(getSubArrayFromRecommendTags().size());
        default: return 0;
    }
}

// Returns the first kShownTags tags, or all if there are fewer, and as a side effect ticks every
// one of them: three shown tags give "0", "1" and "2". Earlier unticking is lost with each call,
// so anything that needs the user's choice must read it before the table reloads.
Array VQSearchGuideDataSource::getSubArrayFromRecommendTags() {
    const std::size_t shown = std::min(searchRecomentTag_.size(), kShownTags);
    searchRecommendTagsSlected_.clear();
    for (std::size_t i = 0; i < shown; ++i) searchRecommendTagsSlected_.push_back(std::to_string(i));
    return Array(searchRecomentTag_.begin(), searchRecomentTag_.begin() + static_cast<std::ptrdiff_t>(shown));
}

std::shared_ptr<TableViewCell> VQSearchGuideDataSource::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQSearchGuideCell::cellForTableView(table);
    configCell(*cell, path);
    return cell;
}

void VQSearchGuideDataSource::configCell(VQSearchGuideCell& cell, IndexPath path) {
    cell.setIndexPath(path);
    // A status row takes over the whole cell, so no item is bound to it.
    if (showErrorCell(cell, path)) return;
    for (const auto& view : {cell.leftL(), cell.rightL()}) view->setHidden(false);
    auto bind = [&](const std::shared_ptr<Button>& button, std::size_t side) {
        button->setHidden(false);
        // A reused cell still has the target for its former path; left in place, one tap would act
        // on two items.
        button->removeTarget(nullptr, ControlEventTouchUpInside);
        button->addTarget(
            this,
            [weak = weakFromThis<VQSearchGuideDataSource>(), path, side](Control&) {
                if (auto self = weak.lock()) self->didClickItem(path, side);
            },
            ControlEventTouchUpInside);
    };
    bind(cell.leftBtn(), 0);
    bind(cell.rightBtn(), 1);
    // These flags match the selection, which getSubArrayFromRecommendTags has just filled with all
    // shown tags.
    cell.setIsLeftChecked(true);
    cell.setIsRightChecked(true);
    cell.leftCheckIV()->setHidden(true);
    cell.rightCheckIV()->setHidden(true);

    std::vector<std::string> texts;
    const bool tags = path.section == kTagSection;
    if (path.section == kHistorySection)
        texts = searchHistory_;
    else if (path.section == kHotSection)
        for (const Value& word : searchHot_) texts.push_back(word["keyword"].stringValue());
    else if (tags)
        for (const Value& tag : getSubArrayFromRecommendTags()) texts.push_back(tag["tag"].stringValue());
    // Row 2 holds items 4 and 5. With five items only index 4 exists, so the right label is hidden
    // and its button disabled.
    const std::size_t left = path.row * 2;
    // Tags need room for the check mark, which spans 15 to 30: the left label then starts at 35
    // with width 125 and still ends at 160.
    const double indent = tags ? 20 : 0;
    cell.leftL()->setFrame({15 + indent, 0, 145 - indent, VQSearchGuideCell::kHeight});
    cell.rightL()->setFrame({165 + indent, 0, 145 - indent, VQSearchGuideCell::kHeight});
    cell.leftL()->setText(left < texts.size() ? texts[left] : "");
    const bool hasRight = left + 1 < texts.size();
    cell.rightBtn()->setEnabled(hasRight);
    cell.rightL()->setHidden(!hasRight);
    if (hasRight) cell.rightL()->setText(texts[left + 1]);
    if (tags) {
        cell.leftCheckIV()->setImage(imageNamed("ic_select_confirm.png"));
        cell.leftCheckIV()->setHidden(false);
        cell.rightCheckIV()->setImage(imageNamed("ic_select_confirm.png"));
        cell.rightCheckIV()->setHidden(!hasRight);
    }
}

// Returns true when the section's list is empty and its status row now fills the cell, false when
// the caller should show items.
bool VQSearchGuideDataSource::showErrorCell(VQSearchGuideCell& cell, IndexPath path) {
    if (path.section > kTagSection) return false;
    const bool empty = path.section == kHistorySection ? searchHistory_.empty()
                       : path.section == kHotSection   ? searchHot_.empty()
                                                       : searchRecomentTag_.empty();
    const auto& row = errorViewOfSection(path.section);
    if (!empty) {
        row->setHidden(true);
        return false;
    }
    updateErrorVText(*row, path.section);
    for (const auto& view : {cell.leftL(), cell.rightL()}) view->setHidden(true);
    for (const auto& view : {cell.leftCheckIV(), cell.rightCheckIV()}) view->setHidden(true);
    for (const auto& view : {cell.leftBtn(), cell.rightBtn()}) view->setHidden(true);
    // Each section has a single status row, so adding it here takes it out of whichever cell held
    // it before.
    if (row->superview() != cell.contentView()) cell.contentView()->addSubview(row);
    row->setHidden(false);
    return true;
}

void VQSearchGuideDataSource::updateErrorVText(VQLoadingCellView& row, std::size_t section) {
    const int type = row.loadingType();
    const char* text = nullptr;
    if (type == VQLoadingCellView::kLoading)
        text = search::kLoadingText;
    else if (section == kHistorySection && type == VQLoadingCellView::kEmpty)
        text = search::kNoHistoryText;
    else if (section == kHotSection && type == VQLoadingCellView::kFailed)
        text = search::kLoadFailedRetry;
    else if (section == kTagSection && type == VQLoadingCellView::kEmpty)
        text = search::kAllTagsSubscribed;
    else if (section == kTagSection && type >= VQLoadingCellView::kFailedToo)
        text = search::kLoadFailedRetry;
    // A pairing of section and type not listed above leaves the label's text as it was.
    if (text) row.errorL()->setText(text);
}

// Taps

void VQSearchGuideDataSource::didClickItem(IndexPath path, std::size_t side) {
    // The check comes before the section is looked at, so without a network even ticking a tag
    // only shows the toast.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    // Row 1, side 1 is item 3. For the two word lists the bounds check also covers a list that has
    // shrunk since the cell was bound.
    const std::size_t index = path.row * 2 + side;
    if (path.section == kHistorySection && index < searchHistory_.size()) {
        if (auto delegate = delegate_.lock()) delegate->searchByKeyWord(searchHistory_[index]);
    } else if (path.section == kHotSection && index < searchHot_.size()) {
        if (auto delegate = delegate_.lock()) delegate->searchByKeyWord(searchHot_[index]["keyword"].stringValue());
    } else if (path.section == kTagSection) {
        auto table = tableView_.lock();
        auto cell = table ? std::dynamic_pointer_cast<VQSearchGuideCell>(table->cellForRowAtIndexPath(path)) : nullptr;
        // The tick state lives in the cell, so there is nothing to flip when the table has no cell
        // for this path.
        if (!cell) return;
        const bool checked = !(side == 0 ? cell->isLeftChecked() : cell->isRightChecked());
        (side == 0) ? cell->setIsLeftChecked(checked) : cell->setIsRightChecked(checked);
        const std::string text = std::to_string(index);
        // Erasing first keeps an index from being listed twice, which would subscribe to the same
        // tag twice.
        std::erase(searchRecommendTagsSlected_, text);
        if (checked) searchRecommendTagsSlected_.push_back(text);
        (side == 0 ? cell->leftCheckIV() : cell->rightCheckIV())
            ->setImage(imageNamed(checked ? "ic_select_confirm.png" : "bg_select.png"));
    }
}

void VQSearchGuideDataSource::didClickHotErrorBtn() {
    if (searchHotErrorV_->loadingType() != VQLoadingCellView::kFailed) return;
    // Leaving kFailed before asking again makes a second tap return above, so only one request is
    // under way; the row reload then shows the loading text.
    searchHotErrorV_->setLoadingType(VQLoadingCellView::kLoading);
    if (auto table = tableView_.lock()) table->reloadRowsAtIndexPaths({{kHotSection, 0}}, TableViewRowAnimation::None);
    getHotWords();
}

void VQSearchGuideDataSource::didClickRecommandErrorBtn() {
    // The same button has two jobs: after a failure it asks for the tags again, and with no tags
    // left it opens the subscription page. While loading it does neither.
    const int type = searchRecommandErrorV_->loadingType();
    if (type == VQLoadingCellView::kFailed) {
        searchRecommandErrorV_->setLoadingType(VQLoadingCellView::kLoading);
        if (auto table = tableView_.lock())
            table->reloadRowsAtIndexPaths({{kTagSection, 0}}, TableViewRowAnimation::None);
        getRecommandTags();
    } else if (type == VQLoadingCellView::kEmpty) {
        auto page = make<VQMySubscriptionViewController>();
        page->setSearchButtonHidden(true);
        auto app = AppContext::shared();
        if (auto navigation = app ? app->rootNavigationController() : nullptr)
            navigation->pushViewController(page, true);
    }
}

// Subscribing

void VQSearchGuideDataSource::submitTags() {
    // Without a login or a network nothing is sent and the list and its ticks stay as they are.
    if (!AccountTools::isLogin()) {
        LoginViewController::presentLogin();
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    // The indexes refer to the present order, so the requests must go out before removeAndSortTags
    // rearranges the list.
    for (const std::string& index : searchRecommendTagsSlected_) {
        const auto i = static_cast<std::size_t>(std::stoul(index));
        if (i < searchRecomentTag_.size()) subscriptionTag(searchRecomentTag_[i]["id"]);
    }
    removeAndSortTags();
    // With kEmpty the status row says that all tags are subscribed, and a tap on it leads to the
    // subscription page.
    if (searchRecomentTag_.empty()) searchRecommandErrorV_->setLoadingType(VQLoadingCellView::kEmpty);
    reload();
}

void VQSearchGuideDataSource::subscriptionTag(const Value& tagId) {
    protocol_->subscribeTagWithTagId(tagId, {{"protocol", kSubscribeProtocol}, {"tag", tagId}}, 1);
}

// Drops the ticked tags and moves the unticked shown ones to the end, so that the next tags come
// up. If A, B and C are shown out of A to E and "0" and "2" are ticked, D and E move to the front
// and B follows them: D, E, B.
void VQSearchGuideDataSource::removeAndSortTags() {
    std::vector<std::string> ticked;
    for (const std::string& index : searchRecommendTagsSlected_) {
        const auto i = static_cast<std::size_t>(std::stoul(index));
        // Ids are collected before the erase, since afterwards the indexes would point at other
        // tags.
        if (i < searchRecomentTag_.size()) ticked.push_back(searchRecomentTag_[i]["id"].stringValue());
    }
    const std::size_t shown = std::min(searchRecomentTag_.size(), kShownTags);
    const Array before(searchRecomentTag_.begin(), searchRecomentTag_.begin() + static_cast<std::ptrdiff_t>(shown));
    searchRecomentTag_.erase(searchRecomentTag_.begin(),
                             searchRecomentTag_.begin() + static_cast<std::ptrdiff_t>(shown));
    for (const Value& tag : before)
        if (std::find(ticked.begin(), ticked.end(), tag["id"].stringValue()) == ticked.end())
            searchRecomentTag_.push_back(tag);
}

// Answers

void VQSearchGuideDataSource::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string protocol = userInfo.get("protocol").stringValue();
    const Value& data = result.get("data");
    if (protocol == kTagsProtocol) {
        // A missing or malformed list counts as no tags, not as a failure, so a tap will open the
        // subscription page instead of retrying.
        if (!data.isArray() || data.array().empty()) {
            searchRecommandErrorV_->setLoadingType(VQLoadingCellView::kEmpty);
            searchRecomentTag_.clear();
            reload();
            return;
        }
        searchRecomentTag_ = data.array();
        reload();
        reportDataResult();
    } else if (protocol == kSubscribeProtocol) {
        Tools::showToastInWindow(tags::kSubscribedToast);
        reportDataResult();
    } else if (protocol == kKeywordsProtocol) {
        // Anything but an array becomes an empty list. The delegate gets the words before the
        // table reloads.
        searchHot_ = data.isArray() ? data.array() : Array();
        if (auto delegate = delegate_.lock()) delegate->getHotWords(searchHot_);
        reload();
        reportDataResult();
    }
}

void VQSearchGuideDataSource::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == kTagsProtocol) {
        searchRecommandErrorV_->setLoadingType(VQLoadingCellView::kFailed);
        reload();
    } else if (protocol == kKeywordsProtocol) {
        searchHotErrorV_->setLoadingType(VQLoadingCellView::kFailed);
        reload();
    }
    // Reached for a failed subscription too, which changes no status row.
    reportDataResult();
}

void VQSearchGuideDataSource::reportDataResult() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // One filled list is enough for success, even while the other is loading; history does not
    // count. Failure is reported only once both lists are empty and neither row is loading: if the
    // hot words fail while the tags are loading, nothing is sent until the tags answer.
    if (!searchHot_.empty() || !searchRecomentTag_.empty()) {
        delegate->requestFinish(true);
    } else if (searchHotErrorV_->loadingType() != VQLoadingCellView::kLoading &&
               searchRecommandErrorV_->loadingType() != VQLoadingCellView::kLoading) {
        delegate->requestFinish(false);
    }
}

}  // namespace tavo
