/*
 * Decides how a play list is shown as table rows and supplies what those rows have in common. The
 * kind of list picks a rule and the table's width a layout within it; row count, height, new rows
 * and the scroll target read the same rules and so agree with each other. A new row takes its
 * views from an interface file through loadParts, while a reused one keeps those it has. A tap
 * runs from actionNamed to playWithButton, which reads the video stored on the button and passes
 * it to the page.
 */
#include "app/detail/VideoRelatedCell.h"

#include <array>
#include <map>

#include "app/detail/EntainmentVideoCell.h"
#include "app/detail/SeriesVideoCell.h"
#include "app/detail/SingleVideoCell.h"
#include "app/detail/VideoBaseView.h"
#include "app/player/PlayListManager.h"
#include "app/services/ButtonAdditional.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

namespace {

enum class Row { Single, Series, Entainment };

// What the page's table needs of one kind of list, per layout (portrait, 3.5-inch panel,
// 4-inch panel).
struct KindRule {
    // Each array is read with layoutIndex, so its three entries must keep the order portrait,
    // 3.5-inch, 4-inch.
    Row row;
    std::array<std::size_t, 3> object;  // of the row's interface file
    std::array<std::size_t, 3> perRow;  // items per row
    std::array<double, 3> height;
    bool centresPlayingRow;  // false: the playing item's row is always 0
};

constexpr KindRule kSingleRule{Row::Single, {0, 1, 2}, {2, 2, 3}, {147, 120, 147}, true};
// Differs from kSingleRule only on the 3.5-inch panel, where rows are 147 high instead of 120.
constexpr KindRule kTallSingleRule{Row::Single, {0, 1, 2}, {2, 2, 3}, {147, 147, 147}, true};
constexpr KindRule kTVPlayRule{Row::Series, {0, 0, 1}, {6, 6, 9}, {48, 48, 48}, true};
constexpr KindRule kVarietyRule{Row::Entainment, {0, 0, 1}, {1, 1, 1}, {48, 48, 48}, true};
constexpr KindRule kOtherRule{Row::Single, {0, 0, 0}, {2, 2, 2}, {130, 130, 130}, false};

const KindRule& ruleOf(int vType) {
    switch (vType) {
        case -1:
        case 0:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10: return kSingleRule;
        case 1:
        case 4: return kTallSingleRule;
        case 2: return kTVPlayRule;
        case 3: return kVarietyRule;
        // An unknown kind still gets a rule, so callers need no check.
        default: return kOtherRule;
    }
}

// The rules' tables are indexed by the layout.
std::size_t layoutIndex(double width) { return static_cast<std::size_t>(ListWidthLayout::ofWidth(width)); }

// 7 items at 2 per row give (7 + 1) / 2 = 4 rows, and no items give 0. The divisor must not be 0;
// the perRow tables start at 1.
std::size_t roundedUpDivision(std::size_t count, std::size_t divisor) { return (count + divisor - 1) / divisor; }

std::shared_ptr<VideoRelatedCell> makeRow(Row row) {
    switch (row) {
        case Row::Series: return make<SeriesVideoCell>();
        case Row::Entainment: return make<EntainmentVideoCell>();
        // Single leaves the switch for the return below it, which gives the function a result on
        // every path; identifierOf and fileOf are built the same way.
        case Row::Single: break;
    }
    return make<SingleVideoCell>();
}

// One identifier per row type, so the table does not hand a row of one type to a list that needs
// another.
const char* identifierOf(Row row) {
    switch (row) {
        case Row::Series: return VideoRelatedCell::kSeriesVideoCellIdentifier;
        case Row::Entainment: return VideoRelatedCell::kEntainmentVideoCellIdentifier;
        case Row::Single: break;
    }
    return VideoRelatedCell::kSingleVideoCellIdentifier;
}

const char* fileOf(Row row) {
    switch (row) {
        case Row::Series: return "SeriesVideoCell";
        case Row::Entainment: return "EntainmentVideoCell";
        case Row::Single: break;
    }
    return "SingleVideoCell";
}

// Parsed once per file: rows are made while a list scrolls.
const Value* interfaceDocument(std::string_view name) {
    // The transparent comparison finds a string_view without building a string. The map is shared
    // by all rows and has no lock, so calls must stay on one thread.
    static std::map<std::string, std::optional<Value>, std::less<>> documents;
    auto found = documents.find(name);
    if (found == documents.end()) {
        std::optional<Value> document;
        if (auto path = InterfaceLoader::pathFor(name)) {
            if (auto text = FileSystem::readText(*path)) document = json::parse(*text);
        }
        // A file that was not found or read is stored too, as an empty entry, and is not tried
        // again for each row.
        found = documents.emplace(std::string(name), std::move(document)).first;
    }
    // Map entries do not move when others are added, so the pointer stays valid for later callers.
    return found->second ? &*found->second : nullptr;
}

}  // namespace

