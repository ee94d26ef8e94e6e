/*
 * Builds a series card, fills it from a dictionary and lets the user switch the site its episodes
 * come from. initUI() writes the fixed part and appends the episode area below, growing the card's
 * frame; removeDetailBtn() takes that area and its height off again. A tap on the source button
 * opens a picker over a backdrop, both in the parent screen's view. The chosen row comes back
 * through onClickSourceTV(), which sends a request, and protocolFinishWithResult() swaps the
 * episodes by running removeDetailBtn() and then initUI(). View tags tie the episode buttons to
 * positions in cellDetailArray_.
 */
#include "app/discovery/search/VQSearchTitleCell.h"

#include <algorithm>

#include "app/discovery/search/SearchTexts.h"
#include "app/kit/AppContext.h"
#include "app/kit/FadeInPicture.h"
#include "app/services/ServiceHosts.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

namespace {
// Compared with the "protocol" entry of an answer's userInfo, so answers to other kinds of request
// are ignored.
constexpr const char* kCardSourcesType = "get_external_series_videos";
constexpr double kCardFadeDuration = 1.3;
// Left edge of the text column: the cover spans 13 to 141, then come 10 points of space. The names
// take 38 points from here, so the values begin at 189.
constexpr double kCardInfoX = 151;
constexpr double kCardNameWidth = 38;
constexpr double kCardBadgeWidth = 23;
constexpr double kCardBadgeHeight = 21;
const Color kCardGray128 = Color::rgb255(128, 128, 128);
const Color kCardGray92 = Color::rgb255(92, 92, 92);
const Color kCardBrand = Color::rgb255(23, 158, 237);

std::shared_ptr<Label> cardLineLabel(const Rect& frame, const Color& color) {
    auto label = make<Label>(frame);
    label->setFont(Font::systemFont(12));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}

std::int64_t cardEpisodeNumber(const Value& episode) { return episode["index"].integerValue(); }
}  // namespace

std::shared_ptr<VQSearchTitleCell> VQSearchTitleCell::fromInterface() {
    auto card = make<VQSearchTitleCell>();
    card->setFrame({0, 0, kWidth, kHeight});
    card->setBackgroundColor(Color::whiteColor());
    card->videoIconIV_ = make<ImageView>(Rect{13, 12, 128, 76});
    card->videoIconIV_->setContentMode(ContentMode::ScaleAspectFill);
    card->videoIconIV_->setClipsToBounds(true);
    card->videoIconIV_->layer()->setBorderWidth(0.5);
    card->videoIconIV_->layer()->setBorderColor(Color::rgb255(229, 229, 229));
    // Lies exactly over the cover and takes its taps; it has to be added after the image to be on
    // top.
    card->videoIconBtn_ = make<Button>(card->videoIconIV_->frame());
    card->videoTitleL_ = make<Label>(Rect{kCardInfoX, 10, kWidth - kCardInfoX - 10, 20});
    card->videoTitleL_->setFont(Font::boldSystemFont(15));
    card->videoTitleL_->setTextColor(Color::rgb255(51, 51, 51));
    card->mainActorPreL_ = cardLineLabel({kCardInfoX, 34, kCardNameWidth, 16}, kCardGray128);
    // The value label gets 320 - 151 - 38 - 10 = 121 points, which keeps a 10-point margin at the
    // right edge.
    card->mainActorL_ =
        cardLineLabel({kCardInfoX + kCardNameWidth, 34, kWidth - kCardInfoX - kCardNameWidth - 10, 16}, kCardGray92);
    card->playTimesOrZonePreL_ = cardLineLabel({kCardInfoX, 52, kCardNameWidth, 16}, kCardGray128);
    card->playTimesOrZoneL_ =
        cardLineLabel({kCardInfoX + kCardNameWidth, 52, kWidth - kCardInfoX - kCardNameWidth - 10, 16}, kCardGray92);
    card->sourceL_ = cardLineLabel({kCardInfoX, 70, kCardNameWidth, 18}, kCardGray128);
    card->sourceL_->setText(search::kSourcePrefix);
    card->sourceBtn_ = make<Button>(Rect{kCardInfoX + kCardNameWidth, 70, 56, 18});
    card->sourceBtn_->setFont(Font::boldSystemFont(12));
    card->sourceBtn_->setTitleColor(kCardBrand);
    card->sourceBtn_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    // Only a starting place: setSourceTitle() moves the arrow to the end of the site name.
    card->sourceArrowIV_ = make<ImageView>(Rect{kCardInfoX + kCardNameWidth + 58, 76, 10, 6});
    card->sourceArrowIV_->setImage(imageNamed("form_ic_unfold_normal"));
    for (const std::shared_ptr<View>& part : std::initializer_list<std::shared_ptr<View>>{
             card->videoIconIV_, card->videoIconBtn_, card->videoTitleL_, card->mainActorPreL_, card->mainActorL_,
             card->playTimesOrZonePreL_, card->playTimesOrZoneL_, card->sourceL_, card->sourceBtn_,
             card->sourceArrowIV_})
        card->addSubview(part);
    return card;
}

