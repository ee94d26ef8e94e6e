/*
 * Builds the block above a topic's video table: a banner with title and join button, a description
 * that folds, and a participants box with a slot for one view supplied from outside. The views are
 * made once with starting frames, then filled from a topic, which changes texts, images and
 * visibility but moves nothing. Folding the description and filling the slot both end in
 * layoutDynamicSubviews, which stacks the boxes from the banner down. That method also reports a
 * changed total height through heightChanged_, so the table can follow.
 */
#include "app/topics/VQTopicHeaderView.h"

#include <cmath>

#include "app/topics/TopicsTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/Analytics.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kBoxWidth = 302;
constexpr double kTitleWidth = 200;
constexpr double kSlotTop = 44;
// Height of the participants box without its slot view: the 44 above the slot plus 10 below it. A
// slot view 71 high gives a box of 125.
constexpr double kParticipantsBaseHeight = 54;

Color grey(int level) { return Color::rgb255(level, level, level); }

std::shared_ptr<Label> boldLabel(const Rect& frame, double size, const Color& color) {
    auto label = make<Label>(frame);
    label->setFont(Font::boldSystemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}

std::shared_ptr<ImageView> picture(const Rect& frame, const char* name) {
    auto view = make<ImageView>(frame);
    view->setImage(imageNamed(name));
    return view;
}

double oneLineWidth(const std::string& text, const Font& font) { return TextLayout::measure(text, font).width; }

}  // namespace

std::shared_ptr<VQTopicHeaderView> VQTopicHeaderView::headerView() {
    // The views are made in a second step because the handlers in init take a weak pointer to this
    // object, which needs a shared owner first.
    auto header = make<VQTopicHeaderView>();
    header->init();
    return header;
}

void VQTopicHeaderView::init() {
    // The banner is the first view made, so it marks the work as done; a second run would add
    // every view again.
    if (banner_) return;
    setFrame({0, 0, kWidth, kFirstHeight});
    setBackgroundColor(grey(236));
    setClipsToBounds(true);

    banner_ = picture({9, 0, kBoxWidth, kBannerHeight}, "bigpic_default");
    banner_->setContentMode(ContentMode::ScaleAspectFill);
    banner_->setClipsToBounds(true);
    // The join button lies inside this image view and gets no touches unless the image view
    // accepts them.
    banner_->setUserInteractionEnabled(true);
    addSubview(banner_);
    kindTag_ = make<ImageView>(Rect{0, 0, 38, 38});
    kindTag_->setContentMode(ContentMode::TopLeft);
    banner_->addSubview(kindTag_);
    joinButton_ = make<Button>(Rect{194, kBannerHeight - 39, 108, 32});
    // Stays hidden until setBaseUIWith finds a topic of a known kind.
    joinButton_->setHidden(true);
    banner_->addSubview(joinButton_);
    titleLabel_ =
        boldLabel({(kBoxWidth - kTitleWidth) / 2, (kBannerHeight - 50) / 2, kTitleWidth, 50}, 16, Color::whiteColor());
    titleLabel_->setShadowColor(Color::rgb(0, 0, 0, 0.75));
    titleLabel_->setShadowOffset({1, 1});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    banner_->addSubview(titleLabel_);

    descriptionBox_ = make<View>(Rect{5, 155, kBoxWidth, 60});
    descriptionBox_->setBackgroundColor(Color::whiteColor());
    descriptionBox_->setClipsToBounds(true);
    // A tap anywhere on the box does the same as the button. Both handlers hold the header weakly,
    // since the header owns the views that keep them.
    descriptionBox_->addGestureRecognizer(
        make<TapGestureRecognizer>([weak = weakFromThis<VQTopicHeaderView>()](GestureRecognizer&) {
            if (auto self = weak.lock()) self->openOrHideDescription(nullptr);
        }));
    addSubview(descriptionBox_);
    descriptionBox_->addSubview(picture({11, 12, 12, 11}, "ic_spesker"));
    descriptionLabel_ = boldLabel({25, 0, 200, 14}, 12, grey(181));
    descriptionLabel_->setNumberOfLines(1);
    descriptionBox_->addSubview(descriptionLabel_);
    showAllButton_ = make<Button>(Rect{233, 0, 55, 34});
    showAllButton_->setFont(Font::boldSystemFont(12));
    showAllButton_->setTitle(topics::kShowAll);
    showAllButton_->setTitleColor(grey(128));
    showAllButton_->setTitleColor(grey(92), ControlStateHighlighted);
    showAllButton_->setContentHorizontalAlignment(ContentHorizontalAlignment::Right);
    showAllButton_->addTarget(
        this,
        [weak = weakFromThis<VQTopicHeaderView>()](Control& sender) {
            if (auto self = weak.lock()) self->openOrHideDescription(&sender);
        },
        ControlEventTouchUpInside);
    descriptionBox_->addSubview(showAllButton_);
    arrow_ = picture({288, 11, 5, 12}, "ic_down");
    descriptionBox_->addSubview(arrow_);

    participantsBox_ = make<View>(Rect{9, 219, kBoxWidth, 125});
    participantsBox_->setBackgroundColor(Color::whiteColor());
    addSubview(participantsBox_);
    participantsTitle_ = boldLabel({10, 10, 140, 14}, 12, grey(128));
    participantsBox_->addSubview(participantsTitle_);
    prizeButton_ = make<Button>(Rect{240, 0, 30, 34});
    prizeButton_->setImage(imageNamed("ic_prize_normal"));
    prizeButton_->setImage(imageNamed("ic_prize_pressed.png"), ControlStateHighlighted);
    prizeButton_->setContentEdgeInsets({0, 0, 0, 14});
    participantsBox_->addSubview(prizeButton_);
    prizeLabel_ = boldLabel({260, 10, 25, 14}, 12, grey(128));
    prizeLabel_->setText(topics::kPrize);
    // The label starts at x 260 while the button below it ends at 270; with interaction off, taps
    // on the shared strip reach the button.
    prizeLabel_->setUserInteractionEnabled(false);
    participantsBox_->addSubview(prizeLabel_);
    participantsBox_->addSubview(picture({0, 34, kBoxWidth, 1}, "user_dashed"));
}

