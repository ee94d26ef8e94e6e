/*
 * Turns a filter number into a linked chain of GPU stages, and supplies the filter icons and
 * sticker pictures. filterWithType checks the number and fetches the shared context, build picks
 * the recipe, and single or dreamy makes the stages. An error from making a stage travels back as
 * a Result and ends as one log line and no chain. The only lasting state is the overlay of type 1,
 * which dreamy creates, relinks and sends under one lock, so that later chains reuse it.
 */
#include "app/recording/effects/VQFilterConfig.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "app/recording/effects/VQColorEdgeFilter.h"
#include "app/recording/effects/VQSimpleColorFilter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/gl/ChannelGainFilter.h"
#include "platform/gl/ColorInvertFilter.h"
#include "platform/gl/ContrastFilter.h"
#include "platform/gl/ErosionFilter.h"
#include "platform/gl/FalseColorFilter.h"
#include "platform/gl/GLError.h"
#include "platform/gl/OverlayBlendFilter.h"
#include "platform/gl/PinchDistortionFilter.h"
#include "platform/gl/SketchFilter.h"
#include "platform/gl/SwirlFilter.h"
#include "platform/gl/TiltShiftFilter.h"
#include "platform/gl/VignetteFilter.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::ChainStage;
using platform::Filter;
using platform::ProcessingContext;
using platform::Result;

namespace {

using Stages = std::vector<ChainStage>;
using Context = std::shared_ptr<ProcessingContext>;

// The position is the filter type, so an entry moved here must move together with its case in
// build. One name too few would still compile and leave a null pointer at the end, and
// iconOfFilters builds a std::string from each entry, which a null pointer does not allow.
constexpr std::array<const char*, VQFilterConfig::kFilterCount> kFilterIcons = {
    "yuantu",  "maimeng",   "wennuan", "nihong", "heibai", "huaijiu", "sumiao",
    "shuicai", "yingguang", "maoyan",  "guiyi",  "dipian", "gaoguai", "guangjiao"};

constexpr const char* kWhiteOverlay = "filter_white_overlay";

// The faded-film look of type 5: output channel k is (r, g, b, a) · row k.
constexpr VQSimpleColorFilter::ColorMatrix kFadedFilmMatrix = {{{0.3588f, 0.7044f, 0.1368f, 0.0f},
                                                                {0.2990f, 0.5870f, 0.1140f, 0.0f},
                                                                {0.2392f, 0.4696f, 0.0912f, 0.0f},
                                                                {0.0f, 0.0f, 0.0f, 1.0f}}};

// The overlay picture of type 1, one per process, behind the lock that guards its creation.
struct SharedOverlay {
    // Covers the picture's links as well as the pointer: dreamy holds it from its first look at
    // the picture until the new chain is wired.
    std::mutex mutex;
    // Stays null after a failed load, so the next chain of type 1 tries again.
    std::shared_ptr<platform::PictureSource> picture;
};

std::shared_ptr<SharedOverlay> sharedOverlay() { return platform::sharedInstance<SharedOverlay>(); }

// Makes a one-stage chain. The settings are applied only to a stage that was really made, before
// the chain is handed out; an error passes through unchanged.
template <class Stage, class Configure>
Result<Stages> single(Result<std::shared_ptr<Stage>> made, Configure configure) {
    if (!made) return made.error();
    configure(**made);
    return Stages{*made};
}

template <class Stage>
Result<Stages> single(Result<std::shared_ptr<Stage>> made) {
    return single(std::move(made), [](Stage&) {});
}

Result<std::shared_ptr<platform::PictureSource>> overlayPicture(const Context& context) {
    auto image = platform::BundleImages::shared()->find(kWhiteOverlay);
    // An absent picture becomes an error here, which dreamy logs and survives, unlike an error
    // from one of its stages.
    if (!image || image->isEmpty()) return platform::glFailure(std::string("no picture \"") + kWhiteOverlay + "\"");
    return platform::PictureSource::make(context, {image->pixelWidth(), image->pixelHeight()},
                                         image->premultipliedRGBA(), true);
}

// Type 1: the colour filter, the white overlay laid over its frames, and a soft tilt-shift blur.
Result<Stages> dreamy(const Context& context) {
    auto color = Filter::make<VQSimpleColorFilter>(context);
    if (!color) return color.error();
    auto blend = Filter::make<platform::OverlayBlendFilter>(context);
    if (!blend) return blend.error();
    auto blur = platform::TiltShiftFilter::make(context, 1.0f);
    if (!blur) return blur.error();
    (*blur)->setTopFocusLevel(0.4f);
    (*blur)->setBottomFocusLevel(0.6f);

    // All three stages exist before the shared picture is touched, so a stage that cannot be made
    // leaves an earlier chain's overlay link alone. The local pointer is declared before the lock
    // guard and so outlives it, which keeps the mutex alive until it is released.
    auto shared = sharedOverlay();
    std::lock_guard lock(shared->mutex);
    if (shared->picture) {
        // The picture feeds one blend at a time: links to an earlier chain's blend are dropped
        // before the new one is added.
        shared->picture->removeAllTargets();
    } else if (auto made = overlayPicture(context)) {
        shared->picture = *made;
    } else {
        // A blend whose second input never comes holds every frame back: the look goes without
        // its overlay rather than the camera without a picture.
        platform::logError("recording", "filter 1 without its overlay: " + made.error().description());
        (*color)->addTarget(*blur);
        // Two stages here instead of three, so a caller should find the end of the chain from the
        // vector's last element and not from a fixed index.
        return Stages{*color, *blur};
    }
    (*color)->addTarget(*blend);
    shared->picture->addTarget(*blend);
    // Sent after the link is made, so that the new blend is among the targets that get the
    // overlay.
    shared->picture->processImage();
    (*blend)->addTarget(*blur);
    return Stages{*color, *blend, *blur};
}

// Expects a type already checked by filterWithType: the default case stands for 13, so 14 or -1
// would yield the pinch instead of an error.
Result<Stages> build(int type, const Context& context) {
    switch (type) {
        // The colour filter just as it is constructed; types 4 and 5 use the same class with other
        // settings.
        case 0: return single(Filter::make<VQSimpleColorFilter>(context));
        case 1: return dreamy(context);
        case 2: return single(Filter::make<platform::ContrastFilter>(context, 4.0f));
        case 3: return single(Filter::make<VQColorEdgeFilter>(context));
        case 4:
            return single(Filter::make<VQSimpleColorFilter>(context), [](VQSimpleColorFilter& filter) {
                filter.setContrast(1.1265f);
                filter.setSaturation(0.0f);
            });
        case 5:
            return single(Filter::make<VQSimpleColorFilter>(context), [](VQSimpleColorFilter& filter) {
                filter.setRed(1.15f);
                filter.setGreen(1.046f);
                filter.setBlue(1.0229886f);
                filter.setBrightness(-0.068965495f);
                filter.setContrast(0.79693484f);
                filter.setExposure(0.6973181f);
                filter.setSaturation(1.38f);
                filter.setIntensity(0.63218f);
                // The first three rows are one set of brightness weights (0.2990, 0.5870, 0.1140)
                // times 1.2, 1 and 0.8, so the matrix turns any colour into a warm-tinted grey: a
                // mid grey of 0.5 becomes (0.6, 0.5, 0.4).
                filter.setColorMatrix(kFadedFilmMatrix);
                filter.setVignetteEnd(1.4636f);
            });
        case 6:
            return single(Filter::make<platform::SketchFilter>(context),
                          [](platform::SketchFilter& filter) { filter.setEdgeStrength(1.0f); });
        case 7: return single(Filter::make<platform::ErosionFilter>(context, 4));
        case 8:
            return single(Filter::make<platform::ChannelGainFilter>(context),
                          [](platform::ChannelGainFilter& filter) { filter.setGreen(2.0f); });
        case 9:
            return single(Filter::make<platform::VignetteFilter>(context), [](platform::VignetteFilter& filter) {
                filter.setCenter({0.5f, 0.5f});
                filter.setColor({0.0f, 0.0f, 0.0f});
                filter.setStart(0.3f);
                filter.setEnd(0.5f);
            });
        case 10:
            return single(Filter::make<platform::FalseColorFilter>(context), [](platform::FalseColorFilter& filter) {
                filter.setFirstColor({0.0f, 0.0f, 0.5f});
                filter.setSecondColor({1.0f, 0.0f, 0.0f});
            });
        case 11: return single(Filter::make<platform::ColorInvertFilter>(context));
        case 12:
            return single(Filter::make<platform::SwirlFilter>(context), [](platform::SwirlFilter& filter) {
                filter.setAngle(0.12f);
                filter.setRadius(0.5f);
                filter.setCenter({0.5f, 0.5f});
            });
        default:  // 13
            return single(Filter::make<platform::PinchDistortionFilter>(context),
                          [](platform::PinchDistortionFilter& filter) {
                              filter.setScale(0.55f);
                              filter.setRadius(1.0f);
                              filter.setCenter({0.5f, 0.5f});
                          });
    }
}

// Adds one element per name whatever the lookup returns, so index i of the result belongs to name
// i.
std::vector<std::shared_ptr<platform::Image>> imagesNamed(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<platform::Image>> images;
    for (const auto& name : names) images.push_back(platform::imageNamed(name));
    return images;
}

}  // namespace

