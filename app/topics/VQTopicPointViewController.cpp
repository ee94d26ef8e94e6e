/*
 * Runs the points screen: it lists a topic's points, lets the user agree with one and posts new
 * ones from the input bar. Requests carry a dictionary whose "protocol" entry tells
 * protocolFinishWithResult and protocolErrorWithResult which request was answered. Agreements and
 * new points show at once, before the server answers. A new point also waits in posting_ under its
 * own number, so that a failed post can be taken out of the list again. The rows are drawn from
 * pointArray_, which must change before the table is told of a row change.
 */
#include "app/topics/VQTopicPointViewController.h"

#include <algorithm>

#include "app/accounts/LoginViewController.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/AccountTools.h"
#include "app/services/Tools.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicPointCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

const Color kBarGrey = Color::rgb255(92, 92, 92);
const Color kAgreedGrey = Color::rgb255(219, 219, 219);
const Color kPointGrey = Color::rgb255(110, 110, 110);
const Color kFieldGrey = Color::rgb255(143, 143, 143);
const Color kHintColor = Color::rgb255(170, 170, 183);
constexpr double kBarWidth = 320;
constexpr double kSendWidth = 45;
constexpr double kTitleBarHeight = 44;
constexpr double kKeyboardTopMargin = 10;
constexpr double kTooLongToastOffset = -40;
constexpr std::int64_t kPointPageSize = 50;

// Key under which a post's number travels with its request and is read back from the answer's
// userInfo.
constexpr const char* kPostKey = "post";

// A missing mark counts as 0, that is, open. A mark other than 0 and 1 is neither agreed nor open:
// such a row keeps its coloured bubble but cannot be tapped.
bool isAgreed(const VQTopicPoint& point) { return integerValueOfText(point.point_agreed().value_or("0")) == 1; }
bool isOpen(const VQTopicPoint& point) { return integerValueOfText(point.point_agreed().value_or("0")) == 0; }
std::string sideOf(std::size_t row) { return row % 2 == 1 ? "right" : "left"; }

std::shared_ptr<Label> barLabel(const Rect& frame, std::string text, double size) {
    auto label = make<Label>(frame);
    label->setText(std::move(text));
    label->setFont(Font::boldSystemFont(size));
    label->setTextColor(kBarGrey);
    label->setBackgroundColor(Color::clear());
    return label;
}

// "error"."code" of an answer, when present.
std::optional<std::int64_t> errorCode(const Dictionary& result) {
    const Value& code = result.get("error")["code"];
    // A missing code gives nullopt, which does not equal 0, so callers that compare with 0 treat
    // such an answer as a failure.
    if (!code.isNumber() && !code.isText()) return std::nullopt;
    return code.integerValue();
}

}  // namespace

VQTopicPointViewController::VQTopicPointViewController() { setTitle(topics::kPointTitle); }

