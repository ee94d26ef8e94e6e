/*
 * Asks the service for the details of the playing video and lays the answer out as key and value
 * labels in two columns, with the introduction under the last row. A reload runs through
 * getDetailData, whose request comes back in protocolFinishWithResult; that hands the answer to
 * showDetailView, which ends in showIntroduceView when there is a text. richLabelFinish later
 * swaps the cut introduction for the whole one and enlarges the scrolled area. The type has to be
 * set before layoutMySelfView, because intData turns it into the metrics that the later framing
 * reads.
 */
#include "app/detail/VideoInformationView.h"

#include <cstdlib>

#include "app/detail/DetailTexts.h"
#include "app/detail/VideoRelatedView.h"
#include "app/player/PlayListManager.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kDetailProtocol = "getTopRecommend";
constexpr int kCacheFirstThenNetwork = 4;
// The comparison with this limit is strict: 100000 itself still takes the comma form, "100,000".
constexpr int kPlayCountShownInTenThousands = 100000;

// The order matters in these three lists: it is the display order, and showDetailView looks for
// the introduction only at the end, so a field added after "introduce" would turn the introduction
// into an ordinary cell.
const std::vector<VideoInformationView::Field> kTVPlayFields{
    {"times", detail::kPlayTimesLabel},    {"topic", detail::kTopicLabel},     {"platform", detail::kPlatformLabel},
    {"tname", detail::kTypeLabel},         {"actors", detail::kStarringLabel}, {"director", detail::kDirectorLabel},
    {"area", detail::kAreaLabel},          {"lname", detail::kLanguageLabel},  {"num", detail::kEpisodesLabel},
    {"introduce", detail::kIntroduceLabel}};
const std::vector<VideoInformationView::Field> kVarietyFields{
    {"times", detail::kPlayTimesLabel}, {"topic", detail::kTopicLabel},  {"platform", detail::kPlatformLabel},
    {"tname", detail::kTypeLabel},      {"actors", detail::kHostsLabel}, {"area", detail::kAreaLabel},
    {"lname", detail::kLanguageLabel},  {"num", detail::kIssuesLabel},   {"introduce", detail::kIntroduceLabel}};
const std::vector<VideoInformationView::Field> kOtherFields{
    {"times", detail::kPlayTimesLabel},   {"nickname", detail::kUploaderLabel},  {"actors", detail::kActorsLabel},
    {"director", detail::kDirectorLabel}, {"tname", detail::kTypeLabel},         {"area", detail::kAreaLabel},
    {"lname", detail::kLanguageLabel},    {"introduce", detail::kIntroduceLabel}};

// startX and startY place the first key, distanceW and distanceH are the steps to the next column
// and row. labelW is used as the height of the labels, not their width; introduceW is the width of
// the introduction's container.
struct Metrics {
    int startX, startY, distanceW, distanceH, labelW, introduceW;
};
constexpr Metrics kUnderPlayer{25, 11, 151, 27, 12, 320};
constexpr Metrics kPanelSmall{12, 20, 151, 27, 12, 295};
constexpr Metrics kPanelLarge{24, 20, 151, 27, 12, 473};

// Characters, not bytes: a cut never splits one.
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are counted: "视频"
    // is six bytes and counts as 2.
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

std::string characterPrefix(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < utf8.size(); ++at) {
        // Stops at the lead byte of the first character that no longer fits, so `at` is the
        // prefix's length in bytes. With count 1, "视频" stops at byte 3. A text with no more than
        // count characters runs to its end and is returned whole.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return std::string(utf8.substr(0, at));
}

// A missing id becomes an empty Value instead of a read through an empty optional.
Value idValue(const std::optional<std::string>& id) { return id ? Value(*id) : Value(); }

}  // namespace

VideoInformationView::VideoInformationView(const Rect& frame) : VideoBaseView(frame) {}

void VideoInformationView::assembleSubviews() {
    VideoBaseView::assembleSubviews();
    detailScrollView_ = make<ScrollView>(bounds());
    // Clear, so that in the full-screen panel the picture inserted beneath the scroll view shows
    // through.
    detailScrollView_->setBackgroundColor(Color::clear());
    addSubview(detailScrollView_);
}

void VideoInformationView::intData() {
    // Types other than 0 and 1 take the large panel's metrics.
    const Metrics& m = type_ == 0 ? kUnderPlayer : type_ == 1 ? kPanelSmall : kPanelLarge;
    startX_ = m.startX;
    startY_ = m.startY;
    distanceW_ = m.distanceW;
    distanceH_ = m.distanceH;
    labelW_ = m.labelW;
    introduceW_ = m.introduceW;
    // Under the player the introduction starts 196 points high on screens of at least 568 points
    // and 117 on shorter ones; in the panel it is 182 on both sizes.
    introduceH_ = type_ == 0 ? (Screen::bounds().height() >= 568 ? 196 : 117) : 182;
}

