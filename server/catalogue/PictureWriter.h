#pragma once
// Draws the sample site's pictures with cairo and pango (a colour field, a pattern, the
// title in the CJK font) and writes them as PNG, or as JPEG through libjpeg-turbo.
// Safe to call from several threads at once: each call owns its surfaces.

#include <filesystem>

#include "server/catalogue/PictureSpec.h"

namespace server {

class PictureWriter {
public:
    // False when the file could not be written.
    static bool write(const PictureSpec& spec, const std::filesystem::path& picturesFolder);
};

}  // namespace server