VQTopicPointViewController::~VQTopicPointViewController() {
    keyboardSubscriptions_.clear();
    // The protocol tools are a shared object that outlives this screen, so the delegate is taken
    // back here. Both pointers are set in viewDidLoad and are still null if the view never loaded.
    if (protocol_) protocol_->setDelegate({});
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

std::size_t VQTopicPointViewController::characterCount(std::string_view text) {
    // Counts the bytes that start a UTF-8 character by leaving out continuation bytes (binary
    // 10xxxxxx). Two Chinese characters take six bytes and count as 2. A symbol made of several
    // code points counts once for each of them.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// Builds the screen from top to bottom, then either shows the list it was given or requests one.
// The topic id, the joined count and a non-null pointArray_ must be in place before this runs,
// because they are read here and in the methods it calls.
void VQTopicPointViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQTopicPointViewController>());
    initNavBar();

    const double offset = statusBarOffset();
    const Rect bounds = root->bounds();
    // The table fills what is left between the title bar and the input bar, so neither covers a
    // row.
    tableView_ = make<TableView>(
        Rect{0, offset + kTitleBarHeight, bounds.width(), bounds.height() - kTitleBarHeight - kInputBarHeight - offset},
        TableViewStyle::Plain);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDelegate(weakFromThis<VQTopicPointViewController>());
    tableView_->setDataSource(weakFromThis<VQTopicPointViewController>());
    root->addSubview(tableView_);

    textFieldBG_ = make<ImageView>(Rect{0, bounds.height() - kInputBarHeight, kBarWidth, kInputBarHeight});
    textFieldBG_->setUserInteractionEnabled(true);
    textFieldBG_->setImage(imageNamed("comment_textfieled"));
    // The send button sits at the bar's right end, where the field would show it.
    textField_ = make<TextField>(Rect{10, 0, kBarWidth - 10 - kSendWidth, kInputBarHeight});
    textField_->setTextColor(kFieldGrey);
    textField_->setFont(Font::boldSystemFont(13));
    textField_->setPlaceholder(topics::kPointPlaceholder);
    textField_->setDelegate(weakFromThis<VQTopicPointViewController>());
    textField_->addTarget(
        this,
        [weak = weakFromThis<VQTopicPointViewController>()](Control&) {
            if (auto self = weak.lock()) self->textChenged();
        },
        ControlEventEditingChanged);
    textFieldBG_->addSubview(textField_);
    sendButton_ = make<Button>(Rect{kBarWidth - kSendWidth, 0, kSendWidth, kInputBarHeight});
    sendButton_->setImage(imageNamed("comment_btn_send_normal"), ControlStateNormal);
    sendButton_->setImage(imageNamed("comment_btn_send_pressed"), ControlStateHighlighted);
    sendButton_->addTarget(
        this,
        [weak = weakFromThis<VQTopicPointViewController>()](Control&) {
            if (auto self = weak.lock()) self->releasePoint();
        },
        ControlEventTouchUpInside);
    // The field starts empty, so sending is off until textChenged sees text.
    sendButton_->setEnabled(false);
    textFieldBG_->addSubview(sendButton_);
    root->addSubview(textFieldBG_);

    registerKeyboardEvent();
    initGesture();

    // A list handed in with points is shown as it is, without a request.
    if (!pointArray_->empty()) {
        tableView_->reloadData();
        return;
    }
    // The input bar stays hidden while loading, so no point can be typed before there is a list to
    // add it to; protocolFinishWithResult shows it again.
    textFieldBG_->setHidden(true);
    showLoading();
    requestPoints();
}

void VQTopicPointViewController::initNavBar() {
    navBar_ = CustomNavigationBar::initWithFrame({0, statusBarOffset(), kBarWidth, kTitleBarHeight});
    navBar_->setBackgroundView(make<ImageView>(imageNamed("actionbar_bg.png")));
    navBar_->setNormalImage(imageNamed("actionbar_ic_back_normal.png"), imageNamed("actionbar_ic_back_pressed.png"),
                            "left", this, [weak = weakFromThis<VQTopicPointViewController>()](Control&) {
                                if (auto self = weak.lock()) self->leftButtonAction();
                            });
    // The title set in the constructor is read here once, as is the joined count below; later
    // changes to either do not reach these labels.
    auto titleLabel = barLabel({0, 0, 150, kTitleBarHeight}, title(), 20);
    titleLabel->setTextAlignment(TextAlignment::Center);
    navBar_->setTitleView(titleLabel);
    navBar_->addSubview(barLabel(
        {205, 9, 115, 30}, topics::kJoinedCountPrefix + cooperate_.value_or("") + topics::kJoinedCountSuffix, 12));
    view()->addSubview(navBar_);
}

void VQTopicPointViewController::leftButtonAction() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<Image> VQTopicPointViewController::imageForIndex(std::size_t index) {
    static const char* const kBubbles[] = {"bg_discuss_pink", "bg_discuss_blue", "bg_discuss_yellow"};
    // The three colours repeat down the list: row 4 gives 4 % 3 = 1, the blue bubble.
    return imageNamed(kBubbles[index % 3]);
}

void VQTopicPointViewController::login() { LoginViewController::presentLogin(); }

void VQTopicPointViewController::initGesture() {
    auto swipe = make<SwipeGestureRecognizer>();
    swipe->direction = SwipeDirectionRight;
    swipe->addTarget([weak = weakFromThis<VQTopicPointViewController>()](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handleSwipeGestureRecognizer(recognizer);
    });
    swipe->setDelegate(weakFromThis<VQTopicPointViewController>());
    view()->addGestureRecognizer(swipe);
}

void VQTopicPointViewController::handleSwipeGestureRecognizer(GestureRecognizer& recognizer) {
    // A swipe goes back only when it lies at or above the input bar's top edge, so swiping inside
    // the text field does not leave the screen. With the keyboard open the bar sits higher, and
    // the limit moves with it.
    if (recognizer.locationInView(view().get()).y <= textFieldBG_->frame().y()) leftButtonAction();
}

// Spaces alone also turn the button on; releasePoint then ignores them.
void VQTopicPointViewController::textChenged() { sendButton_->setEnabled(!textField_->text().empty()); }

