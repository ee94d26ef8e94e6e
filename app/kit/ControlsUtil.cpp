/*
 * Makes and configures platform controls in one call, with the button variants sharing one helper
 * for their touch action. The factories keep no reference to the controls they return; only the
 * colour pictures can outlive their caller, through a cache shared by the whole process. Strings,
 * pictures and actions taken by value are moved on into the control, except where one picture
 * serves two states.
 */
#include "app/kit/ControlsUtil.h"

#include <map>

namespace tavo {

using namespace platform;

namespace {
// Needs both a target and a callable action; if either is missing the button is still built but
// gets no action. The action is tied to the finger lifting inside the button.
void connect(Button& button, const void* target, ControlsUtil::Action action) {
    if (target && action) button.addTarget(target, std::move(action), ControlEventTouchUpInside);
}

// Process-wide, never emptied; main thread only.
std::map<std::string, std::shared_ptr<Image>, std::less<>>& colorImageCache() {
    // The transparent comparator lets a lookup use a string view directly, without building a
    // string for it.
    static std::map<std::string, std::shared_ptr<Image>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<View> ControlsUtil::viewWithFrame(const Rect& frame, const Color& bgColor) {
    auto view = make<View>(frame);
    view->setBackgroundColor(bgColor);
    return view;
}

std::shared_ptr<Label> ControlsUtil::labelWithFrame(const Rect& frame, std::string text, const Color& textColor,
                                                    const Font& font, const Color& bgColor) {
    auto label = make<Label>(frame);
    label->setText(std::move(text));
    label->setFont(font);
    label->setTextColor(textColor);
    label->setBackgroundColor(bgColor);
    return label;
}

std::shared_ptr<TextView> ControlsUtil::textViewWithFrame(const Rect& frame, std::string text, const Color& textColor,
                                                          const Font& font, const Color& bgColor) {
    auto view = make<TextView>(frame);
    view->setText(std::move(text));
    view->setFont(font);
    view->setTextColor(textColor);
    view->setBackgroundColor(bgColor);
    return view;
}

std::shared_ptr<Button> ControlsUtil::buttonWithFrame(const Rect& frame, std::string title, const Font& font,
                                                      const Color& titleColorNormal,
                                                      std::shared_ptr<Image> bgImageNormal,
                                                      std::shared_ptr<Image> bgImageHighlighted, const void* target,
                                                      Action touchAction) {
    auto button = make<Button>(frame);
    button->setTitle(std::move(title), ControlStateNormal);
    button->setTitleColor(titleColorNormal, ControlStateNormal);
    button->setFont(font);
    button->setBackgroundImage(std::move(bgImageNormal), ControlStateNormal);
    // Passed by copy; moving it here would leave the selected state on the next line with a null
    // picture.
    button->setBackgroundImage(bgImageHighlighted, ControlStateHighlighted);
    button->setBackgroundImage(bgImageHighlighted, ControlStateSelected);
    connect(*button, target, std::move(touchAction));
    return button;
}

std::shared_ptr<Button> ControlsUtil::buttonWithFrame(const Rect& frame, std::shared_ptr<Image> imageNormal,
                                                      std::shared_ptr<Image> imageHighlighted, const void* target,
                                                      Action touchAction) {
    auto button = make<Button>(frame);
    button->setBackgroundColor(Color::clear());
    // No picture is set for the selected state, unlike in the titled variant.
    button->setImage(std::move(imageNormal), ControlStateNormal);
    button->setImage(std::move(imageHighlighted), ControlStateHighlighted);
    connect(*button, target, std::move(touchAction));
    return button;
}

std::shared_ptr<Image> ControlsUtil::imageFromColor(const Color& color, std::string_view cacheKey) {
    auto& cache = colorImageCache();
    if (!cacheKey.empty())
        if (auto found = cache.find(cacheKey); found != cache.end()) return found->second;
    auto image = Image::filled({1, 1}, 1, color);
    // Reached only after a failed lookup, so an entry is never replaced. The key is copied into a
    // string because the map must own it beyond the life of the caller's view.
    if (!cacheKey.empty()) cache.emplace(std::string(cacheKey), image);
    return image;
}

}  // namespace tavo
