// The effects as a user sees them, on the stand-in camera's picture: every filter of the
// catalogue, and a sticker placed, turned, scaled and moved on a 480-point screen, then burned
// into the recorded frame where the screen showed it. Each run checks what the pictures show;
// with TAVO_SCREENSHOT_DIR naming a folder it also writes them there:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/recording
//     build/tests/app/recording/effects/effects_tests --gtest_filter='EffectScreenshot*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "app/recording/effects/QuorStickerView.h"
#include "app/recording/effects/VQFilterConfig.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "app/recording/effects/VQPicture.h"
#include "platform/foundation/Singleton.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/PixelReader.h"
#include "platform/gl/YuvFrameSource.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/media/SyntheticPattern.h"
#include "platform/ui/PreviewView.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::GLSize;
using platform::Point;
using platform::Rect;

constexpr GLSize kFrame{480, 640};
// The stand-in camera's picture at a moment when its square is clear of the digits.
constexpr int kFrameIndex = 40;

const char* const kFilterNames[] = {"原图 yuantu",  "卖萌 maimeng", "温暖 wennuan", "霓虹 nihong",    "黑白 heibai",
                                    "怀旧 huaijiu", "素描 sumiao",  "水彩 shuicai", "荧光 yingguang", "猫眼 maoyan",
                                    "诡异 guiyi",   "底片 dipian",  "搞怪 gaoguai", "广角 guangjiao"};

class EffectScreenshotTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        context = platform::ProcessingContext::shared();
        ASSERT_TRUE(context);
        if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"); folder && *folder) folder_ = folder;
    }
    void TearDown() override {
        UiTestWorld::TearDown();
        context->framebufferCache().purge();
    }

    // The stand-in camera's frame through a filter type (or none), as the recording reads it.
    std::vector<std::uint8_t> cameraThrough(int type) {
        auto planes = platform::SyntheticPattern::frame(kFrame.width, kFrame.height, kFrameIndex, false);
        auto camera = *platform::YuvFrameSource::make(context);
        auto out = *platform::Filter::make<platform::PixelReader>(context, false);
        auto stages = VQFilterConfig::filterWithType(type);
        EXPECT_TRUE(stages);
        if (!stages) return {};
        camera->addTarget(stages->front().input);
        stages->back().output->addTarget(out);
        platform::NV12Frame frame{kFrame, planes.data(), kFrame.width, planes.data() + kFrame.width * kFrame.height,
                                  kFrame.width};
        EXPECT_TRUE(camera->processFrame(frame, platform::YuvRange::Video, platform::YuvMatrix::BT709, 1));
        GLSize size;
        auto pixels = out->lastPixels(&size);
        EXPECT_EQ(size, kFrame);
        return pixels;
    }

    static std::shared_ptr<platform::Image> imageOf(const std::vector<std::uint8_t>& rgba, GLSize size) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const std::uint8_t* p = &rgba[(std::size_t(y) * size.width + x) * 4];
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                    std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            }
        cairo_surface_mark_dirty(surface);
        auto image = platform::Image::fromSurface(surface, 1);
        cairo_surface_destroy(surface);
        return image;
    }

    void write(const platform::Image& image, const std::string& name) {
        if (folder_.empty()) return;
        std::filesystem::create_directories(folder_);
        EXPECT_TRUE(image.writePng(folder_ / (name + ".png")));
    }
    void shoot(const std::string& name) {
        if (!folder_.empty()) write(*frame(), name);
    }

    std::shared_ptr<platform::ProcessingContext> context;
    std::filesystem::path folder_;
};

double spread(const std::vector<std::uint8_t>& rgba) {
    double sum = 0, squares = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c, ++n) {
            sum += rgba[i + c];
            squares += double(rgba[i + c]) * rgba[i + c];
        }
    double mean = sum / double(n);
    return std::sqrt(squares / double(n) - mean * mean);
}