void VideoInformationView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (type_ == 0) {
        // As a page of the detail area it lies one width to the right, in second place, and takes
        // its size from the parent. It must therefore be in the view tree first; without a parent
        // the old frame stays. In the panel the frame given at construction is kept.
        if (auto parent = superview()) {
            Size size = parent->bounds().size;
            setFrame({size.width, 0, size.width, size.height});
        }
        if (detailScrollView_) detailScrollView_->setFrame(bounds());
    }
    // Runs on every layout, so a type set since the last one takes effect.
    intData();
    initProtocols();
    // Made once, although the panel lays the page out each time it shows it; the autoresizing mask
    // lets the picture follow later size changes.
    if (type_ != 0 && !panelPicture_) {
        // In the full-screen panel the light field colours lie on the panel's dark picture,
        // as the related page's do, not on the playing video.
        panelPicture_ = make<ImageView>(bounds());
        panelPicture_->setImage(imageNamed(VideoRelatedView::kPanelPicture));
        panelPicture_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // Index 0 puts the picture beneath the scroll view; on top it would cover the fields.
        insertSubview(panelPicture_, 0);
    }
}

void VideoInformationView::viewWillAppear() {
    VideoBaseView::viewWillAppear();
    initProtocols();
    // Needed at each appearance because viewWillDisappear clears the delegate. initProtocols comes
    // first, since protocols_ is used here without a null check.
    protocols_->setDelegate(asProtocolDelegate());
    if (detailScrollView_) {
        detailScrollView_->setDelegate(
            std::static_pointer_cast<ScrollViewDelegate>(sharedFromThis<VideoInformationView>()));
    }
    if (swipeAdded_) return;  // one recognizer is enough for every appearance
    swipeAdded_ = true;
    // Captured weakly, so the recognizer's handler does not keep the page alive.
    auto swipe = make<SwipeGestureRecognizer>([weak = weakFromThis<VideoInformationView>()](GestureRecognizer&) {
        if (auto self = weak.lock()) self->swipeGestureSwapeDown();
    });
    swipe->direction = SwipeDirectionDown;
    addGestureRecognizer(swipe);
}

void VideoInformationView::viewWillDisappear() {
    VideoBaseView::viewWillDisappear();
    // Detaches the page from its requests while it is hidden; viewWillAppear and getDetailData
    // attach it again.
    if (protocols_) protocols_->setDelegate({});
}

// Here and in noContentNeedRefreshData the base class's retry runs only with a network. Without
// one the user gets a toast and the page stays as it is.
void VideoInformationView::noNetNeedRefreshData() {
    if (Tools::isNetworkAvailable())
        VideoBaseView::noNetNeedRefreshData();
    else
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), 1.0);
}

void VideoInformationView::noContentNeedRefreshData() {
    if (Tools::isNetworkAvailable())
        VideoBaseView::noContentNeedRefreshData();
    else
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), 1.0);
}

void VideoInformationView::reloadDataWithPlayingVideo() {
    VideoBaseView::reloadDataWithPlayingVideo();
    getDetailData();
}

bool VideoInformationView::isContentEnoughBig(double height) const {
    // showDetailView sets the content size to zero and only richLabelFinish enlarges it, so until
    // an introduction has outgrown its container this holds for any height from 0 up.
    return !detailScrollView_ || height >= detailScrollView_->contentSize().height;
}

void VideoInformationView::getDetailData() {
    auto list = PlayListManager::sharedInstance();
    auto playing = list->playingVideo();
    if (video_ && playing && video_->flvid() == playing->flvid() && !resutlDictionary_.empty()) {
        setLoadingViewHidden(true);
        return;
    }
    // The old labels go before the request starts, so the previous video's fields do not stand
    // there while the new ones load.
    removeAllSubviewsExpectStatusView();
    video_ = playing;
    setLoadingViewHidden(false);
    initProtocols();
    protocols_->setDelegate(asProtocolDelegate());
    // A series that is not an album is asked for by its opera_id under "mid", anything else by the
    // video's own flvid. With nothing playing the request still goes out, with an empty id.
    bool bySeries = list->isSeries() && !list->isAlbum();
    Value id = !playing ? Value() : bySeries ? idValue(playing->opera_id()) : idValue(playing->flvid());
    protocols_->getVideoDetailWithFlvid(id, bySeries ? "mid" : "flvid", Dictionary{{"protocol", kDetailProtocol}},
                                        kCacheFirstThenNetwork);
}

void VideoInformationView::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    setLoadingViewHidden(true);
    resutlDictionary_ = result;
    showDetailView(result);
}

