/*
 * Requests the details of the playing video and lays the answer out as a two-column grid with the
 * introduction below it. getDetailData sends a tagged request; the answer returns through
 * protocolFinishWithResult to showDetailView, which takes the usable fields from checkData and
 * words them with shownValue. The introduction goes another way: it is kept in introduce_, first
 * shown cut by introduceMarkup, and built again in full from that stored text when the expand
 * notification arrives.
 */
#include "app/playback/VQFullScreenDetailView.h"

#include <cstdlib>

#include "app/detail/DetailTexts.h"
#include "app/detail/RichLabel.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/services/WholeCharacters.h"
#include "app/player/PlayListManager.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kIntroduceField = "introduce";

// The order here is the order on screen, because checkData walks this table and not the answer. A
// field that is not listed is never shown.
const std::pair<const char*, const char*> kFields[] = {
    {"times", detail::kPlayTimesLabel},        {"user_id", detail::kUploaderLabel},
    {"totaltime", fullscreen::kDurationLabel}, {"actors", detail::kStarringLabel},
    {"director", detail::kDirectorLabel},      {"area", detail::kAreaLabel},
    {"num", detail::kEpisodesLabel},           {kIntroduceField, detail::kIntroduceLabel},
};

const char* labelOf(const std::string& field) {
    for (const auto& [name, label] : kFields)
        if (field == name) return label;
    return "";
}

constexpr double kCellWidth = 151, kRowHeight = 27, kLeft = 12, kTop = 20, kPairWidth = 120, kLabelHeight = 12;

std::shared_ptr<Label> gridLabel(const Rect& frame, const std::string& text, std::uint32_t colour) {
    auto label = make<Label>(frame);
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::hex(colour));
    label->setBackgroundColor(Color::clear());
    label->setText(text);
    return label;
}

}  // namespace

// Drops requests still under way when the view goes. The pointer is null if getDetailData never
// ran.
VQFullScreenDetailView::~VQFullScreenDetailView() {
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

void VQFullScreenDetailView::getDetailData() {
    // Checked first so that repeated calls keep a single observer.
    if (!expandObserver_.active()) {
        expandObserver_ = NotificationCenter::defaultCenter().addObserver(
            this, kExpandDetailsNotification, nullptr,
            [weak = weakFromThis<VQFullScreenDetailView>()](const Notification&) {
                // The observer holds the view weakly, so the subscription does not keep it alive.
                if (auto self = weak.lock()) self->showAllStringAction();
            });
    }
    if (!protocolTools_) {
        protocolTools_ = ProtocolTools::sharedProtocolTools();
        protocolTools_->setDelegate(
            std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VQFullScreenDetailView>()));
    }
    auto playing = PlayListManager::sharedInstance()->playingVideo();
    // With nothing playing, or a video without an flvid, the request still goes out, carrying an
    // empty Value.
    const Value flvid = playing && playing->flvid() ? Value(*playing->flvid()) : Value();
    protocolTools_->getVideoDetailWithFlvid(flvid, "flvid", Dictionary{{"protocol", kProtocol}}, kCacheOption);
}

void VQFullScreenDetailView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    // getDetailData put this tag into the userInfo; an answer carrying another one is ignored.
    if (userInfo.get("protocol").stringValue() == kProtocol) showDetailView(result);
}

void VQFullScreenDetailView::protocolErrorWithResult(const Value&, const Dictionary&) {}

std::vector<std::pair<std::string, std::string>> VQFullScreenDetailView::checkData(const Value& data) {
    std::vector<std::pair<std::string, std::string>> found;
    if (!data.isDictionary()) return found;
    for (const auto& [field, label] : kFields) {
        // Empty texts and values of other kinds are left out here, so the grid has no gaps for
        // them.
        const Value& value = data[field];
        if ((value.isText() && !value.text().empty()) || value.isInteger() || value.isReal())
            found.emplace_back(field, value.stringValue());
    }
    return found;
}

