#pragma once
// What litehtml draws and measures through: the pinned font set via pango, cairo for
// text, boxes, borders, list markers and pictures. One CSS pixel is one point; the
// cairo context handed to draw() is the view's, so the screen scale applies on its own.
//
// The container knows nothing of the network: pictures come from the owner through
// PictureSource (asked to fetch one when the document first names it, asked for the
// decoded picture when it is drawn or measured). Addresses are resolved against the
// page's address (or its <base>). Main thread only (pango's text context).

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Image.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

class HtmlContainer final : public litehtml::document_container {
public:
    struct PictureSource {
        // The document names a picture at this absolute address (once per address).
        std::function<void(const std::string& url)> request;
        // The decoded picture, or nothing while it is on its way or when it failed.
        std::function<std::shared_ptr<Image>(const std::string& url)> picture;
    };

    HtmlContainer(PictureSource pictures, double viewportWidth, double viewportHeight);
    ~HtmlContainer();
    HtmlContainer(const HtmlContainer&) = delete;
    HtmlContainer& operator=(const HtmlContainer&) = delete;

    void setPageUrl(std::string url) { pageUrl_ = std::move(url); }
    void setViewport(double width, double height);
    // What the visible part is, for the document's client rectangle (scrolled position).
    void setVisibleTop(double top) { visibleTop_ = top; }

    // The page's <title>, as the document reported it.
    const std::string& caption() const { return caption_; }
    // `reference` resolved against the page (or its base); empty when it cannot be.
    std::string resolve(const std::string& reference) const;
    // Where the document's anchor clicks go, resolved.
    void setAnchorHandler(std::function<void(const std::string& url)> handler) { anchor_ = std::move(handler); }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redrawOnReady) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& size) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& background) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                      bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* baseUrl) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseUrl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX,
                  bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const char* tagName, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // Words for line breaking and blanks, as splitWebText cuts them (a run of spaces is one).
    void split_text(const char* text, const std::function<void(const char*)>& onWord,
                    const std::function<void(const char*)>& onSpace) override;

private:
    struct FontEntry {
        PangoFontDescription* description = nullptr;  // owned
        PangoLayout* layout = nullptr;                // owned; measures and draws this font
        int ascent = 0;
        unsigned decoration = 0;
        std::unordered_map<std::string, int> widths;  // measured words
    };
    FontEntry* font(litehtml::uint_ptr handle);
    std::shared_ptr<Image> pictureFor(const char* src, const char* baseUrl) const;
    // Applies the clip stack to `cr`, inside a save the caller restores.
    void applyClips(cairo_t* cr) const;

    PictureSource pictures_;
    std::map<litehtml::uint_ptr, FontEntry> fonts_;
    litehtml::uint_ptr nextFont_ = 1;
    std::vector<litehtml::position> clips_;
    std::string pageUrl_;
    std::string baseUrl_;
    std::string caption_;
    std::function<void(const std::string&)> anchor_;
    double viewportWidth_;
    double viewportHeight_;
    double visibleTop_ = 0;
};

}  // namespace platform