// A failed request ends in the no-network view whatever its cause, as the error value is not
// looked at.
void VideoInformationView::protocolErrorWithResult(const Value&, const Dictionary&) { setNoNetworkViewHidden(false); }

std::optional<std::string> VideoInformationView::checkData(const Value& value) {
    if (value.isText()) {
        // Empty text counts as absent, but text made of spaces passes; showDetailView trims the
        // introduction for that reason.
        if (value.text().empty()) return std::nullopt;
        return value.stringValue();
    }
    if (value.isNumber()) return value.stringValue();
    return std::nullopt;
}

std::string VideoInformationView::getPlayerTimes(std::string_view value) {
    // The copy supplies the terminating zero that strtoll needs and a string_view lacks. Text that
    // does not start with a number gives 0 and goes on to the comma form below.
    long long count = std::strtoll(std::string(value).c_str(), nullptr, 10);
    if (count > kPlayCountShownInTenThousands) {
        // A count that is exact in tenths of 万 is shown as it is; rounding it up would add
        // a tenth nobody played.
        if (count % 10000 == 0) return format(detail::kWholeTenThousandsFormat, count / 10000);
        // 123000 is 12.3 exactly and takes this branch; 123001 goes on, becomes 124000 with the
        // 999 added, and gives 12.4.
        if (count % 1000 == 0) return format(keys::kTenThousandsFormat, static_cast<double>(count) / 10000);
        auto tenThousands = static_cast<float>(static_cast<double>(count + 999) / 10000);
        return format(keys::kTenThousandsFormat, static_cast<double>(tenThousands));
    }
    // A count up to 100000 has at most six digits, so one comma is enough: "999" stays, "1234"
    // becomes "1,234".
    if (value.size() < 4) return std::string(value);
    std::size_t head = value.size() - 3;
    return std::string(value.substr(0, head)).append(",").append(value.substr(head));
}

const std::vector<VideoInformationView::Field>& VideoInformationView::fieldsForList(const PlayListManager& list) {
    if (list.isTVPLAY()) return kTVPlayFields;
    if (list.isVarietyShow()) return kVarietyFields;
    return kOtherFields;
}

std::string VideoInformationView::introduceMarkup(int type, std::string_view text, bool expanded) {
    // Exactly 90 characters are shown whole; the 91st brings the cut and the link.
    bool cut = !expanded && characterCount(text) > kIntroduceCut;
    // Cut first, escaped afterwards: the other way round the escapes would count towards the 90
    // characters and the cut could fall inside one.
    std::string shown = RichLabel::escapedText(cut ? characterPrefix(text, kIntroduceCut) + "..." : std::string(text));
    if (type == 0) {
        return "<font size=11 color='#5c5c5c'>" + std::string(detail::kIntroduceHeading) +
               "</font><font size=11 color='#808080'>" + shown + "</font>" +
               (cut ? "<font size=11 color='#5c5c5c'>" + std::string(detail::kExpandAll) + "</font>" : "");
    }
    return "<font size=12 color='#6D717E'>" + std::string(detail::kIntroduceHeading) +
           "</font><font size=12 color='#9D9DA8'>" + shown + "</font>" +
           (cut ? "<font size=12 color='#6D717e'>" + std::string(detail::kExpandAll) + "</font>" : "");
}

std::shared_ptr<Label> VideoInformationView::getLabel(bool isKey) const {
    auto label = make<Label>();
    label->setFont(Font::boldSystemFont(12));
    label->setBackgroundColor(Color::clear());
    if (type_ == 0)
        label->setTextColor(Color::hex(isKey ? 0x5C5C5C : 0x808080));
    else
        label->setTextColor(Color::hex(isKey ? 0x6D717E : 0x9D9DA8));
    return label;
}

Rect VideoInformationView::getFrame(const std::string& label, int location) const {
    // The font must stay the one getLabel sets, because this width is both the key label's width
    // and the place where its value starts.
    double width = TextLayout::measure(label, Font::boldSystemFont(12), 450).width;
    // Even locations go left, odd ones right. Location 3 under the player lies at x 25 + 151 = 176
    // and y 11 + 27 = 38.
    return {double(startX_ + (location % 2) * distanceW_), double(startY_ + (location / 2) * distanceH_), width,
            double(labelW_)};
}

void VideoInformationView::removeAllSubviewsExpectStatusView() {
    if (!detailScrollView_) return;
    // Walks a copy, because removeFromSuperview changes the list being walked. Status views are
    // only hidden, so they stay in the tree.
    for (const auto& view : std::vector(detailScrollView_->subviews())) {
        if (auto status = std::dynamic_pointer_cast<VQStatusView>(view))
            status->setHidden(true);
        else
            view->removeFromSuperview();
    }
}

