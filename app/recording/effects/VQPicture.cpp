/*
 * Keeps a still picture as a GPU texture and hands it to its targets as a frame. Each make
 * function ends in upload; make first paints the sticker, placed and turned, onto a transparent
 * canvas, while the others upload the picture as it is. processImage queues the delivery on the
 * context. A target added after that is served at once, until removeAllTargets clears the mark and
 * processImage has to be called again.
 */
#include "app/recording/effects/VQPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/recording/effects/VQTwoInputFilter.h"
#include "app/services/FileUrl.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Paths.h"
#include "platform/gl/GLError.h"
#include "platform/gl/PictureSource.h"

namespace tavo {

using platform::GLSize;
using platform::Image;
using platform::Point;
using platform::Result;
using platform::Size;

namespace {

// Null is tested first, so makeWithData can pass on whatever the decoder returns.
Result<void> loaded(const std::shared_ptr<Image>& image) {
    if (!image || image->isEmpty() || image->isPlaceholder() || image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        return platform::glFailure("sticker picture not loaded");
    return {};
}

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

}  // namespace

VQPicture::VQPicture(Context context, std::shared_ptr<platform::Framebuffer> texture)
    : ImageOutput(std::move(context)), texture_(std::move(texture)) {}

VQPicture::~VQPicture() {
    // The reference is let go inside the context's sync, because a GL texture has to be deleted
    // where its context is current.
    auto texture = std::move(texture_);
    context_->sync([&] { texture.reset(); });
}

Result<std::shared_ptr<VQPicture>> VQPicture::upload(const Image& picture, bool smoothly, Context context) {
    if (!context) return platform::glFailure("no processing context");
    auto texture = platform::PictureSource::texture(context, {picture.pixelWidth(), picture.pixelHeight()},
                                                    picture.premultipliedRGBA(), smoothly);
    if (!texture) return texture.error();
    auto made = std::make_shared<VQPicture>(std::move(context), std::move(*texture));
    made->imagePixelSize_ = made->texture_->size();
    return made;
}

Result<std::shared_ptr<VQPicture>> VQPicture::make(const std::shared_ptr<Image>& image, Point center, double angle,
                                                   Size imageSize, Size bgSize, Context context) {
    if (auto ready = loaded(image); !ready) return ready.error();
    // Tested before the sizes because NaN would slip past them: every ordered comparison with NaN
    // is false.
    if (!finite({center.x, center.y, angle, imageSize.width, imageSize.height, bgSize.width, bgSize.height}) ||
        bgSize.width <= 0 || bgSize.height <= 0)
        return platform::glFailure("sticker placement out of bounds");

    // A square screen counts as landscape, since the width must be strictly smaller for portrait.
    GLSize canvas =
        bgSize.width < bgSize.height ? VQTwoInputFilter::kPortraitCanvas : VQTwoInputFilter::kLandscapeCanvas;
    const double canvasWidth = canvas.width, canvasHeight = canvas.height;
    // The screen fitted into the canvas and centred.
    double g = std::min(canvasWidth / bgSize.width, canvasHeight / bgSize.height);
    Size scaled{imageSize.width * g, imageSize.height * g};
    // Adds the margin that centring leaves, in screen points, then scales. If the canvas were 480
    // × 640 and the screen 320 × 480, g would be 4/3 and the canvas 360 points wide, so a centre
    // at 160 moves to 180 and lands on x = 240, the middle.
    double x = g * (center.x + (canvasWidth / g - bgSize.width) / 2);
    double y = canvasHeight - g * (center.y + (canvasHeight / g - bgSize.height) / 2);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_t* cr = cairo_create(surface);
    // The canvas is laid out with y upwards from its bottom edge; its first row in memory is its top.
    cairo_translate(cr, 0, canvasHeight);
    cairo_scale(cr, 1, -1);
    // From the corner that is the bottom left before the turn, half a square's diagonal away
    // from the centre: the sticker is taken as square, as the sticker view keeps it.
    double reach = scaled.width * std::numbers::sqrt2 / 2;
    // For a width of 100 and no turn, reach is 70.7 and the corner lies at (-50, -50) from the
    // centre. A quarter turn moves it to (-50, 50), the top left, as a clockwise turn on the
    // screen does.
    double corner = -3 * std::numbers::pi / 4 - angle;
    cairo_translate(cr, x + reach * std::cos(corner), y + reach * std::sin(corner));
    // The angle is negated because a positive turn is clockwise on a screen with y downwards but
    // anticlockwise in this upward space.
    cairo_rotate(cr, -angle);
    // Upright in the upward space: the picture's top row at the top of its rectangle.
    cairo_translate(cr, 0, scaled.height);
    cairo_scale(cr, 1, -1);
    image->draw(cr, {0, 0, scaled.width, scaled.height});
    // Cairo keeps the first error in the context, so this one check covers the drawing calls
    // above; it has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    auto drawn = Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return platform::glFailure(std::string("sticker not drawn: ") + cairo_status_to_string(status));

    // The upload records the canvas as the pixel size; the source picture's own size replaces it
    // below.
    auto picture = upload(*drawn, false, std::move(context));
    if (!picture) return picture.error();
    (*picture)->canvasCenter_ = {x, y};
    (*picture)->scaledImageSize_ = scaled;
    (*picture)->imagePixelSize_ = {image->pixelWidth(), image->pixelHeight()};
    (*picture)->angle_ = angle;
    return picture;
}

Result<std::shared_ptr<VQPicture>> VQPicture::makeWithImage(const std::shared_ptr<Image>& image,
                                                            bool smoothlyScaleOutput, Context context) {
    if (auto ready = loaded(image); !ready) return ready.error();
    auto picture = upload(*image, smoothlyScaleOutput, std::move(context));
    if (picture) (*picture)->scaledImageSize_ = {double(image->pixelWidth()), double(image->pixelHeight())};
    return picture;
}

Result<std::shared_ptr<VQPicture>> VQPicture::makeWithData(const platform::Bytes& data, bool smoothlyScaleOutput,
                                                           Context context) {
    return makeWithImage(Image::decode(data), smoothlyScaleOutput, std::move(context));
}

Result<std::shared_ptr<VQPicture>> VQPicture::makeWithURL(const std::string& url, Context context) {
    const auto filePath = FileUrl::filePathOfUrl(url);
    // Text without "://" is taken as a plain path. The folder check below applies to both forms
    // and comes before the read.
    if (!filePath && url.find("://") != std::string::npos)
        return platform::glFailure("a picture is read from a file, not from " + url);
    const std::filesystem::path path = filePath.value_or(url);
    if (!platform::paths::isInside(path, platform::paths::home()) &&
        !platform::paths::isInside(path, platform::paths::resources()))
        return platform::glFailure("a picture outside the app's folders: " + path.string());
    auto data = platform::FileSystem::readFile(path);
    if (!data) return data.error();
    return makeWithData(*data, false, std::move(context));
}

bool VQPicture::processImage() { return processImageWithCompletionHandler(nullptr); }

bool VQPicture::processImageWithCompletionHandler(std::function<void()> completion) {
    processed_ = true;
    // While a delivery is pending a second request is refused with false, and its completion is
    // dropped without being called.
    if (delivering_.exchange(true)) return false;
    context_->async([self = shared_from_this(), completion = std::move(completion)] {
        auto links = self->targets_;  // a target may change the list while it draws
        for (const auto& link : links) self->deliver(link);
        // Cleared before the completion runs, so the completion may itself ask for the next
        // delivery.
        self->delivering_ = false;
        if (completion) completion();
    });
    return true;
}

void VQPicture::deliver(const Link& link) {
    if (!link.target->enabled() || link.target->shouldIgnoreUpdatesToThisTarget()) return;
    // Size and texture come before the frame notice, so the target has both when it is told to
    // act.
    link.target->setInputSize(texture_->size(), link.textureIndex);
    link.target->setInputFramebuffer(texture_, link.textureIndex);
    link.target->newFrameReadyAtTime(platform::kIndefiniteFrameTime, link.textureIndex);
}

void VQPicture::addTarget(const std::shared_ptr<platform::ImageInput>& target, int textureIndex) {
    ImageOutput::addTarget(target, textureIndex);
    // Before the first processImage a new target only joins the list; afterwards it would have
    // missed the delivery, so it gets its own and the call waits for it.
    if (!processed_) return;
    context_->sync([&] { deliver({target, textureIndex}); });
}

void VQPicture::removeAllTargets() {
    ImageOutput::removeAllTargets();
    processed_ = false;
}

}  // namespace tavo
