/*
 * Keeps the topic list's pages and turns them into table rows. An answer enters through
 * takePage(), which appends the valid topics and counts the entries received; the table then asks
 * for cells, which are reused or built from the interface file parsed once at construction. While
 * a file is built, the loader calls back into setOutlet() and actionNamed(), and newCell() picks
 * up the finished cell. A tap on a join button finds its topic through the row number stored in
 * the button's tag.
 */
#include "app/topics/TopicVideosDataSource.h"

#include "app/kit/AppContext.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/Tools.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicPointViewController.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

// A total below this never offers a next page, even when fewer topics were received.
constexpr std::int64_t kMinimumPagedTotal = 30;

std::string textOf(const MaybeText& text) { return text.value_or(""); }

// The placeholder only while the loader's image cache has no picture for the address. Asked
// of every row as it shows: the picture is only looked for, not decoded here and kept.
std::string placeholderFor(const MaybeText& address, const char* placeholder) {
    if (address && !address->empty() && RemoteImageLoader::sharedInstance()->holdsImage(*address)) return {};
    return placeholder;
}

std::optional<Value> readInterface(const char* name) {
    auto path = InterfaceLoader::pathFor(name);
    if (!path) return std::nullopt;
    auto text = FileSystem::readText(*path);
    if (!text) return std::nullopt;
    return json::parse(*text);
}

}  // namespace

// If the file cannot be read or parsed, newCell() falls back to plain cells, so the table still
// gets its rows.
TopicVideosDataSource::TopicVideosDataSource() : cellNib_(readInterface(kCellInterface)) {
    if (!cellNib_) logWarning("topics", std::string("interface ") + kCellInterface + " cannot be read");
}

void TopicVideosDataSource::takePage(const Value& data, const Value& num, bool replace) {
    totalNum_ = (num.isText() || num.isNumber()) ? num.integerValue() : 0;
    // A total of 0, also the result of a num that is neither text nor number, keeps the topics
    // held even for a first page. hasNextPage() is false from then on, because no received count
    // is below 0.
    if (totalNum_ == 0) return;
    if (replace) {
        videoList_.clear();
        receivedNum_ = 0;
    }
    // Counted before validation: if 2 of 30 entries are refused, the list grows by 28 but
    // nextStart() moves on by 30.
    if (data.isArray()) receivedNum_ += data.array().size();
    if (auto topics = VQTopicItem::topicItemsExpWithDictionary(data))
        videoList_.insert(videoList_.end(), topics->begin(), topics->end());
}

// With 30 received of 95 there is a next page; with 10 received of 29 there is none, as the total
// is under the minimum.
bool TopicVideosDataSource::hasNextPage() const {
    return !videoList_.empty() && static_cast<std::int64_t>(receivedNum_) < totalNum_ &&
           totalNum_ >= kMinimumPagedTotal;
}

std::size_t TopicVideosDataSource::numberOfRowsInSection(TableView&, std::size_t) { return videoList_.size(); }

// Each build makes this object the file's owner, so it must already be held by a shared pointer.
// The cells arrive in the members through setOutlet() during the build.
std::shared_ptr<VQTopicCell> TopicVideosDataSource::newCell(bool header) {
    if (!cellNib_) return make<VQTopicCell>();
    auto self = sharedFromThis<TopicVideosDataSource>();
    if (!InterfaceLoader::build(*cellNib_, self, kCellInterface)) return make<VQTopicCell>();
    // The members only carry cells out of the build. Clearing them releases the layout that was
    // not asked for and keeps this object from holding on to a cell the table owns.
    building_.reset();
    std::shared_ptr<VQTopicCell> cell = header ? std::move(topicHeader_) : std::move(topicCell_);
    topicHeader_.reset();
    topicCell_.reset();
    return cell ? cell : make<VQTopicCell>();
}

std::shared_ptr<TableViewCell> TopicVideosDataSource::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    const bool header = path.row == 0;
    auto cell =
        std::dynamic_pointer_cast<VQTopicCell>(table.dequeueReusableCellWithIdentifier(VQTopicCell::kReuseIdentifier));
    // Both layouts share the identifier; a cell of the other layout is let go rather than
    // shown at the wrong size.
    if (cell && (cell->topicHeaderTypeIV() != nullptr) != header) cell.reset();
    if (!cell) cell = newCell(header);
    // Reused and new cells alike are filled here, so what an earlier row left in the texts,
    // pictures and tag is replaced.
    configureCell(*cell, path);
    return cell;
}