// Checks the text, the login and the network in turn, then shows the point and sends it. A check
// that fails returns before the field is cleared, so the typed text is still there for another
// try.
void VQTopicPointViewController::releasePoint() {
    const std::string typed = textField_->text();
    const std::string trimmedText = trimmed(typed);
    if (trimmedText.empty()) return;
    // The limit applies to the trimmed text, and a text of exactly kMaxPointLength characters
    // passes. What is stored and sent below is the text as typed, with its outer spaces.
    if (characterCount(trimmedText) > kMaxPointLength) {
        Tools::showToastYOffset(topics::kPointTooLong, view(), kTooLongToastOffset);
        return;
    }
    if (!AccountTools::isLogin()) {
        login();
        return;
    }
    if (!Tools::isNetworkAvailableAndShowToast()) return;

    // An empty list shows the "no points" view over the table, which has to go before the first
    // row appears.
    VQErrorView::dismissForView(*tableView_);
    auto point = VQTopicPoint::pointWithDictionary({{"point_title", typed}, {"point_num", "0"}, {"agreed", "0"}});
    // The list grows first: the table asks numberOfRowsInSection during the insertion, and the
    // count must already include the new row.
    pointArray_->push_back(point);
    tableView_->insertRowsAtIndexPaths({{0, pointArray_->size() - 1}}, TableViewRowAnimation::Top);
    // Scrolls towards the end so that the new row comes into view. For a list much shorter than
    // the table the result is negative, and the max with 0 keeps it at the top.
    const double offset = tableView_->contentSize().height - tableView_->bounds().height() + kRowHeight;
    tableView_->setContentOffset({0, std::max(0.0, offset)}, true);

    // The number tells two posts with the same text apart. The point is filed under it before the
    // request goes out, so that an answer finds it however soon it comes.
    const std::int64_t post = nextPost_++;
    posting_[post] = point;
    protocol_->addTopicPointWithTopicid(topicId_.value_or(""), typed, {{"protocol", kAddProtocol}, {kPostKey, post}},
                                        ProtocolTools::kReadNetwork);
    textField_->resignFirstResponder();
    textField_->setText("");
}

// The tag is the row of the tapped bubble, as set by cellForRowAtIndexPath. The range check comes
// before the list is read, because a tag may belong to a list that has since been replaced by a
// shorter one.
void VQTopicPointViewController::pointCellAction(int tag) {
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    if (tag < 0 || static_cast<std::size_t>(tag) >= pointArray_->size()) return;
    const auto row = static_cast<std::size_t>(tag);
    VQTopicPoint& point = *(*pointArray_)[row];
    if (!isOpen(point)) return;  // agreed already: one agreement a user
    // The record changes before the answer comes: a count of "4" becomes "5" and the mark turns to
    // "1", which also makes a second tap return above. A missing count starts from 0.
    point.setPoint_agreed("1");
    point.setPoint_num(std::to_string(integerValueOfText(point.point_num().value_or("0")) + 1));
    // Without a cell for this row, the changed record is enough, since cellForRowAtIndexPath draws
    // from it when the row is next shown.
    if (auto cell = std::dynamic_pointer_cast<VQTopicPointCell>(tableView_->cellForRowAtIndexPath({0, row}))) {
        cell->setTitle(point.point_title().value_or(""), point.point_num().value_or(""));
        cell->setEnabled(false);
        cell->setBGImage(imageNamed("bg_discuss_gray"), sideOf(row));
        cell->setTitleColor(kAgreedGrey);
    }
    Analytics::sharedInstance()->event("voteButtonPressed");
    // Neither answer handler has a branch for kAgreeProtocol, so the row keeps the look it was
    // given here whatever the server answers.
    protocol_->agreeTopicPointWithPointid(point.point_id().value_or(""), topicId_.value_or(""),
                                          point.point_users().value_or(""), {{"protocol", kAgreeProtocol}},
                                          ProtocolTools::kReadNetwork);
}

// The retry from the failure view. It repeats the loading steps of viewDidLoad, with the input bar
// still hidden from there.
void VQTopicPointViewController::touchRefreshData() {
    VQLoadingFailView::dismissForView(*tableView_);
    showLoading();
    requestPoints();
}

void VQTopicPointViewController::showLoading() {
    // Scrolling comes back in protocolFinishWithResult once there are points to show.
    tableView_->setScrollEnabled(false);
    LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
}

void VQTopicPointViewController::requestPoints() {
    // Asks for up to 50 points from the start of the list; no further page is requested here.
    protocol_->getTopicPointListWithStart(0, kPointPageSize, topicId_.value_or(""), {{"protocol", kPointsProtocol}});
}

std::size_t VQTopicPointViewController::numberOfRowsInSection(TableView&, std::size_t) { return pointArray_->size(); }

