/*
 * Builds a white tab page with a centred title and lets its owner stack tappable rows below it.
 * Each row's place follows from the number already in entries_, so rows appear in the order they
 * are added. The page's height comes from outside, through containerSizeHeightChanged.
 */
#include "app/kit/InterimTabRoot.h"

namespace tavo {

namespace {

constexpr double kEntryHeight = 48;
constexpr double kEntriesGap = 16;

}  // namespace

InterimTabRoot::InterimTabRoot(std::string interfaceName, std::string title)
    : VQBaseViewController(std::move(interfaceName)) {
    setTitle(std::move(title));
}

void InterimTabRoot::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    titleLabel_ = platform::make<platform::Label>(platform::Rect{0, statusBarOffset(), root->bounds().width(), 44});
    titleLabel_->setText(title());
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setFont(platform::Font::boldSystemFont(18));
    titleLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    root->addSubview(titleLabel_);
}

// Only the height changes; origin and width are kept.
void InterimTabRoot::containerSizeHeightChanged(float height) {
    const auto& root = view();
    auto frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), height});
}

std::shared_ptr<platform::Button> InterimTabRoot::addEntry(const std::string& title, std::function<void()> open) {
    const auto& root = view();
    // With a status bar offset of 20, the third row starts at 20 + 44 + 16 + 48 * 2 = 176.
    const double top = statusBarOffset() + 44 + kEntriesGap + kEntryHeight * static_cast<double>(entries_.size());
    auto entry = platform::make<platform::Button>();
    // One point less than the row step, so a white line of the root view shows between rows.
    entry->setFrame({0, top, root->bounds().width(), kEntryHeight - 1});
    entry->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    entry->setBackgroundColor(platform::Color::white(0.97));
    entry->setTitle(title, platform::ControlStateNormal);
    entry->setTitleColor(platform::Color::hex(0x333333), platform::ControlStateNormal);
    entry->setTitleColor(platform::Color::hex(0x179eed), platform::ControlStateHighlighted);
    entry->addTarget(
        this, [open = std::move(open)](platform::Control&) { open(); }, platform::ControlEventTouchUpInside);
    root->addSubview(entry);
    // Added after its position was computed, since the size of entries_ decides where the next row
    // goes.
    entries_.push_back(entry);
    return entry;
}

}  // namespace tavo