// The picker and the backdrop are subviews of the parent screen's view, not of the card, so they
// would stay on the screen after the card is gone unless removed here.
VQSearchTitleCell::~VQSearchTitleCell() {
    if (protocol_) protocol_->setDelegate({});
    if (sourceV_) sourceV_->removeFromSuperview();
    if (bgBtn_) bgBtn_->removeFromSuperview();
}

bool VQSearchTitleCell::isOwnSite() const { return cellDic_.get("site").stringValue() == ServiceHosts::siteDomain(); }

// Runs once for a new card and again after each accepted answer. A rerun needs removeDetailBtn()
// first, because the episode area is appended at the card's current height and would otherwise be
// added a second time. It also creates protocol_, which onClickSourceTV() uses without a check.
// The card has to be held by a shared_ptr already, since the delegate and the tap handlers are
// made from weakFromThis.
void VQSearchTitleCell::initUI() {
    if (!protocol_) {
        protocol_ = ProtocolTools::sharedProtocolTools();
        protocol_->setDelegate(weakFromThis<VQSearchTitleCell>());
    }
    // "opera_list" is read only while no list is held, so episodes taken from an answer survive
    // the rerun. A missing or non-array entry counts as an empty list.
    if (!hasDetailArray_) {
        const Value& episodes = cellDic_.get("opera_list");
        cellDetailArray_ = episodes.isArray() ? episodes.array() : Array();
        hasDetailArray_ = true;
    }
    const bool ownSite = isOwnSite();
    sourceBtn_->setHidden(ownSite);
    sourceArrowIV_->setHidden(ownSite);
    sourceL_->setHidden(ownSite);
    // Set only while the button has no title. After a source change it already bears the chosen
    // site's name, which the series' own "site" must not overwrite.
    if (sourceBtn_->titleForState(ControlStateNormal).empty())
        setSourceTitle(Tools::changeWorld(cellDic_.get("site").stringValue()));
    // Old handlers come off before one is added: this method runs more than once, and two handlers
    // would answer one tap twice. The same holds for the cover button below.
    sourceBtn_->removeTarget(nullptr, ControlEventTouchUpInside);
    const Value& sources = cellDic_.get("opera_source");
    // With fewer than two sources there is nothing to pick, so the button stays a plain name
    // without the arrow. didClickSelectSource() also expects at least two.
    if (sources.isArray() && sources.array().size() >= 2) {
        sourceBtn_->addTarget(
            this,
            [weak = weakFromThis<VQSearchTitleCell>()](Control&) {
                if (auto self = weak.lock()) self->didClickSelectSource();
            },
            ControlEventTouchUpInside);
    } else {
        sourceBtn_->setSelected(false);
        sourceArrowIV_->setHidden(true);
    }
    videoIconBtn_->removeTarget(nullptr, ControlEventTouchUpInside);
    videoIconBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchTitleCell>()](Control&) {
            if (auto self = weak.lock()) self->didClickVideoIconBtn();
        },
        ControlEventTouchUpInside);
    videoTitleL_->setText(cellDic_.get("title").stringValue());
    FadeInPicture::setImageWithURL(videoIconIV_, cellDic_.get("cover").stringValue(), imageNamed("pic_list_horizontal"),
                                   kCardFadeDuration);
    fillInformationLines();
    // Films, videos and unknown types get no episode area and keep the height of 100.
    const std::string type = cellDic_.get("type").stringValue();
    if (type == kTV)
        insertDetailVideoView_TV();
    else if (type == kVariety)
        insertDetailVideoView_ZongYi();
}