std::shared_ptr<View> VQTopicPointViewController::viewForHeaderInSection(TableView&, std::size_t) {
    // Built on first use and kept, so a reload of the table gets the same view back.
    if (sectionView_) return sectionView_;
    sectionView_ = make<View>(Rect{0, 0, kBarWidth, kSectionHeight});
    sectionView_->setBackgroundColor(Color::whiteColor());
    auto mark = make<ImageView>(Rect{60, 4, 8, 12});
    mark->setImage(imageNamed("ic_point"));
    sectionView_->addSubview(mark);
    auto hint = make<Label>(Rect{70, 0, 180, kSectionHeight});
    hint->setText(topics::kPointHint);
    hint->setFont(Font::boldSystemFont(12));
    hint->setTextColor(kHintColor);
    hint->setTextAlignment(TextAlignment::Left);
    sectionView_->addSubview(hint);
    return sectionView_;
}

std::shared_ptr<TableViewCell> VQTopicPointViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VQTopicPointCell>(
        table.dequeueReusableCellWithIdentifier(VQTopicPointCell::kReuseIdentifier));
    // The tap action is added only when a cell is made, and a reused cell keeps it. It reads the
    // sender's tag at the time of the tap, so it finds the current row and not the one the cell
    // was made for.
    if (!cell) {
        cell = make<VQTopicPointCell>();
        cell->addTarget([weak = weakFromThis<VQTopicPointViewController>()](Control& sender) {
            if (auto self = weak.lock()) self->pointCellAction(sender.tag());
        });
    }
    if (path.row >= pointArray_->size()) return cell;
    const VQTopicPoint& point = *(*pointArray_)[path.row];
    const bool agreed = isAgreed(point);
    // A reused cell still has the look of its former row, so picture, text, enabled state, colours
    // and tag are set again in both cases, agreed or not. Otherwise an open point could turn up
    // grey or disabled.
    cell->setBGImage(agreed ? imageNamed("bg_discuss_gray") : imageForIndex(path.row), sideOf(path.row));
    cell->setTitle(point.point_title().value_or(""), point.point_num().value_or(""));
    cell->setEnabled(isOpen(point));
    cell->setTitleColor(agreed ? kAgreedGrey : kPointGrey);
    cell->setTag(static_cast<int>(path.row));
    return cell;
}

bool VQTopicPointViewController::textFieldShouldReturn(TextField& field) {
    // The return key just closes the keyboard; posting is left to the send button.
    field.resignFirstResponder();
    return true;
}

void VQTopicPointViewController::registerKeyboardEvent() {
    auto& center = NotificationCenter::defaultCenter();
    auto weak = weakFromThis<VQTopicPointViewController>();
    // Both notifications lead to the same handler, so it may run twice for one keyboard. That does
    // no harm, as it works out the bar's place from the view's height and not from where the bar
    // is now. It also follows a keyboard that changes height while open.
    for (const char* name : {kKeyboardWillChangeFrameNotification, kKeyboardWillShowNotification})
        keyboardSubscriptions_ += center.addObserver(this, name, nullptr, [weak](const Notification& notification) {
            if (auto self = weak.lock()) self->keyboardWillShow(notification);
        });
    keyboardSubscriptions_ +=
        center.addObserver(this, kKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
            if (auto self = weak.lock()) self->keyboardWillHide();
        });
}

void VQTopicPointViewController::keyboardWillShow(const Notification& notification) {
    const Rect keyboard = rectFromValue(notification.userInfo.get(kKeyboardFrameEndKey));
    // A keyboard frame whose top is at 10 or less is ignored and the bar stays where it is.
    if (keyboard.y() <= kKeyboardTopMargin) return;
    // The bar is to rest on the keyboard. Say the view is 480 high, the keyboard 216 and the bar
    // 40: the bar's top is then 480 - 216 - 40 = 224.
    const double top = view()->bounds().height() - keyboard.height() - kInputBarHeight;
    Rect bar = textFieldBG_->frame();
    textFieldBG_->setFrame({bar.x(), top, bar.width(), bar.height()});
    // The dark cover is made once and used again each time the keyboard opens. Touching it closes
    // the keyboard.
    if (!overView_) {
        overView_ = make<Control>();
        overView_->setBackgroundColor(Color::rgb(0, 0, 0, 0.6));
        overView_->setTag(kOverViewTag);
        overView_->addTarget(
            this,
            [weak = weakFromThis<VQTopicPointViewController>()](Control&) {
                if (auto self = weak.lock()) self->removeOverView();
            },
            ControlEventTouchDown);
    }
    overView_->setFrame({0, 0, kBarWidth, top});
    // Placed just below the bar, the cover lies over the table and the title bar, so taps there do
    // not reach a row or the back button while the user types. The check keeps a second
    // notification from inserting it again.
    if (!overView_->superview()) view()->insertSubviewBelow(overView_, textFieldBG_.get());
}

