/*
 * Lays cards one under another, with nextCellPos_ as the offset for the next card and
 * currentShowLastIndex_ as the index of the last one added. initUI must run before reloadData,
 * which uses the button made there. The first reloadData adds a single card and later ones add the
 * rest of the array; each then places or hides the button and sets the stack's height to match. A
 * tap either reveals cards already held or asks the delegate for more.
 */
#include "app/discovery/search/VQSearchImportantShow.h"

#include "app/discovery/search/SearchTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kMoreButtonX = 24;
constexpr double kMoreButtonWidth = 272;
constexpr double kMoreButtonHeight = 34;
constexpr double kMoreButtonGap = 6;
}  // namespace

std::shared_ptr<VQSearchImportantShow> VQSearchImportantShow::fromInterface() {
    auto stack = make<VQSearchImportantShow>();
    stack->setFrame({0, 0, 320, kMoreButtonArea});
    stack->setBackgroundColor(Color::whiteColor());
    stack->setClipsToBounds(true);
    return stack;
}

void VQSearchImportantShow::initUI() {
    // Back to -1, so the next reloadData starts again with the first card alone.
    currentShowLastIndex_ = -1;
    if (!moreBtn_) {
        moreBtn_ =
            make<Button>(Rect{kMoreButtonX, frame().height() - kMoreButtonArea, kMoreButtonWidth, kMoreButtonHeight});
        moreBtn_->setBackgroundImage(imageNamed("btn_more_normal"), ControlStateNormal);
        moreBtn_->setBackgroundImage(imageNamed("btn_more_pressed"), ControlStateHighlighted);
        moreBtn_->setTitle(search::kMoreCardsTitle);
        moreBtn_->setTitleColor(Color::rgb255(128, 128, 128));
        moreBtn_->setFont(Font::boldSystemFont(13));
        moreBtn_->addTarget(
            this,
            [weak = weakFromThis<VQSearchImportantShow>()](Control&) {
                if (auto self = weak.lock()) self->didClickMoreBtn();
            },
            ControlEventTouchUpInside);
        addSubview(moreBtn_);
    }
    nextCellPos_ = 0;
}

// With three series held, the first call adds card 0 and the next adds 1 and 2. An empty array
// adds nothing and leaves the index at -1, so the first card still comes alone later.
void VQSearchImportantShow::reloadData() {
    moreBtn_->setEnabled(true);
    if (currentShowLastIndex_ < 0) {
        if (!array_.empty()) addItem(0);
    } else {
        for (auto i = static_cast<std::size_t>(currentShowLastIndex_ + 1); i < array_.size(); ++i) addItem(i);
    }
    placeMoreButton();
}

void VQSearchImportantShow::placeMoreButton() {
    // The index is zero-based, so the number shown is one more. With a count of 5 and a last index
    // of 2, 3 cards are shown and the button stays; with a count of 0 and no card, the two are
    // equal and the stack shrinks to no height.
    if (count_ == currentShowLastIndex_ + 1) {
        moreBtn_->setHidden(true);
        setHeight(nextCellPos_);
    } else {
        moreBtn_->setHidden(false);
        moreBtn_->setFrame({kMoreButtonX, nextCellPos_ + kMoreButtonGap, kMoreButtonWidth, kMoreButtonHeight});
        // The 46 points are the gap of 6, the button's 34 and 6 left below it.
        setHeight(nextCellPos_ + kMoreButtonArea);
    }
}

void VQSearchImportantShow::addItem(std::size_t index) {
    auto card = VQSearchTitleCell::fromInterface();
    card->setTag(static_cast<int>(index));
    card->setParentVC(parentVC_);
    // This refers into array_ itself, so the array must not change until the card has been given
    // the dictionary.
    const Dictionary& series = array_[index].dictionary();
    auto video = Video::videoWithDictionary(series);
    const std::string type = series.get("type").stringValue();
    // The two named types override the video's vtype; any other type keeps what
    // videoWithDictionary gave it. This has to come before the video is moved into the card.
    if (type == VQSearchTitleCell::kTV)
        video->setVtype("2");
    else if (type == VQSearchTitleCell::kVariety)
        video->setVtype("3");
    card->setStartVideo(std::move(video));
    card->setCellDic(series);
    card->setHeightChanged([weak = weakFromThis<VQSearchImportantShow>()] {
        if (auto self = weak.lock()) self->cardHeightChanged();
    });
    // The card's height is read only after its initUI, so a size it sets there counts for its own
    // place and for the next card's.
    card->initUI();
    currentShowLastIndex_ = static_cast<std::int64_t>(index);
    card->setFrame({0, nextCellPos_, card->frame().width(), card->frame().height()});
    addSubview(card);
    nextCellPos_ += card->frame().height();
    setHeight(nextCellPos_);
}

void VQSearchImportantShow::didClickMoreBtn() {
    Analytics::sharedInstance()->event("expendMoreButtonPressed");
    // The button's enabled state doubles as the answer sent below: disabled means fetch. At index
    // 0 with three series held, reloadData shows the other two and the delegate gets false; at
    // index 2 the button is disabled and the delegate gets true. It then stays disabled until the
    // next reloadData, which keeps further taps from asking again meanwhile.
    if (currentShowLastIndex_ != 0) moreBtn_->setEnabled(false);
    if (currentShowLastIndex_ == 0) {
        if (array_.size() < 2)
            moreBtn_->setEnabled(false);
        else
            reloadData();
    }
    if (auto delegate = delegate_.lock()) delegate->onClickMoreBtn(!moreBtn_->isEnabled());
}

std::vector<std::shared_ptr<VQSearchTitleCell>> VQSearchImportantShow::cards() const {
    std::vector<std::shared_ptr<VQSearchTitleCell>> shown;
    // The cast passes over the more button, which is a subview too. cardHeightChanged relies on
    // the cards coming in the order they were added, top to bottom.
    for (const auto& view : subviews())
        if (auto card = std::dynamic_pointer_cast<VQSearchTitleCell>(view)) shown.push_back(card);
    return shown;
}

void VQSearchImportantShow::cardHeightChanged() {
    // Every offset is rebuilt from the top: if the first of two cards grows from 100 to 130, the
    // second moves to 130.
    nextCellPos_ = 0;
    for (const auto& card : cards()) {
        const Rect frame = card->frame();
        card->setFrame({frame.x(), nextCellPos_, frame.width(), frame.height()});
        nextCellPos_ += frame.height();
    }
    placeMoreButton();
    if (auto delegate = delegate_.lock()) delegate->onClickMoreBtn(false);
}

void VQSearchImportantShow::setHeight(double height) {
    // The local name hides the method, hence this->.
    Rect frame = this->frame();
    setFrame({frame.x(), frame.y(), frame.width(), height});
}

}  // namespace tavo