void VQSearchTitleCell::showLine(Label& name, Label& value, const char* nameText, const std::string& valueText) {
    name.setText(nameText);
    value.setText(valueText);
}

// The two label pairs are shared by all types, and the type and site decide what they say. A
// variety show has its host first, then plays on the own site or the area elsewhere. The other
// known types show starring and plays on the own site, director and starring elsewhere. For an
// unknown type the labels keep the text they had.
void VQSearchTitleCell::fillInformationLines() {
    const std::string type = cellDic_.get("type").stringValue();
    const bool ownSite = isOwnSite();
    const std::string actor = cellDic_.get("actor").stringValue();
    const std::string times = Tools::getPlayerTimes(cellDic_.get("times"));
    auto lines = [&](const char* first, const std::string& firstValue, const char* second,
                     const std::string& secondValue) {
        showLine(*mainActorPreL_, *mainActorL_, first, firstValue);
        showLine(*playTimesOrZonePreL_, *playTimesOrZoneL_, second, secondValue);
    };
    if (type == kVariety) {
        if (ownSite)
            lines(search::kHostPrefix, actor, search::kPlaysPrefix, times);
        else
            lines(search::kHostPrefix, actor, search::kAreaPrefix, cellDic_.get("area").stringValue());
    } else if (type == kTV || type == kFilm || type == kVideo) {
        if (ownSite)
            lines(search::kStarringPrefix, actor, search::kPlaysPrefix, times);
        else
            lines(search::kDirectorPrefix, cellDic_.get("director").stringValue(), search::kStarringPrefix, actor);
    }
    // A line without a value is hidden together with its name, so that no prefix stands alone.
    for (auto [name, value] :
         {std::pair{mainActorPreL_, mainActorL_}, std::pair{playTimesOrZonePreL_, playTimesOrZoneL_}}) {
        const bool empty = value->text().empty();
        name->setHidden(empty);
        value->setHidden(empty);
    }
}

// Looks at the second and third numbers only, in either direction. 1, 2, 3, 4 and 20, 19, 18, 17
// have no gap; 1, 2, 9, 10 has one. Two equal numbers count as a gap too, as they are not
// neighbours.
bool VQSearchTitleCell::isMoreThanFour() const {
    if (cellDetailArray_.size() < 4) return false;
    const std::int64_t second = cardEpisodeNumber(cellDetailArray_[1]);
    const std::int64_t third = cardEpisodeNumber(cellDetailArray_[2]);
    // Compared without a subtraction: the numbers come from the answer and may be anything.
    const bool next = (third > second && third - 1 == second) || (second > third && second - 1 == third);
    return !next;
}

std::string VQSearchTitleCell::updateTitle(std::int64_t index) { return std::to_string(index); }

// Left edges run 45, 95, 145 and so on: a 40-point button plus 10 points of space. Position 5
// starts at 295, still on the 320-point card; position 6 would start at 345.
double VQSearchTitleCell::episodeButtonX(std::size_t position) { return 45 + 50.0 * static_cast<double>(position); }

// `position` is the place in the row and `episode` the index in cellDetailArray_; they differ
// after the "..." button. The index goes into the tag, from which didClickDetailBtn() recovers it.
std::shared_ptr<Button> VQSearchTitleCell::episodeButton(std::size_t position, std::size_t episode) {
    auto button =
        make<Button>(Rect{episodeButtonX(position), kEpisodeButtonTop, kEpisodeButtonSize, kEpisodeButtonSize});
    button->setBackgroundImage(imageNamed("plot_tv_bg_normal"), ControlStateNormal);
    button->setBackgroundImage(imageNamed("plot_tv_bg_pressed"), ControlStateHighlighted);
    button->setTitleColor(kCardGray128);
    button->setFont(Font::boldSystemFont(13));
    button->setTag(kEpisodeTag + static_cast<int>(episode));
    addSubview(button);
    return button;
}

