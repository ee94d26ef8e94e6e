#pragma once
// The camera's effects by number. A filter type is the filter's place in the effect strip
// (0 to 13) and a sticker index the sticker's (0 to 17); this is the one place that knows
// what each stands for: the strip's icons and sticker pictures, and for a filter type the
// stages the camera puts between its source and its crop. It keeps nothing of its own but
// the overlay picture that every chain of type 1 shares, made on the first such chain from
// the bundle's "filter_white_overlay" and kept for the process (a test's resetWorld drops it).
//
// Chains are made on the shared processing context; call from the main thread.

#include <memory>
#include <optional>
#include <vector>

#include "platform/gl/ChainStage.h"
#include "platform/gl/PictureSource.h"
#include "platform/graphics/Image.h"

namespace tavo {

class VQFilterConfig {
public:
    static constexpr int kFilterCount = 14;
    static constexpr int kStickerCount = 18;

    // The strip's filter icons, in type order.
    static std::vector<std::shared_ptr<platform::Image>> iconOfFilters();
    // "stickers_01" to "stickers_18", in index order: the strip's thumbnails, the on-screen
    // sticker's content and the picture burned into the frames alike.
    static std::vector<std::shared_ptr<platform::Image>> defaultImageOfPasters();
    // New stages for a filter type, each already feeding the next, first stage first: three
    // for type 1, one for every other type. The caller connects its source to the first and
    // its own stages after the last, and owns them. None for a type outside 0 to 13, and none
    // (logged) when the GPU cannot build the stages.
    static std::optional<std::vector<platform::ChainStage>> filterWithType(int type);
    // The overlay picture of type 1; null until a chain of type 1 has made it.
    static std::shared_ptr<platform::PictureSource> sharedOverlayPicture();
};

}  // namespace tavo