void VideoInformationView::showDetailView(const Dictionary& answer) {
    // Starting from an emptied scroll view lets a second answer replace the first instead of
    // stacking its labels on top.
    removeAllSubviewsExpectStatusView();
    if (!detailScrollView_) return;
    // Drops the height that an earlier expanded introduction may have left.
    detailScrollView_->setContentSize({});
    const Value& data = answer.get("data");
    if (!data.isDictionary()) return;
    // Fields without a value are left out here, so they leave no gap: the place in this vector
    // decides the cell. The pointers lead into the constant field lists and stay valid.
    std::vector<std::pair<const Field*, std::string>> shown;
    for (const Field& field : fieldsForList(*PlayListManager::sharedInstance())) {
        if (auto text = checkData(data.dictionary().get(std::string(field.key)))) shown.emplace_back(&field, *text);
    }
    // Also protects the calls of back() below, which need at least one element.
    if (shown.empty()) return;
    std::optional<std::string> introduction;
    if (shown.back().first->label == detail::kIntroduceLabel) {
        introduction = shown.back().second;
        shown.pop_back();
    }
    // With the introduction as the only field this puts it where the first row would be: 11 - 27 =
    // -16, and showIntroduceView adds the 27 again.
    Rect lastRow{double(startX_), double(startY_ - distanceH_), 0, double(labelW_)};  // above the first row
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const auto& [field, text] = shown[k];
        auto key = getLabel(true);
        key->setText(std::string(field->label));
        // The text comes before the frame, since getFrame measures it.
        key->setFrame(getFrame(key->text(), static_cast<int>(k)));
        auto value = getLabel(false);
        value->setText(field->key == "times" ? getPlayerTimes(text) : text);
        Rect keyFrame = key->frame();
        // Key and value share 130 of the 151 points between the columns, which leaves a gap of 21;
        // a key 60 wide leaves 70 for its value.
        value->setFrame({keyFrame.maxX(), keyFrame.y(), 130 - keyFrame.width(), double(labelW_)});
        detailScrollView_->addSubview(key);
        detailScrollView_->addSubview(value);
        lastRow = keyFrame;
    }
    if (introduction && !trimmed(*introduction).empty()) showIntroduceView(*introduction, lastRow);
}

void VideoInformationView::showIntroduceView(const std::string& text, const Rect& position) {
    // Kept whole, because the label may get only the cut text and richLabelFinish needs the rest.
    introduce_ = text;
    if (!fullScreenCoreTextView_) {
        fullScreenCoreTextView_ = make<VQFullScreenCoreTextView>(Rect{});
        // The inner label is placed only once, with the metrics of that moment, so the type must
        // be final before the first introduction. Under the player it gets x 23 and width 320 - 50
        // = 270.
        fullScreenCoreTextView_->richLabel()->setFrame(
            {double(startX_ - 2), 0, double(introduceW_ - 2 * startX_), 100});
        fullScreenCoreTextView_->richLabel()->setDelegate(
            std::static_pointer_cast<RichLabelDelegate>(sharedFromThis<VideoInformationView>()));
    }
    // Each video's introduction sits under its own last row, at the starting height.
    fullScreenCoreTextView_->setFrame({0, position.y() + distanceH_, double(introduceW_), double(introduceH_)});
    // Added again for each answer, since showDetailView has just taken it out of the scroll view.
    detailScrollView_->addSubview(fullScreenCoreTextView_);
    fullScreenCoreTextView_->setRichLabelText(introduceMarkup(type_, text));
}

void VideoInformationView::richLabelFinish() {
    if (!fullScreenCoreTextView_) return;
    fullScreenCoreTextView_->setRichLabelText(introduceMarkup(type_, introduce_, true));
    // Read after the whole text is set, as that is the text the container has to hold.
    double labelHeight = fullScreenCoreTextView_->richLabel()->frame().height();
    Rect container = fullScreenCoreTextView_->frame();
    // An expanded text that still fits changes neither the frame nor the scrolled area.
    if (labelHeight <= container.height()) return;
    container.size.height = labelHeight + 15;
    fullScreenCoreTextView_->setFrame(container);
    // A label 250 high in a 196 high container at y 146 makes the container 265 and the content
    // 411 high. The width equals the visible one, so nothing scrolls sideways.
    detailScrollView_->setContentSize({detailScrollView_->bounds().width(), container.maxY()});
}

void VideoInformationView::swipeGestureSwapeDown() { contentViewEnoughStateDownGesture(); }

void VideoInformationView::scrollViewDidScroll(ScrollView& scrollView) {
    dealScrollViewTranslation(scrollView.panGestureRecognizer()->translationInView(&scrollView),
                              scrollView.contentOffset());
}

}  // namespace tavo