void VQSearchTitleCell::placeNewBadge(double x, double y) {
    auto badge = make<ImageView>(Rect{x, y, kCardBadgeWidth, kCardBadgeHeight});
    badge->setImage(imageNamed("icon_new"));
    badge->setTag(kNewBadgeTag);
    addSubview(badge);
}

// A gap adds one button to the row. The "..." button is tagged with the episode count, one past
// the last valid index, so its tag matches no episode.
void VQSearchTitleCell::insertDetailVideoView_TV() {
    const std::size_t episodes = cellDetailArray_.size();
    const bool gap = isMoreThanFour();
    const std::size_t buttons = episodes >= 4 && gap ? episodes + 1 : episodes;
    // The row runs off the card's right edge after six buttons, where the stack clips it and
    // no tap reaches: only the buttons that start on the card are made, so that a list of
    // thousands of episodes costs no more than six.
    for (std::size_t b = 0; b < buttons && episodeButtonX(b) < kWidth; ++b) {
        if (gap && b == 2) {
            // Stands for the episodes the list skips: shows "..." and plays nothing.
            auto dots = episodeButton(b, episodes);
            dots->setTitle(kGap);
            dots->setEnabled(false);
            continue;
        }
        // Past the "..." the row is one ahead of the list. With episodes 1, 2, 9, 10, buttons 0
        // and 1 show 1 and 2, button 3 takes index 2 and shows 9, and button 4 takes index 3 and
        // shows 10.
        const std::size_t d = gap && b >= 3 ? b - 1 : b;
        auto button = episodeButton(b, d);
        button->setTitle(updateTitle(cardEpisodeNumber(cellDetailArray_[d])));
        button->addTarget(
            this,
            [weak = weakFromThis<VQSearchTitleCell>()](Control& sender) {
                if (auto self = weak.lock()) self->didClickDetailBtn(static_cast<Button&>(sender));
            },
            ControlEventTouchUpInside);
    }
    // Shown when the list does not begin with episode 1, as in one that starts at 20. The badge
    // spans 62 to 85 and so ends flush with the first button.
    if (episodes > 0 && cardEpisodeNumber(cellDetailArray_[0]) != 1) placeNewBadge(62, kEpisodeButtonTop);
    // Added even when the list is empty, because removeDetailBtn() takes the same 50 points off
    // any TV card.
    setHeight(frame().height() + kTVAreaHeight);
}

// The card's height serves as the cursor: each row starts at the current bottom and then pushes it
// down by 39 + 5 = 44. Four rows start at 100, 144, 188 and 232 and leave a height of 276; an
// empty list leaves it at 100.
void VQSearchTitleCell::insertDetailVideoView_ZongYi() {
    const std::size_t rows = std::min(cellDetailArray_.size(), kVarietyRows);
    for (std::size_t i = 0; i < rows; ++i) {
        const double y = frame().height();
        auto row = make<Button>(Rect{25, y, 272, kVarietyRowHeight});
        row->setBackgroundImage(imageNamed("plot_list_bg_normal"), ControlStateNormal);
        row->setBackgroundImage(imageNamed("plot_list_bg_pressed"), ControlStateHighlighted);
        row->setTag(kEpisodeTag + static_cast<int>(i));
        row->addTarget(
            this,
            [weak = weakFromThis<VQSearchTitleCell>()](Control& sender) {
                if (auto self = weak.lock()) self->didClickDetailBtn(static_cast<Button&>(sender));
            },
            ControlEventTouchUpInside);
        addSubview(row);
        auto title = make<Label>(Rect{45, y, 250, kVarietyRowHeight});
        title->setTag(kVarietyTitleTag + static_cast<int>(i));
        title->setText(cellDetailArray_[i]["title"].stringValue());
        title->setTextAlignment(TextAlignment::Left);
        title->setTextColor(kCardGray128);
        title->setBackgroundColor(Color::clear());
        title->setFont(Font::boldSystemFont(12));
        // The label lies over the row button and must let taps through to it.
        title->setUserInteractionEnabled(false);
        addSubview(title);
        // The first row alone gets the badge, whose right edge, 274 + 23 = 297, meets the row's,
        // 25 + 272.
        if (i == 0) placeNewBadge(274, y);
        setHeight(y + kVarietyRowHeight + kVarietyRowGap);
    }
}

