// The sticker picture read back from the GPU: where a sticker lands on the recording canvas
// (centre, turn, scale, both canvas sizes, the canvas drawn with y upwards yet read top row
// first), what it refuses, and how it hands itself to its targets.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <numbers>

#include "app/recording/effects/VQFilterConfig.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "app/recording/effects/VQPicture.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/gl/CropFilter.h"
#include "platform/graphics/BundleImages.h"
#include "tests/app/recording/effects/EffectsTest.h"

namespace tavo::testing {
namespace {

namespace gl = platform::gltest;
using platform::GLSize;
using platform::Image;
using platform::Point;
using platform::Size;

using Rgba = std::array<int, 4>;
// Kept as ints so that -1 can stand for a picture that never came, a value no texel can have.
// Clear is zero in all four channels because the canvas holds premultiplied colour.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

// A square sticker whose quarters tell every turn and mirror apart: red at the top left, green
// at the top right, blue at the bottom left, white at the bottom right.
std::shared_ptr<Image> quarteredSticker() {
    // Starts all red and paints over three quarters, which leaves red at the top left; cairo
    // counts y downwards, so y = 32 begins the lower half.
    auto image = Image::filled({64, 64}, 1, platform::Color::rgb(1, 0, 0));
    cairo_t* cr = cairo_create(image->surface());
    auto quarter = [&](double x, double y, double r, double g, double b) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_rectangle(cr, x, y, 32, 32);
        cairo_fill(cr);
    };
    quarter(32, 0, 0, 1, 0);
    quarter(0, 32, 0, 0, 1);
    quarter(32, 32, 1, 1, 1);
    // Releases the drawing context only; the surface still belongs to the image, which is
    // returned.
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

class StickerPictureTest : public EffectsTest {
protected:
    // What the picture delivers, read back top row first.
    std::vector<std::uint8_t> canvasOf(const std::shared_ptr<VQPicture>& sticker, GLSize* size) {
        // Attaches a new reader before processing. processImage only queues the delivery, so the
        // wait is needed before the pixels are read. Each call leaves its reader attached to the
        // sticker.
        auto out = reader();
        sticker->addTarget(out);
        EXPECT_TRUE(sticker->processImage());
        context->waitUntilIdle();
        return out->lastPixels(size);
    }
    // Cuts fractional positions down to the texel that holds them. There is no bounds check, so x
    // and y must lie inside the picture.
    static Rgba at(const std::vector<std::uint8_t>& pixels, GLSize size, double x, double y) {
        const std::uint8_t* p = &pixels[(std::size_t(y) * size.width + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Allows 2 levels in each channel, alpha included, to leave room for the GPU's filtering and
    // rounding.
    static bool near(Rgba a, Rgba b) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(a[c] - b[c]) > 2) return false;
        return true;
    }
};

// One case: the centre and sizes given in screen points, and the place where the sticker must
// appear in canvas pixels.
struct Placement {
    const char* what;
    Point center;
    double angle;
    Size content;
    Size screen;
    GLSize canvas;
    Point expectedCenter;  // on the canvas, top row first
    double side;           // the sticker's side on the canvas
};

TEST_F(StickerPictureTest, TheStickerLandsWhereTheScreenShowsIt) {
    // The canvas's long side over the screen's, about 1.127 pixels to a point. At that scale the
    // canvas is 426 points across but the screen only 320, so it has a band of 53 points on each
    // side: a centre at x = 50 lands at 103 * 1.127, about 116.
    const double g568 = 640.0 / 568;
    // The first three rows scale by 640 / 480. A 320-point width then fills 426.67 of 480 pixels,
    // leaving 26.67 on each side, so the centre (100, 120) lands at 133.33 + 26.67 = 160 across
    // and 160 down, and a 60-point side becomes 80 pixels.
    const Placement rows[] = {
        {"centre of a 480-point screen", {160, 240}, 0, {60, 60}, {320, 480}, {480, 640}, {240, 320}, 80},
        {"high and left of a 480-point screen", {100, 120}, 0, {60, 60}, {320, 480}, {480, 640}, {160, 160}, 80},
        {"low and right, larger", {250, 400}, 0, {120, 120}, {320, 480}, {480, 640}, {360, 533.33}, 160},
        {"a 568-point screen in its band",
         {50, 100},
         0,
         {60, 60},
         {320, 568},
         {480, 640},
         {g568 * (50 + (480 / g568 - 320) / 2), g568 * 100},
         60 * g568},
        {"a landscape screen",
         {284, 40},
         0,
         {60, 60},
         {568, 320},
         {640, 480},
         {g568 * 284, g568 * (40 + (480 / g568 - 320) / 2)},
         60 * g568},
    };
    auto image = quarteredSticker();
    for (const auto& row : rows) {
        auto sticker = VQPicture::make(image, row.center, row.angle, row.content, row.screen, context);
        ASSERT_TRUE(sticker) << row.what << ": " << sticker.error().description();
        GLSize size;
        auto pixels = canvasOf(*sticker, &size);
        // An ASSERT, because the positions read below would be meaningless, or outside the
        // picture, at another size.
        ASSERT_EQ(size, row.canvas) << row.what;
        EXPECT_EQ((*sticker)->outputImageSize(), row.canvas) << row.what;
        EXPECT_NEAR((*sticker)->canvasCenter().x, row.expectedCenter.x, 0.01) << row.what;
        // canvasCenter counts y upwards while the expected centre counts from the top row, so it
        // is flipped here: an expected 160 on a canvas 640 high is stored as 480.
        EXPECT_NEAR(row.canvas.height - (*sticker)->canvasCenter().y, row.expectedCenter.y, 0.01) << row.what;
        EXPECT_NEAR((*sticker)->scaledImageSize().width, row.side, 0.01) << row.what;
        // The picture's own size stays as it was however large the sticker is drawn.
        EXPECT_EQ((*sticker)->imagePixelSize(), (GLSize{64, 64})) << row.what;
        // A quarter of the side inside each quarter, and a few pixels beyond each edge.
        double q = row.side / 4, cx = row.expectedCenter.x, cy = row.expectedCenter.y;
        EXPECT_TRUE(near(at(pixels, size, cx - q, cy - q), kRed)) << row.what << ": top left";
        EXPECT_TRUE(near(at(pixels, size, cx + q, cy - q), kGreen)) << row.what << ": top right";
        EXPECT_TRUE(near(at(pixels, size, cx - q, cy + q), kBlue)) << row.what << ": bottom left";
        EXPECT_TRUE(near(at(pixels, size, cx + q, cy + q), kWhite)) << row.what << ": bottom right";
        // Two pixels inside and outside the edge: near enough to catch a wrong scale, yet clear of
        // the edge texels that filtering blends. For a side of 80 that is 38 and 42 from the
        // centre.
        double edge = row.side / 2 - 2, beyond = row.side / 2 + 2;
        EXPECT_TRUE(near(at(pixels, size, cx - edge, cy + q), kBlue)) << row.what << ": inside the left edge";
        EXPECT_TRUE(near(at(pixels, size, cx + q, cy + edge), kWhite)) << row.what << ": inside the bottom edge";
        EXPECT_TRUE(near(at(pixels, size, cx - beyond, cy), kClear)) << row.what << ": beyond the left edge";
        EXPECT_TRUE(near(at(pixels, size, cx, cy + beyond), kClear)) << row.what << ": below the bottom edge";
        EXPECT_TRUE(near(at(pixels, size, 2, 2), kClear)) << row.what << ": the canvas's corner";
    }
}

TEST_F(StickerPictureTest, TheStickerTurnsClockwiseOnTheCanvasAsOnTheScreen) {
    struct Turn {
        double angle;
        Rgba atTopLeft, atTopRight, atBottomLeft, atBottomRight;
    };
    const double pi = std::numbers::pi;
    // A clockwise quarter turn takes the top left quarter to the top right, and so on round.
    const Turn turns[] = {{0, kRed, kGreen, kBlue, kWhite},
                          {pi / 2, kBlue, kRed, kWhite, kGreen},
                          {pi, kWhite, kBlue, kGreen, kRed},
                          {-pi / 2, kGreen, kWhite, kRed, kBlue}};
    auto image = quarteredSticker();
    for (const auto& turn : turns) {
        auto sticker = VQPicture::make(image, {160, 240}, turn.angle, {60, 60}, {320, 480}, context);
        ASSERT_TRUE(sticker);
        GLSize size;
        auto pixels = canvasOf(*sticker, &size);
        // The centre lands at (240, 320) with a side of 80, so 20 pixels each way is the middle of
        // a quarter.
        EXPECT_TRUE(near(at(pixels, size, 220, 300), turn.atTopLeft)) << turn.angle;
        EXPECT_TRUE(near(at(pixels, size, 260, 300), turn.atTopRight)) << turn.angle;
        EXPECT_TRUE(near(at(pixels, size, 220, 340), turn.atBottomLeft)) << turn.angle;
        EXPECT_TRUE(near(at(pixels, size, 260, 340), turn.atBottomRight)) << turn.angle;
    }
    // An eighth of a turn stands the square on its corner: its corners reach half the diagonal
    // straight above the centre, where the straight square ends at half its side.
    auto diamond = VQPicture::make(image, {160, 240}, pi / 4, {60, 60}, {320, 480}, context);
    ASSERT_TRUE(diamond);
    GLSize size;
    auto pixels = canvasOf(*diamond, &size);
    // A point 52 above the centre is outside the straight square, which ends at 40, but inside the
    // turned one. The check asks only that something is painted there.
    EXPECT_FALSE(near(at(pixels, size, 240, 320 - 52), kClear));      // side 80: half diagonal 56.6
    // 36 across plus 36 up makes 72, past the diamond's 56.6, though the straight square would
    // cover this point. Together the two checks rule out a sticker that was not turned or was
    // merely enlarged.
    EXPECT_TRUE(near(at(pixels, size, 240 - 36, 320 - 36), kClear));  // where the straight corner was
}

TEST_F(StickerPictureTest, TheBlendBurnsTheStickerIntoTheFrameWhereItWasPlaced) {
    auto blend = *platform::Filter::make<VQOverlayBlendFilter>(context);
    auto frame = picture(gl::solidPicture({480, 640}, 0, 0, 255, 255));
    auto sticker = VQPicture::make(quarteredSticker(), {100, 120}, 0, {60, 60}, {320, 480}, context);
    ASSERT_TRUE(sticker);
    auto out = reader();
    // The frame goes in first and is therefore the base. The sticker is delivered and waited for
    // before the frame is processed, because the frame's arrival draws the blend.
    frame->addTarget(blend);
    (*sticker)->addTarget(blend);
    blend->addTarget(out);
    EXPECT_TRUE((*sticker)->processImage());
    context->waitUntilIdle();
    frame->processImage();
    GLSize size;
    auto pixels = out->lastPixels(&size);
    ASSERT_EQ(size, (GLSize{480, 640}));
    // The centre (100, 120) lands at (160, 160) with a side of 80, so the sticker covers 120 to
    // 200 both ways. The two points lie in its red and white quarters, and (240, 320) is well
    // outside it.
    EXPECT_TRUE(near(at(pixels, size, 140, 140), kRed));
    EXPECT_TRUE(near(at(pixels, size, 180, 180), kWhite));
    EXPECT_TRUE(near(at(pixels, size, 240, 320), kBlue));  // the frame itself
}

TEST_F(StickerPictureTest, APictureThatCannotBeLoadedOrPlacedIsNeverMade) {
    struct Row {
        const char* what;
        std::shared_ptr<Image> image;
        Point center;
        Size screen;
    };
    const double nan = std::nan("");
    const Row rows[] = {
        {"no picture", nullptr, {160, 240}, {320, 480}},
        {"an empty picture", std::make_shared<Image>(), {160, 240}, {320, 480}},
        {"the bundle's placeholder", platform::BundleImages::placeholder(), {160, 240}, {320, 480}},
        {"a centre that is not a number", quarteredSticker(), {nan, 240}, {320, 480}},
        {"no screen", quarteredSticker(), {160, 240}, {0, 0}},
    };
    // Taken after the rows are built, so that only the refused calls can change it: a refusal must
    // not leave a framebuffer behind.
    int framebuffers = platform::Framebuffer::liveObjectCount();
    for (const auto& row : rows)
        EXPECT_FALSE(VQPicture::make(row.image, row.center, 0, {60, 60}, row.screen, context)) << row.what;
    EXPECT_EQ(platform::Framebuffer::liveObjectCount(), framebuffers);
}

// The camera leaves its blend out when the sticker picture cannot be made; a blend whose
// sticker never comes would hold every frame back and leave the preview and the file black.
TEST_F(StickerPictureTest, AStickerThatCannotBeLoadedLeavesTheChainWithoutItsBlend) {
    auto folder = platform::paths::tmp() / "effects-broken-sticker";
    std::filesystem::create_directories(folder / "images");
    // Half the file is written, so its beginning is a proper PNG but the picture data breaks off;
    // the file is found and yet cannot be decoded.
    auto png = quarteredSticker()->pngData();
    std::ofstream(folder / "images" / "stickers_03@2x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size() / 2));  // cut short
    // The resource folder is shared by the whole process, so the old one is kept and put back as
    // soon as the stickers have been read; later tests would otherwise look in the broken folder.
    auto resources = platform::paths::resources();
    platform::paths::setResources(folder);
    platform::testing::resetWorld();
    auto stickers = VQFilterConfig::defaultImageOfPasters();
    platform::paths::setResources(resources);
    // Index 2 counts from zero and is the sticker numbered 03, the file cut short above.
    auto sticker = VQPicture::make(stickers[2], {160, 240}, 0, {160, 160}, {320, 480}, context);
    EXPECT_FALSE(sticker);

    // Builds the whole chain anew, from the filter stages through the optional blend to the crop,
    // sends one yellow frame and returns one texel. If nothing arrives it returns -1 in each
    // channel, which sets a missing picture apart from a black one.
    auto chainDelivers = [&](bool withBlend) {
        auto stages = VQFilterConfig::filterWithType(11);
        auto crop = *platform::Filter::make<platform::CropFilter>(context, platform::CropRegion{0, 0.25f, 1, 0.5f});
        std::shared_ptr<platform::Filter> blend;
        if (withBlend) {
            // Nothing is attached as the blend's second input, which is just the state that a
            // sticker that was never made would leave.
            blend = *platform::Filter::make<VQOverlayBlendFilter>(context);
            stages->back().output->addTarget(blend);
            blend->addTarget(crop);
        } else {
            stages->back().output->addTarget(crop);
        }
        auto out = reader();
        crop->addTarget(out);
        auto camera = picture(gl::solidPicture({480, 640}, 255, 255, 0, 255));
        camera->addTarget(stages->front().input);
        camera->processImage();
        GLSize size;
        auto pixels = out->lastPixels(&size);
        return pixels.empty() ? Rgba{-1, -1, -1, -1} : at(pixels, size, 10, 10);
    };
    EXPECT_TRUE(near(chainDelivers(false), kBlue));  // the negative of yellow, cropped
    // Compared exactly, not with near, since -1 is within near's tolerance of a black and
    // transparent texel.
    EXPECT_EQ(chainDelivers(true), (Rgba{-1, -1, -1, -1}));
}

TEST_F(StickerPictureTest, OneDeliveryRunsAtATime) {
    auto sticker = *VQPicture::makeWithImage(quarteredSticker(), false, context);
    std::promise<void> release;
    // A shared future can be copied, so the queued task holds its own copy by value.
    auto held = release.get_future().share();
    context->async([held] { held.wait(); });  // the queue is busy until released
    int completions = 0;
    EXPECT_TRUE(sticker->processImageWithCompletionHandler([&] { ++completions; }));
    // Refused while the first delivery is still waiting in the queue. A refused call must drop its
    // handler as well, which is why the count below is 1 and not 2.
    EXPECT_FALSE(sticker->processImageWithCompletionHandler([&] { ++completions; }));
    EXPECT_FALSE(sticker->processImage());
    // Must come before the wait: the queue cannot become idle while its task is still held.
    release.set_value();
    // Needed before the count is read, as the handler runs with the queued delivery and not inside
    // the call.
    context->waitUntilIdle();
    EXPECT_EQ(completions, 1);
    // Accepted again once the first delivery is over, so the refusal lasts only as long as the
    // work does.
    EXPECT_TRUE(sticker->processImageWithCompletionHandler([&] { ++completions; }));
    context->waitUntilIdle();
    EXPECT_EQ(completions, 2);
}

// Made without a placement, the picture keeps its own 64 by 64 size instead of a canvas. Targets
// attached before processing wait for it; later ones are served when they are added.
TEST_F(StickerPictureTest, ATargetAddedAfterProcessingGetsThePictureAtOnceUntilTheTargetsAreCleared) {
    auto sticker = *VQPicture::makeWithImage(quarteredSticker(), false, context);
    EXPECT_EQ(sticker->outputImageSize(), (GLSize{64, 64}));
    auto before = reader();
    sticker->addTarget(before);
    EXPECT_TRUE(before->lastPixels().empty());
    EXPECT_TRUE(sticker->processImage());
    context->waitUntilIdle();
    auto late = reader();
    sticker->addTarget(late);
    GLSize size;
    // Read without a wait, since addTarget itself must already have handed the picture over.
    auto pixels = late->lastPixels(&size);
    ASSERT_EQ(size, (GLSize{64, 64}));
    EXPECT_TRUE(near(at(pixels, size, 10, 10), kRed));
    sticker->removeAllTargets();
    // Clearing the targets also takes back the processed state, so a target added afterwards gets
    // nothing until the picture is processed again.
    EXPECT_FALSE(sticker->processed());
    auto afterClearing = reader();
    sticker->addTarget(afterClearing);
    EXPECT_TRUE(afterClearing->lastPixels().empty());
}

TEST_F(StickerPictureTest, PicturesComeFromDataAndFromFilesOfTheAppsOwnFolders) {
    auto png = quarteredSticker()->pngData();
    auto fromData = VQPicture::makeWithData(png, true, context);
    ASSERT_TRUE(fromData);
    EXPECT_EQ((*fromData)->outputImageSize(), (GLSize{64, 64}));
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes give the picture's size but
    // none of its pixels; a loader content with the header alone would wrongly accept this.
    EXPECT_FALSE(VQPicture::makeWithData(platform::Bytes(png.begin(), png.begin() + 40), false, context));

    auto file = platform::paths::tmp() / "effects-sticker.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    EXPECT_TRUE(VQPicture::makeWithURL("file://" + file.string(), context));
    // A plain path without a scheme is accepted just like a file address.
    EXPECT_TRUE(VQPicture::makeWithURL(file.string(), context));
    EXPECT_FALSE(VQPicture::makeWithURL("file:///etc/hostname", context));
    // The path begins with the app's own temporary folder but climbs out of it, so a check that
    // merely compared beginnings would let it in.
    EXPECT_FALSE(
        VQPicture::makeWithURL("file://" + (platform::paths::tmp() / ".." / ".." / "x.png").string(), context));
    EXPECT_FALSE(VQPicture::makeWithURL("http://127.0.0.1/sticker.png", context));
}

}  // namespace
}  // namespace tavo::testing