std::string VQFullScreenDetailView::shownValue(const std::string& field, const std::string& value) {
    if (field == "times") {
        const long long count = std::strtoll(value.c_str(), nullptr, 10);
        // Above 100000 the count is given in ten-thousands with one decimal: 123456 becomes 12.4W.
        // Exactly 100000 still takes the comma form below.
        if (count > 100000) return format("%.1fW", static_cast<double>(count + 999) / 10000);
        if (value.size() <= 3) return value;
        // Whole counts that get here have at most six digits, so one comma is enough: 54321
        // becomes 54,321.
        return value.substr(0, value.size() - 3) + "," + value.substr(value.size() - 3);
    }
    // The division drops the part second: 125999 milliseconds are formatted as 125 seconds.
    if (field == "totaltime") return Tools::formatTime(std::strtoll(value.c_str(), nullptr, 10) / 1000);
    return value;
}

std::string VQFullScreenDetailView::introduceMarkup(const std::string& introduce, bool whole) {
    // An introduction of exactly kIntroduceCut characters is shown whole, without the dots and the
    // expand text.
    const bool cut = !whole && WholeCharacters::count(introduce) > kIntroduceCut;
    // The cut comes before the escaping, so an escape sequence is neither counted towards the
    // limit nor split by it.
    const std::string shown =
        RichLabel::escapedText(cut ? WholeCharacters::prefix(introduce, kIntroduceCut) + "..." : introduce);
    return std::string("<font size=12 color='#6D717E'>") + detail::kIntroduceHeading +
           "</font><font size=12 color='#9D9DA8'>" + shown + "</font>" +
           (cut ? std::string("<font size=12 color='#6D717e'>") + detail::kExpandAll + "</font>" : "");
}

void VQFullScreenDetailView::showDetailView(const Dictionary& result) {
    // Labels of an earlier answer leave the view before the list that tracks them is emptied;
    // otherwise they would stay under the new grid.
    for (const auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    double bottom = kTop;
    int pair = 0;
    for (const auto& [field, value] : checkData(result.get("data"))) {
        if (field == kIntroduceField) {
            introduce_ = value;
            // Skips the pair counter too, so the introduction takes no cell in the grid.
            continue;
        }
        // The column is the remainder and the row the integer quotient: pair 3 sits at x = 151 +
        // 12 = 163 and y = 27 + 20 = 47.
        const double x = (pair % 2) * kCellWidth + kLeft, y = (pair / 2) * kRowHeight + kTop;
        const std::string name = labelOf(field);
        // The name takes its measured width and the value gets what is left of the 120 points, so
        // the two meet without a gap.
        const double width = TextLayout::measure(name, Font::systemFont(12), 450).width;
        labels_.push_back(gridLabel({x, y, width, kLabelHeight}, name, 0x6D717E));
        labels_.push_back(
            gridLabel({x + width, y, kPairWidth - width, kLabelHeight}, shownValue(field, value), 0x9D9DA8));
        bottom = y + kLabelHeight;
        ++pair;
    }
    for (const auto& label : labels_) addSubview(label);
    if (introduce_.empty()) return;
    if (!coreTextView_) {
        // One row height below the last pair's lower edge: if that pair is at y = 47, bottom is 59
        // and the box starts at 86.
        coreTextView_ = make<VQFullScreenCoreTextView>(Rect{0, bottom + kRowHeight, 295, 226});
        addSubview(coreTextView_);
    }
    coreTextView_->setRTLabelText(introduceMarkup(introduce_, false));
}

void VQFullScreenDetailView::showAllStringAction() {
    // The notification can arrive before any introduction has been shown; there is nothing to
    // expand then.
    if (!coreTextView_) return;
    coreTextView_->setRTLabelText(introduceMarkup(introduce_, true));
    // Read after the new text is set, because the scrollable height has to fit the whole
    // introduction. A text that fits the box leaves the content size as it was.
    const double labelHeight = coreTextView_->rtLabel()->frame().height();
    if (labelHeight > coreTextView_->frame().height())
        coreTextView_->setContentSize({coreTextView_->contentSize().width, labelHeight});
}

}  // namespace tavo