// Undoes what the insert methods added, so it needs the same "type" in cellDic_ as when they ran.
// Episode buttons, variety titles and badges all have tags from kEpisodeTag up, which sets them
// apart from the fixed views.
void VQSearchTitleCell::removeDetailBtn() {
    const bool variety = cellDic_.get("type").stringValue() == kVariety;
    const bool tv = cellDic_.get("type").stringValue() == kTV;
    double shrink = tv ? kTVAreaHeight : 0;
    // Collected first, since removing a view changes the list of subviews being walked.
    std::vector<std::shared_ptr<View>> leaving;
    for (const auto& view : subviews())
        if (view->tag() >= kEpisodeTag) leaving.push_back(view);
    for (const auto& view : leaving) {
        // Only the rows, tagged below kVarietyTitleTag, count towards the height; titles and the
        // badge lie on top of them. Four rows give 4 * 44 = 176, and 276 - 176 is 100 again.
        if (variety && view->tag() < kVarietyTitleTag) shrink += view->frame().height() + kVarietyRowGap;
        view->removeFromSuperview();
    }
    setHeight(frame().height() - shrink);
}

// Places the arrow 4 points after the name. The button starts at 189, so a name 30 points wide
// puts it at 223; a name wider than the button counts as 56 and puts it at 249.
void VQSearchTitleCell::setSourceTitle(const std::string& site) {
    sourceBtn_->setTitle(site);
    // The arrow follows the name, whatever its length.
    const double width = TextLayout::measure(site, sourceBtn_->font()).width;
    Rect arrow = sourceArrowIV_->frame();
    sourceArrowIV_->setFrame({sourceBtn_->frame().x() + std::min(width, sourceBtn_->frame().width()) + 4, arrow.y(),
                              arrow.width(), arrow.height()});
}

void VQSearchTitleCell::setHeight(double height) {
    Rect frame = this->frame();
    setFrame({frame.x(), frame.y(), frame.width(), height});
}

void VQSearchTitleCell::didClickVideoIconBtn() { playVideoAtIndex(0); }

void VQSearchTitleCell::didClickDetailBtn(Button& sender) {
    if (sender.tag() >= kEpisodeTag) playVideoAtIndex(static_cast<std::size_t>(sender.tag() - kEpisodeTag));
}

// An index past the end of a non-empty list plays nothing. The cover asks for index 0, which is
// the first episode listed.
void VQSearchTitleCell::playVideoAtIndex(std::size_t index) {
    auto app = AppContext::shared();
    if (!app) return;
    std::shared_ptr<Video> video;
    if (index < cellDetailArray_.size()) {
        video = Video::videoWithDictionary(cellDetailArray_[index].dictionary());
        // An episode takes its vtype from the series' own video when there is one.
        if (startVideo_) video->setVtype(startVideo_->vtype());
    } else if (cellDetailArray_.empty() && index == 0 && startVideo_ && startVideo_->flvid()) {
        video = startVideo_;  // a card without episodes: its cover plays the series' own video
    }
    if (video) app->playVideo(video, parentVC_.lock());
}