void TopicVideosDataSource::configureCell(VQTopicCell& cell, IndexPath path) {
    if (path.row >= videoList_.size()) return;
    const VQTopicItem& topic = *videoList_[path.row];
    const bool collect = topic.isCollectTopic();
    if (cell.cooperateLabel())
        cell.cooperateLabel()->setText(textOf(topic.cooperate()) +
                                       (collect ? topics::kWorksSuffix : topics::kParticipantsSuffix));
    if (auto button = cell.gotoPBButton()) {
        // gotoPBVC() reads the row back from this tag, so it has to be set again whenever the cell
        // serves another row.
        button->setTag(static_cast<int>(path.row));
        if (path.row == 0) {
            button->setImage(imageNamed(collect ? "btn_join_normal" : "btn_talk2_normal"), ControlStateNormal);
            button->setImage(imageNamed(collect ? "btn_join_pressed" : "btn_talk2_pressed"), ControlStateHighlighted);
        } else {
            button->setTitle(collect ? topics::kJoinTitle : topics::kPostPointTitle, ControlStateNormal);
        }
    }
    if (path.row == 0) {
        if (cell.titleLabel()) cell.titleLabel()->setText(textOf(topic.title()));
        cell.setImageWithURL(textOf(topic.img()), placeholderFor(topic.img(), "bigpic_default@2x"));
    } else {
        cell.setImageWithURL(textOf(topic.img_land()), placeholderFor(topic.img_land(), "midpic_default@2x"));
    }
    // The two layouts carry their tag picture under different outlets, so either pointer may be
    // null and the one present gets the picture.
    const char* tag = collect ? "tag_solicitation" : "tag_discuss";
    for (const auto& picture : {cell.topicHeaderTypeIV(), cell.topicTypeIV()})
        if (picture) picture->setImage(imageNamed(tag));
}

// The tag is checked against the list as it is at the tap, which may have been replaced since the
// row was filled: tag 5 with five topics does nothing.
void TopicVideosDataSource::gotoPBVC(View* button) {
    if (!button || button->tag() < 0 || static_cast<std::size_t>(button->tag()) >= videoList_.size()) return;
    const VQTopicItem& topic = *videoList_[static_cast<std::size_t>(button->tag())];
    isGOtoVC_ = true;
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    if (!navigation) return;
    if (topic.isCollectTopic()) {
        Analytics::sharedInstance()->event("addVideoToTopicButtonPressed");
        auto camera = make<VQCameraViewController>();
        camera->setTopicId(topic.topic_id());
        // The camera is recorded on the app's own stack as well as presented, while the points
        // screen below is only pushed on the navigation controller.
        app->stack()->pushViewController(camera);
        navigation->presentViewController(camera, true);
        return;
    }
    Analytics::sharedInstance()->event("topicShellPublishButtonPressed");
    // Only the discussion branch needs the network; a collecting topic opens the camera without
    // this check.
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    auto points = make<VQTopicPointViewController>();
    points->setTopicId(topic.topic_id());
    points->setCooperate(topic.cooperate());
    navigation->pushViewController(points, true);
}

bool TopicVideosDataSource::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    if (name == "topicHeader" || name == "topicCell") {
        // A layout has to arrive before its parts, because building_ decides which cell receives
        // the outlets that follow. A part that comes with no cell being built is refused with
        // false.
        auto cell = VQTopicCell::cellWithLayout(view);
        (name == "topicHeader" ? topicHeader_ : topicCell_) = cell;
        building_ = cell;
        return true;
    }
    return building_ && building_->setOutlet(name, view);
}

InterfaceAction TopicVideosDataSource::actionNamed(std::string_view name) {
    if (name != "gotoPBVC:") return {};
    // The action holds this object weakly, so a button that outlives the data source does nothing
    // when tapped and does not keep it alive.
    return [weak = weakFromThis<TopicVideosDataSource>()](View* sender) {
        if (auto self = weak.lock()) self->gotoPBVC(sender);
    };
}

}  // namespace tavo