void VQTopicHeaderView::setBaseUIWith(const VQTopicItem& topic) {
    // A topic of neither kind changes none of these views, so on a new header the join button
    // stays hidden.
    if (topic.isCollectTopic() || topic.isDiscussionTopic()) {
        const bool collect = topic.isCollectTopic();
        kindTag_->setImage(imageNamed(collect ? "tag_solicitation" : "tag_discuss"));
        joinButton_->setHidden(false);
        joinButton_->setImage(imageNamed(collect ? "btn_join2_normal" : "btn_talk_normal"));
        joinButton_->setImage(imageNamed(collect ? "btn_join2_pressed" : "btn_talk_pressed"), ControlStateHighlighted);
        // A topic without a cooperate value leaves nothing between prefix and suffix.
        participantsTitle_->setText(collect ? std::string(topics::kCollectTitle)
                                            : topics::kDiscussTitlePrefix + topic.cooperate().value_or("") +
                                                  topics::kDiscussTitleSuffix);
    }
    ImageViewLoading::setImageWithURL(banner_, topic.img().value_or(""), imageNamed("bigpic_default"));

    const std::string title = topic.title().value_or("");
    titleLabel_->setText(title);
    // Two lines is the limit: a title 260 wide gets both, one of exactly 200 stays on one line.
    titleLabel_->setNumberOfLines(oneLineWidth(title, titleLabel_->font()) > kTitleWidth ? 2 : 1);

    const std::string description = topic.Description().value_or("");
    // Hiding only sets the flag; the room is given up when layoutDynamicSubviews next runs.
    descriptionBox_->setHidden(description.empty());
    if (!description.empty()) {
        descriptionLabel_->setText(description);
        // The button and arrow show unless the text is narrower than the label, 200 when folded. A
        // text of exactly that width still gets them.
        const bool fits = oneLineWidth(description, descriptionLabel_->font()) < descriptionLabel_->frame().width();
        showAllButton_->setHidden(fits);
        arrow_->setHidden(fits);
    }
    const bool prize = topic.prizePageAddress().has_value();
    prizeButton_->setHidden(!prize);
    prizeLabel_->setHidden(!prize);
}

// The label's line count doubles as the open state: 1 means folded, and no separate flag is kept.
void VQTopicHeaderView::openOrHideDescription(View*) { setDescriptionOpen(descriptionLabel_->numberOfLines() == 1); }