VideoRelatedCell::VideoRelatedCell(std::string reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

int VideoRelatedCell::whichLayoutWithWidth(double width, const std::function<void()>& protraitLayoutBlock,
                                           const std::function<void()>& landscapeThreeInchBlock,
                                           const std::function<void()>& landscapeFourInchBlock,
                                           const std::function<void(int layout)>& layoutBlock) {
    int layout = ListWidthLayout::ofWidth(width);
    // The general block runs before the one for the layout, so the latter can override what it
    // set. Empty blocks are skipped.
    if (layoutBlock) layoutBlock(layout);
    const auto& block = layout == kPortraitLayout    ? protraitLayoutBlock
                        : layout == kThreeInchLayout ? landscapeThreeInchBlock
                                                     : landscapeFourInchBlock;
    if (block) block();
    return layout;
}

double VideoRelatedCell::cellHeightForVideoType(int vType, const TableView& tableView) {
    return ruleOf(vType).height[layoutIndex(tableView.bounds().width())];
}

std::shared_ptr<VideoRelatedCell> VideoRelatedCell::cellForTableView(TableView& tableView, int vType) {
    const KindRule& rule = ruleOf(vType);
    // A reused row comes back with the parts it was built with; its videos are set afterwards
    // through reloadCellWithVideos.
    if (auto reused = std::dynamic_pointer_cast<VideoRelatedCell>(
            tableView.dequeueReusableCellWithIdentifier(identifierOf(rule.row)))) {
        return reused;
    }
    auto cell = makeRow(rule.row);
    auto layout = layoutIndex(tableView.bounds().width());
    // A failed load is logged and the row is still returned, because the table needs a cell for
    // each row it asks for.
    if (!cell->loadParts(fileOf(rule.row), rule.object[layout]))
        logError("detail", std::string("the row file ") + fileOf(rule.row) + " did not load whole");
    return cell;
}

IndexPath VideoRelatedCell::indexPathWithVType(int vType, int, int index, const TableView& tableView) {
    const KindRule& rule = ruleOf(vType);
    std::size_t r = 0;
    // Only positive indexes are converted: a negative one cast to size_t would become a huge row
    // number. Index 0 and lists that do not centre the playing row give row 0.
    if (rule.centresPlayingRow && index > 0) {
        auto perRow = rule.perRow[layoutIndex(tableView.bounds().width())];
        r = roundedUpDivision(static_cast<std::size_t>(index), perRow);
    }
    // r is unsigned, so 0 - 1 would wrap; the test keeps row 0.
    return {0, r > 0 ? r - 1 : 0};
}

std::size_t VideoRelatedCell::numberOfRowsInSectionWithVType(int vType, const Videos& videos,
                                                             const TableView& tableView) {
    auto perRow = ruleOf(vType).perRow[layoutIndex(tableView.bounds().width())];
    // 20 episodes of a TV play take (20 + 5) / 6 = 4 rows in portrait and (20 + 8) / 9 = 3 on the
    // 4-inch panel.
    return roundedUpDivision(videos.size(), perRow);
}

bool VideoRelatedCell::loadParts(std::string_view name, std::size_t objectIndex) {
    const Value* document = interfaceDocument(name);
    if (!document) return false;
    const Array& objects = (*document)["objects"].array();
    if (objects.empty()) return false;
    // An index past the end falls back to the file's first object, so a file with fewer variants
    // than layouts still gives a row.
    const Value& chosen = objectIndex < objects.size() ? objects[objectIndex] : objects.front();
    // Wraps the chosen object in a document of its own, so the other layouts' views are not built.
    // The row is the owner that receives outlets and actions, and sharedFromThis needs it to be
    // held by a shared_ptr already, so this cannot run in the constructor.
    auto built =
        InterfaceLoader::build(Value(Dictionary{{"objects", Array{chosen}}}),
                               std::static_pointer_cast<InterfaceOwner>(sharedFromThis<VideoRelatedCell>()), name);
    if (!built || built->empty()) return false;
    partsView_ = built->front();
    Rect parts = partsView_->frame();
    // The row takes the size of its parts first, because the content view's frame on the next line
    // comes from the row's bounds.
    setFrame({0, 0, parts.width(), parts.height()});
    contentView()->setFrame(bounds());
    contentView()->addSubview(partsView_);
    return true;
}

bool VideoRelatedCell::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

InterfaceAction VideoRelatedCell::actionNamed(std::string_view name) {
    // Other action names get an empty action.
    if (name != "playWithButton:") return {};
    // Held weakly, so a button's action does not keep its row alive; a tap after the row is gone,
    // or from a sender that is no button, does nothing.
    return [weak = weakFromThis<VideoRelatedCell>()](View* sender) {
        auto self = weak.lock();
        if (auto button = dynamic_cast<Button*>(sender); self && button) self->playWithButton(*button);
    };
}

void VideoRelatedCell::reloadCellWithVideos(const Videos&, IndexPath, TableView& tableView) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    layoutSubviewsWithNewFrame(tableView.bounds().width());
}

