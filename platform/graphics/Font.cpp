#include "platform/graphics/Font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {

constexpr const char* kFamily = "Noto Sans CJK SC";

// Finds the file holding the pinned family in the system's font set.
std::string pinnedFile(int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string_view(reinterpret_cast<char*>(family)) == kFamily &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The pinned files alone, read through the system's font caches: adding the files
// themselves would parse every face of the large CJK collections again (tens of
// milliseconds at each start). Their folders are listed for the caches; everything else in
// them is rejected, so what else is installed never changes how texts measure.
bool loadPinnedFiles(FcConfig* config, const std::vector<std::string>& files) {
    std::string xml = "<fontconfig>";
    if (FcStrList* caches = FcConfigGetCacheDirs(nullptr)) {
        while (FcChar8* dir = FcStrListNext(caches))
            xml += "<cachedir>" + escapedMarkup(reinterpret_cast<char*>(dir)) + "</cachedir>";
        FcStrListDone(caches);
    }
    std::string accepted;
    for (const std::string& file : files) {
        xml += "<dir>" + escapedMarkup(std::filesystem::path(file).parent_path().string()) + "</dir>";
        accepted += "<glob>" + escapedMarkup(file) + "</glob>";
    }
    xml += "<selectfont><acceptfont>" + accepted + "</acceptfont><rejectfont><glob>*</glob></rejectfont></selectfont>";
    xml += "</fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
        !FcConfigBuildFonts(config))
        return false;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (!fonts || fonts->nfont == 0) return false;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            std::find(files.begin(), files.end(), reinterpret_cast<char*>(file)) == files.end())
            return false;
    }
    return true;
}

// The files the pinned set was loaded from: written once, by whichever thread loads the set,
// before the context is handed over.
std::vector<std::filesystem::path> loadedFiles;

PangoFontMap* pinnedFontMap() {
    // The files are looked up first: that loads the system's configuration, which the new
    // map's own start-up thread then finds loaded. Created the other way round, both threads
    // read the whole configuration at once and one of them throws its copy away.
    std::vector<std::string> files;
    for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD})
        if (std::string file = pinnedFile(weight); !file.empty()) files.push_back(file);
    loadedFiles.assign(files.begin(), files.end());
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    FcConfig* config = FcConfigCreate();
    bool any = !files.empty() && loadPinnedFiles(config, files);
    if (!any && !files.empty()) {
        FcConfigDestroy(config);
        config = FcConfigCreate();
        for (const std::string& file : files)
            any = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())) || any;
    }
    if (any && map) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    } else {
        logError("graphics", std::string("font \"") + kFamily + "\" not found; texts will measure differently");
    }
    FcConfigDestroy(config);
    return map ? map : pango_cairo_font_map_get_default();
}

PangoContext* makeTextContext() {
    PangoContext* ctx = pango_font_map_create_context(pinnedFontMap());
    // Unhinted metrics: a text is as wide at scale 1 as at scale 2, and as measured.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(ctx, 72);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

// Lays out a text in each weight, which opens both files' faces and reads their shaping
// tables into the map's caches: the first texts a launch measures took the main thread
// about as long again as loading the font set.
void openFaces(PangoContext* ctx) {
    for (bool bold : {false, true}) {
        PangoLayout* layout = pango_layout_new(ctx);
        const Font font = bold ? Font::boldSystemFont(15) : Font::systemFont(15);
        pango_layout_set_font_description(layout, font.description());
        pango_layout_set_text(layout, "Tavo 视频 12", -1);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
    }
}

std::mutex loadingMutex;
std::shared_future<PangoContext*> loading;  // under loadingMutex; started once per process

std::shared_future<PangoContext*> loadOnce(std::launch how) {
    std::lock_guard lock(loadingMutex);
    if (loading.valid()) return loading;
    // Prepared ahead, the faces are opened too, while the launch goes on; made on demand,
    // each is opened by its first text as before.
    const bool ahead = how == std::launch::async;
    loading = std::async(how, [ahead] {
                  PangoContext* ctx = makeTextContext();
                  if (ahead) openFaces(ctx);
                  return ctx;
              }).share();
    return loading;
}

}  // namespace

void prepareTextContext() { loadOnce(std::launch::async); }

PangoContext* textContext() {
    // Built here when nothing prepared it; otherwise handed over by the thread that did,
    // which touches it no more.
    static PangoContext* context = loadOnce(std::launch::deferred).get();
    return context;
}

const std::vector<std::filesystem::path>& pinnedFontFiles() {
    textContext();
    return loadedFiles;
}

Font::Font(double size, bool bold) : size_(size > 0 ? size : 17), bold_(bold) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kFamily);
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, size_ * PANGO_SCALE);
    description_.reset(d, pango_font_description_free);
}

Font Font::named(std::string_view name, double size) {
    bool bold = name.find("Bold") != std::string_view::npos || name.find("Medium") != std::string_view::npos;
    return Font(size, bold);
}

namespace {
struct Metrics {
    double ascent, descent;
};
Metrics metricsOf(const Font& font) {
    PangoFontMetrics* m = pango_context_get_metrics(textContext(), font.description(), nullptr);
    Metrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    return out;
}
}  // namespace

double Font::lineHeight() const {
    auto m = metricsOf(*this);
    return m.ascent + m.descent;
}
double Font::ascender() const { return metricsOf(*this).ascent; }
double Font::descender() const { return metricsOf(*this).descent; }

}  // namespace platform