TEST_F(EffectScreenshotTest, EveryFilterChangesTheCameraPictureAndLeavesAPictureToSee) {
    auto original = cameraThrough(0);
    ASSERT_EQ(original.size(), std::size_t(kFrame.width) * kFrame.height * 4);
    // Tiles of a sheet, five across, each named under its picture.
    constexpr double kTileWidth = 180, kTileHeight = 240, kCaption = 30, kGap = 8;
    const int columns = 5, rows = (VQFilterConfig::kFilterCount + columns - 1) / columns;
    const int sheetWidth = int(columns * (kTileWidth + kGap) + kGap);
    const int sheetHeight = int(rows * (kTileHeight + kCaption + kGap) + kGap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.13);
    cairo_paint(cr);
    for (int type = 0; type < VQFilterConfig::kFilterCount; ++type) {
        auto pixels = type == 0 ? original : cameraThrough(type);
        ASSERT_EQ(pixels.size(), original.size()) << type;
        EXPECT_GT(spread(pixels), 10) << kFilterNames[type] << ": a picture, not a flat colour";
        if (type > 0) {
            EXPECT_NE(pixels, original) << kFilterNames[type];
        }
        double x = kGap + (type % columns) * (kTileWidth + kGap),
               y = kGap + (type / columns) * (kTileHeight + kCaption + kGap);
        imageOf(pixels, kFrame)->draw(cr, {x, y, kTileWidth, kTileHeight});
        platform::GraphicsContext context(cr);
        platform::TextLayout caption;
        caption.setText(kFilterNames[type]);
        caption.setFont(platform::Font::boldSystemFont(15));
        caption.setWidth(kTileWidth);
        caption.setAlignment(platform::TextAlignment::Center);
        context.drawText(caption, {x, y + kTileHeight + 5}, platform::Color::whiteColor());
    }
    cairo_destroy(cr);
    auto image = platform::Image::fromSurface(sheet, 1);
    cairo_surface_destroy(sheet);
    write(*image, "effects-filters");
}