void VQTopicHeaderView::setDescriptionOpen(bool open) {
    if (descriptionBox_->isHidden()) return;
    const bool isOpen = descriptionLabel_->numberOfLines() != 1;
    // Asking for the present state ends here, so no event is counted and nothing is laid out
    // again.
    if (open == isOpen) return;
    if (open) {
        Analytics::sharedInstance()->event("openTopicDetailButtonPressed");
        const double height =
            TextLayout::measure(descriptionLabel_->text(), descriptionLabel_->font(), kOpenWrapWidth).height;
        // The division drops the fraction, and shorter texts get one line more to make up for it.
        // A height of 3.5 units gives 3, then 4 if 3 does not exceed kMostLinesForExtra.
        int lines = static_cast<int>(height / kLineUnit);
        if (lines <= kMostLinesForExtra) lines += 1;
        descriptionLabel_->setNumberOfLines(lines);
        arrow_->setImage(imageNamed("ic_up"));
        showAllButton_->setTitle(topics::kFold);
    } else {
        descriptionLabel_->setNumberOfLines(1);
        showAllButton_->setTitle(topics::kShowAll);
        arrow_->setImage(imageNamed("ic_down"));
    }
    // Comes last because the layout reads the line count set above.
    layoutDynamicSubviews();
}

void VQTopicHeaderView::addUserListViewOrPointView(const std::shared_ptr<View>& view) {
    // A null view leaves the present slot view in place.
    if (!view) return;
    if (slotView_) slotView_->removeFromSuperview();
    slotView_ = view;
    const Rect frame = view->frame();
    // The view keeps its own size and is only centred: one 280 wide lands at x 11 in the 302 box.
    // Its height must be final by now, as the layout below takes it from the frame.
    view->setFrame({(kBoxWidth - frame.width()) / 2, kSlotTop, frame.width(), frame.height()});
    participantsBox_->addSubview(view);
    layoutDynamicSubviews();
}

void VQTopicHeaderView::addParticipateTarget(const void* target, Control::Action action) {
    joinButton_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

void VQTopicHeaderView::addAwardTarget(const void* target, Control::Action action) {
    prizeButton_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

void VQTopicHeaderView::layoutDynamicSubviews() {
    // Every frame is worked out first, so the change of height is known before anything moves.
    Rect label = descriptionLabel_->frame(), button = showAllButton_->frame(), arrow = arrow_->frame();
    Rect box = descriptionBox_->frame();
    double y = kBannerHeight;
    // A hidden description adds nothing to y, so the participants box moves up to 4 under the
    // banner.
    if (!descriptionBox_->isHidden()) {
        // Measured without a wrap width, this gives the height of a single line, which is
        // multiplied by the line count when open.
        const double line = TextLayout::measure(descriptionLabel_->text(), descriptionLabel_->font()).height;
        const int lines = std::max(descriptionLabel_->numberOfLines(), 1);
        if (lines == 1) {
            label = {25, 10, 200, line};
            button = {233, 0, 55, 34};
            arrow = {288, 11, 5, 12};
        } else {
            // With a line height of 15 and 3 lines, the label is 45 high, the button sits at 28,
            // the arrow at 38, and the box becomes 55 high. Folded, the same text gives a label
            // from 10 to 25 and a box of 35.
            label = {25, 0, 270, line * lines};
            button = {233, label.maxY() - 17, 55, 34};
            arrow = {288, label.maxY() - 7, 5, 12};
        }
        box = {9, y + 4, kBoxWidth, label.maxY() + 10};
        y += box.height() + 4;
    }
    const double slotHeight =
        slotView_ ? slotView_->frame().height() + kParticipantsBaseHeight : kParticipantsBaseHeight;
    const Rect participants{9, y + 4, kBoxWidth, slotHeight};
    const Rect header{frame().x(), frame().y(), frame().width(), participants.maxY() + 4};
    // Taken against the frame before the animation sets the new one; opening the box from 35 to 55
    // gives 20.
    const double change = header.height() - frame().height();

    std::weak_ptr<VQTopicHeaderView> weak = weakFromThis<VQTopicHeaderView>();
    // The first block captures the local frames by reference, so it must run before this method
    // returns. The completion may run after the header is gone, so it holds a weak pointer and a
    // copy of the change.
    animate(
        kLayoutDuration,
        [&] {
            descriptionLabel_->setFrame(label);
            showAllButton_->setFrame(button);
            arrow_->setFrame(arrow);
            descriptionBox_->setFrame(box);
            participantsBox_->setFrame(participants);
            setFrame(header);
        },
        [weak, change](bool) {
            // Shrinking is reported once the boxes have moved up, so the table never
            // shows a gap under the header.
            auto self = weak.lock();
            if (self && change < 0 && self->heightChanged_) self->heightChanged_(change);
        });
    // Growth is reported at once, so the table makes room while the boxes move down. A change of
    // 20 is sent here, one of -20 by the completion, and 0 by neither.
    if (change > 0 && heightChanged_) heightChanged_(change);
}

}  // namespace tavo
