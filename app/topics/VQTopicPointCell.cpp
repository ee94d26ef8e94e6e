/*
 * Lays out one speech-bubble row: the constructor nests the title and number labels in one button,
 * and the setters then fill that button from a point. Since cells are reused, a caller sets
 * picture, title, colour, enabled state and tag again for the row at hand.
 */
#include "app/topics/VQTopicPointCell.h"

#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

namespace {
const Color kTextGrey = Color::rgb255(110, 110, 110);
constexpr double kFontSize = 12;

std::shared_ptr<Label> bubbleLabel() {
    auto label = make<Label>();
    label->setFont(Font::boldSystemFont(kFontSize));
    label->setTextColor(kTextGrey);
    label->setBackgroundColor(Color::clear());
    // The labels lie on top of the button, so they must let touches through, or taps on the text
    // would miss it.
    label->setUserInteractionEnabled(false);
    return label;
}
}  // namespace

VQTopicPointCell::VQTopicPointCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    contentBtn_ = make<Button>(Rect{kLeftX, kBubbleY, kBubbleWidth, kBubbleHeight});
    titleLabel_ = bubbleLabel();
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    numberLabel_ = bubbleLabel();
    contentBtn_->addSubview(titleLabel_);
    contentBtn_->addSubview(numberLabel_);
    contentView()->addSubview(contentBtn_);
}

void VQTopicPointCell::setTag(int tag) {
    TableViewCell::setTag(tag);
    // The button is the sender of a tap, so it needs the row's tag too.
    contentBtn_->setTag(tag);
}

void VQTopicPointCell::addTarget(Control::Action action) {
    contentBtn_->addTarget(this, std::move(action), ControlEventTouchUpInside);
}

void VQTopicPointCell::setBGImage(std::shared_ptr<Image> image, const std::string& style) {
    Rect frame = contentBtn_->frame();
    contentBtn_->setFrame({style == "left" ? kLeftX : kRightX, frame.y(), frame.width(), frame.height()});
    contentBtn_->setBackgroundImage(std::move(image), ControlStateNormal);
}

void VQTopicPointCell::setTitle(const std::string& title, const std::string& number) {
    const std::string bracketed = "(" + number + ")";
    titleLabel_->setText(title);
    numberLabel_->setText(bracketed);
    const Font font = Font::boldSystemFont(kFontSize);
    const double titleWidth = TextLayout::measure(title, font).width + 1;
    const double numberWidth = TextLayout::measure(bracketed, font).width;
    const Rect bubble = contentBtn_->bounds();
    const double room = bubble.width() - kTextRoom;
    // The number keeps its full width and the title gives way. With room 274 - 36 = 238 and a
    // number 20 wide, a title of 300 is cut to 274 - 20 - 36 = 218; the number then spans 236 to
    // 256, 18 short of the right edge.
    const double width = titleWidth + numberWidth > room ? bubble.width() - numberWidth - kTextRoom : titleWidth;
    titleLabel_->setFrame({kTextInset, 0, width, bubble.height()});
    numberLabel_->setFrame({kTextInset + width, 0, numberWidth, bubble.height()});
}

void VQTopicPointCell::setTitleColor(const Color& color) {
    titleLabel_->setTextColor(color);
    numberLabel_->setTextColor(color);
}

void VQTopicPointCell::setEnabled(bool enabled) { contentBtn_->setEnabled(enabled); }

}  // namespace tavo