// Adds the backdrop to the screen's view before the picker, so the picker lies above it and a tap
// anywhere else reaches didClickBG(). An existing backdrop is reused, while the picker is built
// afresh.
void VQSearchTitleCell::didClickSelectSource() {
    auto parent = parentVC_.lock();
    if (!parent) return;
    const auto& host = parent->view();
    sourceArrowIV_->setImage(imageNamed("form_ic_unfold_back_normal"));
    if (!bgBtn_) {
        bgBtn_ = make<Button>(Rect{0, 0, 320, host->bounds().height()});
        bgBtn_->setBackgroundColor(Color::black().withAlpha(0.5));
        bgBtn_->addTarget(
            this,
            [weak = weakFromThis<VQSearchTitleCell>()](Control&) {
                if (auto self = weak.lock()) self->didClickBG();
            },
            ControlEventTouchUpInside);
        host->addSubview(bgBtn_);
    }
    if (sourceV_) sourceV_->removeFromSuperview();
    sourceV_ = VQSearchTitleCellSourceView::fromInterface();
    sourceV_->setDelegate(weakFromThis<VQSearchTitleCell>());
    sourceV_->initUI();
    const Value& sources = cellDic_.get("opera_source");
    sourceV_->setSourceArray(sources.isArray() ? sources.array() : Array());
    const std::size_t count = sourceV_->sourceArray().size();
    if (count < 2) return;
    // The rows are read from the source array, so the reload follows setSourceArray().
    sourceV_->sourceTV()->reloadData();
    host->addSubview(sourceV_);
    Rect frame = sourceV_->frame();
    sourceV_->setFrame({frame.x(), frame.y(), frame.width(), VQSearchTitleCellSourceView::heightFor(count)});
    // Centred after the height is set, so that the final size is what sits in the middle of the
    // screen.
    sourceV_->setCenter({host->bounds().width() / 2, host->bounds().height() / 2});
}

// `index` is a row of the picker and so a position in "opera_source", the array the picker was
// given.
void VQSearchTitleCell::onClickSourceTV(std::size_t index) {
    sourceArrowIV_->setImage(imageNamed("form_ic_unfold_normal"));
    const Array& sources = cellDic_.get("opera_source").array();
    if (index >= sources.size()) return;
    const Value& source = sources[index];
    // The name changes at once, before the answer arrives, while the old episodes stay until then.
    setSourceTitle(Tools::changeWorld(source["site"].stringValue()));
    chosenSourceId_ = source["id"].stringValue();
    // The id goes along as the request's userInfo, and chosenSourceId_ keeps it for
    // protocolFinishWithResult() to compare. Choosing again overwrites it, which makes an earlier
    // answer stale.
    protocol_->getSearchExternalSeriesVideoWith(Value(chosenSourceId_), Value("all"), Value("0"),
                                                {{"id", chosenSourceId_}});
    didClickBG();
}

// Closes the picker and the backdrop, whether a source was chosen or not. Dropping both pointers
// makes the next opening build new ones.
void VQSearchTitleCell::didClickBG() {
    if (sourceV_) sourceV_->removeFromSuperview();
    sourceV_.reset();
    if (bgBtn_) bgBtn_->removeFromSuperview();
    bgBtn_.reset();
    sourceArrowIV_->setImage(imageNamed("form_ic_unfold_normal"));
}

void VQSearchTitleCell::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    if (userInfo.get("protocol").stringValue() != kCardSourcesType) return;
    if (userInfo.get("id").stringValue() != chosenSourceId_) return;  // a source chosen before this one
    // Taken before the old area is removed, so the comparison at the end sees the net change and
    // not the shrinking in between.
    const double before = frame().height();
    removeDetailBtn();
    const Value& data = result.get("data");
    if (data.isArray()) cellDetailArray_ = data.array();
    // Without an array in the answer, initUI() goes back to the series' own "opera_list". An empty
    // array is accepted and leaves the card without episodes.
    hasDetailArray_ = data.isArray();
    initUI();
    // Going from four variety rows to two changes 276 to 188 and is reported; one TV list
    // replacing another keeps 150 and is not.
    if (frame().height() != before && heightChanged_) heightChanged_();
}

void VQSearchTitleCell::protocolErrorWithResult(const Value&, const Dictionary&) {
    // The button already names the chosen site; the episodes shown stay.
}

}  // namespace tavo
