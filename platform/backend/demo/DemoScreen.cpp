/*
 * Fills a window with a fixed layout of views and wires up the few that respond. Coordinates are
 * literal points for a screen 320 points wide. The top-level views are added straight to the
 * window, and the tap handler keeps its own count and reaches the label and the button through
 * weak pointers. Typed text goes to a small label subclass that asks to be first responder when a
 * touch on it ends.
 */
#include "platform/backend/demo/DemoScreen.h"

#include <cmath>
#include <string>

#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::demo {
namespace {

// A box that takes typed text and shows it.
class TextBox : public Label {
public:
    using Label::Label;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { setText(this->text() + text); }
    // Erases one UTF-8 code point, not one byte: continuation bytes (10xxxxxx) come off first,
    // then the byte that led them. "雪" is E9 9B AA, so the loop removes AA and 9B and the last
    // step E9. Empty text stays empty.
    void deleteBackward() override {
        std::string t = text();
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
        if (!t.empty()) t.pop_back();
        setText(t);
    }
    void touchesEnded(const TouchSet&, const Event&) override { becomeFirstResponder(); }
};

std::shared_ptr<Label> label(const Rect& frame, const std::string& text, const Font& font, const Color& color) {
    auto l = make<Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    return l;
}

const char* const kTitles[] = {"城市夜景延时摄影合集第一季", "小猫第一次见到雪的反应", "周末厨房：十分钟早餐",
                               "街头篮球精彩集锦",           "旅行日记：海边的日落",   "萌宠搞笑瞬间大盘点"};

}  // namespace

void buildDemoScreen(const std::shared_ptr<Window>& window) {
    window->setBackgroundColor(Color::white(0.95));

    auto bar = make<View>(Rect{0, 0, 320, 64});
    bar->setBackgroundColor(Color::rgb255(230, 60, 60));
    bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    auto title = label({0, 20, 320, 44}, "Tavo 演示", Font::boldSystemFont(18), Color::whiteColor());
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    window->addSubview(bar);

    // Two columns of landscape tiles, as the home feed lays them out.
    for (int i = 0; i < 6; ++i) {
        // The column is i % 2 and the row i / 2. Tile 3 lands at x = 8 + 157 = 165 and y = 72 +
        // 142 = 214; the right column ends at 312, which leaves the same 8-point margin as on the
        // left.
        double x = 8 + (147 + 10) * (i % 2), y = 72 + 142 * (i / 2);
        auto tile = make<View>(Rect{x, y, 147, 134});
        auto picture = make<View>(Rect{0, 0, 147, 96});
        picture->setBackgroundColor(Color::rgb(0.3 + 0.1 * i, 0.5, 0.8 - 0.1 * i));
        tile->addSubview(picture);
        auto caption = label({0, 100, 147, 34}, kTitles[i], Font::boldSystemFont(12), Color::white(92 / 255.0));
        caption->setNumberOfLines(2);
        tile->addSubview(caption);
        tile->setTag(i + 1);
        window->addSubview(tile);
    }

    auto counter = label({10, 500, 150, 30}, "点击次数：0", Font::systemFont(14), Color::black());
    window->addSubview(counter);
    auto button = make<View>(Rect{170, 498, 70, 34});
    button->setBackgroundColor(Color::rgb255(40, 140, 220));
    button->setCornerRadius(6);
    auto buttonTitle = label({0, 0, 70, 34}, "点我", Font::boldSystemFont(15), Color::whiteColor());
    buttonTitle->setTextAlignment(TextAlignment::Center);
    button->addSubview(buttonTitle);
    // Shared, so that copies of the handler still add to one count. The handler holds the button
    // weakly because the button keeps the recogniser that holds the handler; a strong pointer
    // would close a cycle.
    auto taps = std::make_shared<int>(0);
    std::weak_ptr<Label> weakCounter = counter;
    std::weak_ptr<View> weakButton = button;
    button->addGestureRecognizer(make<TapGestureRecognizer>([taps, weakCounter, weakButton](GestureRecognizer&) {
        if (auto c = weakCounter.lock()) c->setText("点击次数：" + std::to_string(++*taps));
        if (auto b = weakButton.lock()) {
            b->setAlpha(0.4);
            View::animate(0.3, [b] { b->setAlpha(1); });
        }
    }));
    window->addSubview(button);

    // A spinner that turns forever, restarted when the platform removes its turn.
    auto spinner = make<View>(Rect{260, 500, 30, 30});
    spinner->setBackgroundColor(Color::rgb255(250, 180, 40));
    spinner->setCornerRadius(4);
    window->addSubview(spinner);
    auto turn = make<BasicAnimation>("transform.rotation.z");
    turn->to = 2 * M_PI;
    turn->duration = 0.8;
    // With linear timing over a full turn, each repeat starts at the angle and speed where the
    // last one ended, so the loop shows no seam.
    turn->curve = TimingCurve::linear();
    turn->repeatCount = Animation::kForever;
    spinner->layer()->addAnimation(turn, "rotation");

    auto box = make<TextBox>(Rect{10, 540, 300, 24});
    box->setBackgroundColor(Color::whiteColor());
    box->setBorderWidth(1);
    box->setBorderColor(Color::white(0.7));
    box->setUserInteractionEnabled(true);
    box->setFont(Font::systemFont(13));
    window->addSubview(box);
}

}  // namespace platform::demo