void VideoRelatedCell::layoutSubviewsWithNewFrame(double width) {
    Rect frame = this->frame();
    // Only the width follows the table; position and height stay.
    setFrame({frame.x(), frame.y(), width, frame.height()});
}

int VideoRelatedCell::currentLayout() const { return ListWidthLayout::ofWidth(bounds().width()); }

void VideoRelatedCell::playWithButton(Button& button) {
    if (button.isSelected()) return;
    auto video = videoOfButton(button);
    auto page = baseView();
    if (!video || !page) return;
    // Without a network only an offline list may go on. The return comes before the page is told,
    // so it is not asked to change videos.
    if (!Tools::isNetworkAvailable() && !PlayListManager::sharedInstance()->isOffline()) {
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), 1.0);
        return;
    }
    page->playWithVideo(video);
}

VideoRelatedCell::EpisodeState VideoRelatedCell::episodeStateAt(std::size_t position) {
    const auto& list = *PlayListManager::sharedInstance();
    // Compared as signed numbers: an empty list gives a last index of -1, which no position
    // equals, and a negative playing index matches none either.
    auto at = static_cast<std::int64_t>(position);
    return {at == list.playingItemIndex(), at == static_cast<std::int64_t>(list.totalcount()) - 1,
            position == 0 && !list.isUpdateFinished()};
}

Color VideoRelatedCell::titleColorForLayout(int layout) {
    return layout == kPortraitLayout ? Color::white(128 / 255.0) : Color::rgb255(170, 170, 183);
}

void VideoRelatedCell::usePanelBackground() {
    if (!Tools::isSystemVersionAtLeast7()) return;
    auto picture = make<ImageView>(bounds());
    picture->setImage(imageNamed("right_related_bg@2x"));
    setBackgroundView(picture);
}

std::shared_ptr<Video> VideoRelatedCell::videoOfButton(const Button& button) {
    Value info = ButtonAdditional::userInfo(button);
    // A button without a stored dictionary gives null, and playWithButton then ignores the tap.
    return info.isDictionary() ? info[kVideoKey].objectAs<Video>() : nullptr;
}

void VideoRelatedCell::setVideoOfButton(const Button& button, const std::shared_ptr<Video>& video) {
    // Must use the key that videoOfButton reads. A reused row has to store its new videos here, or
    // a tap would still find the earlier one.
    ButtonAdditional::setUserInfo(button, Dictionary{{kVideoKey, Value(video)}});
}

}  // namespace tavo