void VQTopicPointViewController::keyboardWillHide() {
    Rect bar = textFieldBG_->frame();
    textFieldBG_->setFrame({bar.x(), view()->bounds().height() - kInputBarHeight, bar.width(), bar.height()});
    if (overView_) overView_->removeFromSuperview();
}

// Giving up the field's focus makes the keyboard hide, and keyboardWillHide then moves the bar
// back down. By that time the cover is already gone, so removing it again has no effect.
void VQTopicPointViewController::removeOverView() {
    if (overView_) overView_->removeFromSuperview();
    textField_->resignFirstResponder();
}

std::optional<std::size_t> VQTopicPointViewController::rowOf(const std::shared_ptr<VQTopicPoint>& point) const {
    // Compares pointers, not texts, so of two points with the same title the right one is found.
    auto found = std::find(pointArray_->begin(), pointArray_->end(), point);
    if (found == pointArray_->end()) return std::nullopt;
    return static_cast<std::size_t>(found - pointArray_->begin());
}

// Takes back a point whose post failed. A number that is not in posting_ changes nothing, so a
// second failure for the same post is ignored.
void VQTopicPointViewController::withdrawPoint(const Dictionary& userInfo) {
    auto pending = posting_.find(userInfo.get(kPostKey).integerValue());
    if (pending == posting_.end()) return;
    // Copied before the erase, which destroys the map's own pointer.
    auto point = pending->second;
    posting_.erase(pending);
    auto row = rowOf(point);
    if (!row) return;  // the list was replaced by a reload meanwhile
    // The record leaves the list before the row leaves the table, so that the row counts agree
    // during the deletion.
    pointArray_->erase(pointArray_->begin() + static_cast<std::ptrdiff_t>(*row));
    tableView_->deleteRowsAtIndexPaths({{0, *row}}, TableViewRowAnimation::Fade);
    // Rows after it moved up: their bubbles alternate by row.
    tableView_->reloadData();
}

void VQTopicPointViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string name = userInfo.get("protocol").stringValue();
    if (name == kPointsProtocol) {
        LoadingViewUtil::dismissLoadingViewForView(*view());
        // An answer with another code, or without one, leaves the current list as it was; the
        // steps below then show that list or the "no points" view.
        if (errorCode(result) == 0) {
            auto points = VQTopicPoint::pointsWithArray(result.get("data"));
            // Makes a new list instead of changing the old one, so another holder of the old
            // pointer keeps its contents. Points still being posted are not carried over, and
            // withdrawPoint allows for that. Data that yields no list gives an empty one.
            pointArray_ = std::make_shared<PointList>(points ? std::move(*points) : PointList{});
        }
        textFieldBG_->setHidden(false);
        if (!pointArray_->empty()) {
            tableView_->setScrollEnabled(true);
            tableView_->reloadData();
        } else {
            VQErrorView::showForView(*tableView_, topics::kNoPoints, nullptr);
        }
    } else if (name == kAddProtocol) {
        const auto code = errorCode(result);
        if (code == 0) {
            // The point is already in the list, so success only ends the wait for it.
            posting_.erase(userInfo.get(kPostKey).integerValue());
            Tools::showToastInWindow(topics::kPointPosted);
            return;
        }
        withdrawPoint(userInfo);
        // A negative code is reported as a point already posted; a positive or missing one as a
        // failed post. In both cases the row has been removed by now.
        Tools::showToastInWindow(code && *code < 0 ? topics::kPointAlreadyPosted : topics::kPointPostFailed);
    }
}

void VQTopicPointViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    const std::string name = userInfo.get("protocol").stringValue();
    if (name == kPointsProtocol) {
        // After a failed load the input bar stays hidden and the failure view offers the retry;
        // the bar returns when a later load is answered.
        LoadingViewUtil::dismissLoadingViewForView(*view());
        VQLoadingFailView::showForView(*tableView_, [weak = weakFromThis<VQTopicPointViewController>()](Control&) {
            if (auto self = weak.lock()) self->touchRefreshData();
        });
        Tools::showToastInWindow(topics::kPointsLoadFailed);
    } else if (name == kAddProtocol) {
        withdrawPoint(userInfo);
        Tools::showToastInWindow(topics::kPointPostFailed);
    }
}

}  // namespace tavo
