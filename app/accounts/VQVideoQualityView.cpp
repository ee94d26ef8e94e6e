/*
 * Shows a sheet with three video qualities, slides it up from the bottom of a parent view and
 * marks the current choice. loadWithOwner makes the sheet, and customShowInView marks the stored
 * quality before the sheet appears. Actions are looked up by name in the owner. changeVideoQuality
 * marks the pressed row and returns its number but stores nothing; storedTextOf gives the text
 * that stands for that number in the defaults.
 */
#include "app/accounts/VQVideoQualityView.h"

#include "app/services/StorageTools.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

namespace {

const platform::Color kMarkedColor = platform::Color::rgb255(70, 70, 70);
const platform::Color kOtherColor = platform::Color::rgb255(185, 185, 185);

}  // namespace

VQVideoQualityView::VQVideoQualityView() {
    outlets_.bind("superQualityView", superQualityView_);
    outlets_.bind("highQualityView", highQualityView_);
    outlets_.bind("normalQualityView", normalQualityView_);
    outlets_.bind("superQualityLabel", superQualityLabel_);
    outlets_.bind("highQualityLabel", highQualityLabel_);
    outlets_.bind("normalQualityLabel", normalQualityLabel_);
    outlets_.bind("superQualityImageView", superQualityImageView_);
    outlets_.bind("highQualityImageView", highQualityImageView_);
    outlets_.bind("normalQualityImageView", normalQualityImageView_);
}

std::shared_ptr<VQVideoQualityView> VQVideoQualityView::loadWithOwner(std::weak_ptr<platform::InterfaceOwner> owner) {
    auto objects = platform::InterfaceLoader::load("VQVideoQualityView", nullptr);
    if (!objects || objects->empty()) {
        platform::logError("settings", "the quality sheet's interface file cannot be read");
        return nullptr;
    }
    // The sheet has to be the last object of the interface file. An object of another type there
    // gives null, as an unreadable file does, so callers must check the result.
    auto sheet = std::dynamic_pointer_cast<VQVideoQualityView>(objects->back());
    if (sheet) sheet->owner_ = std::move(owner);
    return sheet;
}

bool VQVideoQualityView::setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) {
    return outlets_.set(name, view);
}

platform::InterfaceAction VQVideoQualityView::actionNamed(std::string_view name) {
    // The owner is held weakly, so once it is gone a name leads to an empty action.
    if (auto owner = owner_.lock()) return owner->actionNamed(name);
    return {};
}

void VQVideoQualityView::customShowInView(const std::shared_ptr<platform::View>& parent) {
    auto defaults = platform::UserDefaults::standard();
    const auto stored = defaults->text(kQualityKey);
    if (!stored) {
        // Only a missing value is filled in with the default. An unknown stored text is shown as
        // super below but stays stored as it is.
        StorageTools::saveValueWithKey(kQualityKey, platform::Value(kSuper));
        showSuperQuality();
    } else if (*stored == kHigh) {
        showHighQuality();
    } else if (*stored == kNormal) {
        showNormalQuality();
    } else {
        showSuperQuality();
    }
    const double parentHeight = parent->bounds().height();
    // The sheet starts just under the parent's lower edge and moves up by its own height, so it
    // ends flush with that edge. The frame is set before the animation so that the slide has this
    // starting point.
    setFrame({0, parentHeight, kWidth, kHeight});
    parent->addSubview(sharedFromThis<VQVideoQualityView>());
    platform::View::animate(kSlideDuration, 0, {platform::AnimationCurve::EaseInOut}, [this, parentHeight] {
        setFrame({0, parentHeight - kHeight, kWidth, kHeight});
    });
}

int VQVideoQualityView::changeVideoQuality(const platform::View& button) {
    switch (button.tag()) {
        case kSuperTag: showSuperQuality(); return kSuperQuality;
        case kHighTag: showHighQuality(); return kHighQuality;
        case kNormalTag: showNormalQuality(); return kNormalQuality;
        // An unknown tag leaves the marks as they were.
        default: return kNone;
    }
}

std::string VQVideoQualityView::storedTextOf(int quality) {
    switch (quality) {
        case kSuperQuality: return kSuper;
        case kHighQuality: return kHigh;
        case kNormalQuality: return kNormal;
        default: return {};
    }
}

void VQVideoQualityView::showSuperQuality() { mark(kSuperQuality); }
void VQVideoQualityView::showHighQuality() { mark(kHighQuality); }
void VQVideoQualityView::showNormalQuality() { mark(kNormalQuality); }

void VQVideoQualityView::mark(int quality) {
    const std::pair<const std::shared_ptr<platform::Label>*, const std::shared_ptr<platform::ImageView>*> rows[] = {
        {&superQualityLabel_, &superQualityImageView_},
        {&highQualityLabel_, &highQualityImageView_},
        {&normalQualityLabel_, &normalQualityImageView_}};
    for (int row = 0; row < 3; ++row) {
        // Rows count from 0 and qualities from 1, so quality 2 marks the second row, that of
        // highQualityLabel_. The table above must keep the order of the quality numbers, and a
        // number outside 1 to 3 leaves no row marked.
        const bool marked = row + 1 == quality;
        if (const auto& label = *rows[row].first) label->setTextColor(marked ? kMarkedColor : kOtherColor);
        if (const auto& check = *rows[row].second) check->setHidden(!marked);
    }
}

}  // namespace tavo