// A sticker turned, scaled and moved with one finger over the camera's picture on a 480-point
// screen; the recorded frame then carries it at the same place, size and angle.
TEST_F(EffectScreenshotTest, AStickerTurnedScaledAndMovedIsBurnedWhereTheScreenShowsIt) {
    platform::Screen::setHeight(480);
    window->setFrame({0, 0, 320, 480});
    renderer.resize({320, 480}, 2);
    auto camera = cameraThrough(0);
    auto preview = platform::make<platform::PreviewView>(Rect{0, 0, 320, 480});
    preview->setFillMode(platform::PreviewFillMode::Fill);
    window->addSubview(preview);
    ASSERT_TRUE(preview->frameInlet()->displayFrame(camera, kFrame.width, kFrame.height));
    platform::RunLoop::main().drain();

    auto sticker = platform::make<QuorStickerView>(Rect{70, 150, 180, 180});
    auto sun = platform::imageNamed("stickers_03");
    sticker->setContentView(platform::make<platform::ImageView>(sun));
    sticker->contentView()->setFrame(sticker->bounds().insetBy(10, 10));
    window->addSubview(sticker);
    shoot("effects-sticker-1-placed");

    // Round the centre by 40 degrees with the turning handle, at its distance.
    platform::testing::Finger finger(*clock);
    const double radius = std::hypot(75.0, 75.0);
    auto around = [&](double degrees, double distance) {
        double a = degrees * std::numbers::pi / 180;
        return Point{160 + distance * std::cos(a), 240 + distance * std::sin(a)};
    };
    finger.down(around(45, radius));
    for (int degrees = 47; degrees <= 85; degrees += 2)
        finger.move(around(degrees - 2, radius), around(degrees, radius), 1);
    finger.up(around(85, radius));
    double turned = std::atan2(sticker->transform().b, sticker->transform().a);
    EXPECT_NEAR(turned, 40 * std::numbers::pi / 180, 1e-6);
    shoot("effects-sticker-2-turned");

    // Outwards along the handle's direction: larger, the angle kept.
    double before = sticker->bounds().width();
    Point handle = sticker->convertPointToView({before - 15, before - 15}, nullptr);
    double outwards = std::atan2(handle.y - 240, handle.x - 160) * 180 / std::numbers::pi;
    double reach = std::hypot(handle.x - 160, handle.y - 240);
    finger.down(handle);
    for (int step = 1; step <= 20; ++step)
        finger.move(around(outwards, reach + 3 * (step - 1)), around(outwards, reach + 3 * step), 1);
    finger.up(around(outwards, reach + 60));
    // Along the diagonal each side grows by the step over √2, from the move that starts the drag on.
    EXPECT_NEAR(sticker->bounds().width(), before + 16 * 3 / std::numbers::sqrt2, 1e-6);
    EXPECT_NEAR(std::atan2(sticker->transform().b, sticker->transform().a), turned, 1e-6);
    shoot("effects-sticker-3-scaled");

    // Dragged by its picture up and to the left.
    finger.drag({160, 240}, {120, 200});
    EXPECT_LT(sticker->center().x, 160);
    shoot("effects-sticker-4-moved");

    // The recording's frame: the picture made from the view's state, laid over the camera frame.
    const auto& t = sticker->transform();
    double angle = std::acos(std::clamp(t.a, -1.0, 1.0));
    if (t.b < 0) angle = -angle;
    auto content = sticker->contentView()->frame().size;
    auto burned = VQPicture::make(sun, sticker->center(), angle, content, {320, 480}, context);
    ASSERT_TRUE(burned);
    auto blend = *platform::Filter::make<VQOverlayBlendFilter>(context);
    auto frameSource = *platform::PictureSource::make(context, kFrame, camera);
    auto out = *platform::Filter::make<platform::PixelReader>(context, false);
    frameSource->addTarget(blend);
    (*burned)->addTarget(blend);
    blend->addTarget(out);
    EXPECT_TRUE((*burned)->processImage());
    context->waitUntilIdle();
    frameSource->processImage();
    GLSize size;
    auto recorded = out->lastPixels(&size);
    ASSERT_EQ(size, kFrame);
    write(*imageOf(recorded, size), "effects-sticker-5-recorded");

    // Points of the sun on the screen against the same points of the recorded frame: the
    // screen shows the frame filled in, 4/3 pixels a point, 20 points cut off each side.
    sticker->hideEditingHandles();
    auto screen = frame();
    double side = content.width;
    for (Point offset : {Point{0, 0}, Point{0, -0.25}, Point{0, 0.25}, Point{-0.25, 0}, Point{0.25, 0}}) {
        Point inSticker{sticker->bounds().width() / 2 + offset.x * side,
                        sticker->bounds().height() / 2 + offset.y * side};
        Point onScreen = sticker->convertPointToView(inSticker, nullptr);
        platform::Color shown = screen->pixel(int(onScreen.x * 2), int(onScreen.y * 2));
        const std::uint8_t* p =
            &recorded[(std::size_t(onScreen.y * 4 / 3) * kFrame.width + std::size_t((onScreen.x + 20) * 4 / 3)) * 4];
        EXPECT_TRUE(platform::testing::near(shown, platform::Color::rgb255(p[0], p[1], p[2]), 0.08))
            << "at " << offset.x << ", " << offset.y << ": screen " << shown.red << " " << shown.green << " "
            << shown.blue << ", recorded " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
    // Far from the sticker the recorded frame is the camera's.
    EXPECT_EQ(std::vector<std::uint8_t>(recorded.end() - 400, recorded.end()),
              std::vector<std::uint8_t>(camera.end() - 400, camera.end()));
}

}  // namespace
}  // namespace tavo::testing
