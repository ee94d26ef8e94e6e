/*
 * Turns a picture name into a shared image, remembering both the names that loaded and the names
 * that did not. A lookup runs from named through find to load, and only named swaps a null for the
 * placeholder. The mutex guards the two maps but is not held during load, so one thread's file
 * checks don't block another's lookup. A miss is kept as firmly as a hit: a file added later is
 * not seen by the same object.
 */
#include "platform/graphics/BundleImages.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"

namespace platform {
namespace fs = std::filesystem;

std::shared_ptr<BundleImages> BundleImages::shared() { return sharedInstance<BundleImages>(); }

std::shared_ptr<Image> imageNamed(std::string_view name) { return BundleImages::shared()->named(name); }

std::shared_ptr<Image> BundleImages::placeholder() {
    // Built once on first use, then shared by all missing names; C++ makes this initialisation
    // thread-safe.
    static const std::shared_ptr<Image> image = [] {
        const double scale = 2;
        auto base = Image::filled(placeholderSize(), scale, Color::rgb(1, 0, 1));
        cairo_t* cr = cairo_create(base->surface());
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 0.35, 0, 0.35);
        cairo_set_line_width(cr, 1.5);
        // Each stroke climbs from the bottom edge to the top, one height to the right. Starting at
        // -20 rather than 0 hatches the upper left half too: d runs -20, -15, up to 15.
        for (double d = -placeholderSize().height; d < placeholderSize().width; d += 5) {
            cairo_move_to(cr, d, placeholderSize().height);
            cairo_line_to(cr, d + placeholderSize().height, 0);
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_mark_dirty(base->surface());
        base->placeholder_ = true;
        return base;
    }();
    return image;
}

std::shared_ptr<Image> BundleImages::named(std::string_view name) {
    auto image = find(name);
    return image ? image : placeholder();
}

std::shared_ptr<Image> BundleImages::find(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = found_.find(name); it != found_.end()) return it->second;
        if (missing_.contains(name)) return nullptr;
    }
    auto image = load(name);
    // Two threads may have loaded the same name meanwhile. emplace keeps the first entry, and its
    // false result stops a second warning.
    std::lock_guard lock(mutex_);
    if (image) {
        found_.emplace(std::string(name), image);
    } else if (missing_.emplace(std::string(name), true).second) {
        logWarning("graphics", "missing picture \"" + std::string(name) + "\"");
    }
    return image;
}

namespace {
// A name never reaches outside the pictures folder: it is relative and has no "..". Checked
// on the name itself: resolving every candidate file's path cost the launch some 700 system
// calls on the main thread.
bool staysInTheFolder(const fs::path& name) {
    if (name.has_root_path()) return false;
    // Whole path parts are compared, so "a..b.png" passes and "a/../b.png" does not.
    return std::none_of(name.begin(), name.end(), [](const fs::path& part) { return part == ".."; });
}
}  // namespace

std::shared_ptr<Image> BundleImages::load(std::string_view name) {
    if (name.empty()) return nullptr;
    const fs::path folder = paths::resources() / "images";
    fs::path given(name);
    if (!staysInTheFolder(given)) return nullptr;
    std::string stem = given.stem().string(), ext = given.extension().string();
    if (stem.ends_with("@2x")) stem.resize(stem.size() - 3);
    std::vector<std::string> extensions =
        ext.empty() ? std::vector<std::string>{".png", ".jpg"} : std::vector<std::string>{ext};
    fs::path dir = given.parent_path();
    for (const auto& e : extensions) {
        for (const char* suffix : {"@2x", ""}) {
            fs::path candidate = folder / dir / (stem + suffix + e);
            // With an error code, a failed file check counts as no file instead of throwing.
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            // Decoded when first drawn: many are loaded for states and panels a run never shows.
            if (auto image = Image::fromFileDecodedOnUse(candidate)) return image;
            logWarning("graphics", "unreadable picture \"" + candidate.filename().string() + "\"");
        }
    }
    return nullptr;
}

}  // namespace platform