std::vector<std::shared_ptr<platform::Image>> VQFilterConfig::iconOfFilters() {
    return imagesNamed({kFilterIcons.begin(), kFilterIcons.end()});
}

std::vector<std::shared_ptr<platform::Image>> VQFilterConfig::defaultImageOfPasters() {
    std::vector<std::string> names;
    for (int number = 1; number <= kStickerCount; ++number) {
        char name[16];
        // Two digits with a leading zero: 1 gives "stickers_01" and 18 gives "stickers_18", 11
        // characters and the terminator, which fit the 16 bytes.
        std::snprintf(name, sizeof name, "stickers_%02d", number);
        names.emplace_back(name);
    }
    return imagesNamed(names);
}

std::optional<std::vector<ChainStage>> VQFilterConfig::filterWithType(int type) {
    if (type < 0 || type >= kFilterCount) return std::nullopt;
    auto context = ProcessingContext::shared();
    if (!context) return std::nullopt;  // logged when the context could not be made
    auto stages = build(type, context);
    if (!stages) {
        platform::logError("recording",
                           "filter " + std::to_string(type) + " not built: " + stages.error().description());
        return std::nullopt;
    }
    return std::move(*stages);
}

std::shared_ptr<platform::PictureSource> VQFilterConfig::sharedOverlayPicture() {
    auto shared = sharedOverlay();
    // The lock dreamy holds while it makes the picture, so a caller gets either null or a finished
    // one; the returned pointer keeps it alive after the lock is gone.
    std::lock_guard lock(shared->mutex);
    return shared->picture;
}

}  // namespace tavo
