/*
 * Draws random codes as PNG pictures and remembers the latest ones for checking. issue picks a
 * code, renders it outside the lock and then adds it to recent_, which accepts searches and
 * lastCode reads from the end.
 */
#include "server/passport/CaptchaStore.h"

#include <cairo.h>

#include <cmath>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"

namespace server {
namespace {

// The 17th picture pushes out the first code, which accepts then refuses.
constexpr std::size_t kRemembered = 16;
// No 0/O or 1/I: a person has to read these.
constexpr const char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// Cairo hands over the PNG in pieces; closure is the string being filled, and any status but
// success would stop the writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string CaptchaStore::render(const std::string& code) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 44);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.90);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 4; ++i) {  // a few strokes across, as captchas have
        cairo_set_source_rgb(cr, 0.6, 0.55 + 0.1 * i, 0.7);
        cairo_move_to(cr, 0, 8 + 9 * i);
        cairo_curve_to(cr, 40, 40 - 8 * i, 80, 4 + 8 * i, 120, 30 - 5 * i);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 26);
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Save and restore keep each letter's shift and turn from adding to the next. Four letters
        // start at x = 12, 38, 64 and 90 in the 120-pixel width, tilted in turn to either side.
        cairo_save(cr);
        cairo_translate(cr, 12 + 26 * i, 33);
        cairo_rotate(cr, (i % 2 ? 0.15 : -0.12));
        cairo_set_source_rgb(cr, 0.15, 0.2 + 0.15 * (i % 3), 0.45);
        char letter[2] = {code[i], 0};
        cairo_show_text(cr, letter);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

std::string CaptchaStore::issue(std::string& png) {
    platform::Bytes random = platform::randomBytes(4);
    std::string code;
    // The -1 leaves out the closing zero byte, giving 32 characters. As 256 is a multiple of 32,
    // each is hit by 8 byte values; byte 200 gives index 8, "A".
    for (std::uint8_t byte : random) code += kAlphabet[byte % (sizeof kAlphabet - 1)];
    png = render(code);
    std::lock_guard lock(mutex_);
    recent_.push_back(code);
    if (recent_.size() > kRemembered) recent_.pop_front();
    return code;
}

bool CaptchaStore::accepts(const std::string& text) const {
    std::string wanted = platform::lowercased(platform::trimmed(text));
    // Blank input is turned away before the search.
    if (wanted.empty()) return false;
    std::lock_guard lock(mutex_);
    for (const std::string& code : recent_) {
        if (platform::lowercased(code) == wanted) return true;
    }
    return false;
}

std::string CaptchaStore::lastCode() const {
    std::lock_guard lock(mutex_);
    return recent_.empty() ? std::string() : recent_.back();
}

}  // namespace server
