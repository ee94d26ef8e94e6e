#pragma once
// The web view's side of what it says to its page engine (PageMessage): the requests it makes
// and its reading of the answers. The answers come from a process that runs hostile pages, so
// none is taken on trust: one whose fields are missing, too long, or not the sizes asked for
// reads as nothing, and the web view ends that engine as broken.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/webpage/PageMessage.h"

namespace platform {

class Image;

struct WebPageMessages {
    // A run of bands drawn as one piece: `count` bands of `bandHeight` pixels, the view's
    // width of `width` pixels, from `top` (CSS pixels of the page) down.
    struct Run {
        double top = 0;
        int width = 0;
        int bandHeight = 0;
        int count = 0;
        double pixelsPerCssPixel = 1;
        double visibleTop = 0;  // the page's scrolled position, CSS pixels
    };
    struct Built {
        std::string title;
        Size content;  // CSS pixels
    };
    struct Refused {
        PageRefusal reason;
        std::string what;
    };

    static PageMessage load(const std::string& url, const std::string& text, Size viewport);
    static PageMessage picture(const std::string& url, const Image& picture);
    static PageMessage layout(Size viewport);
    static PageMessage draw(const Run& run);
    static PageMessage linkAt(Point page, Point client);

    static std::optional<Built> built(const PageMessage& answer);
    static std::optional<Refused> refused(const PageMessage& answer);
    static std::optional<Size> laidOut(const PageMessage& answer);
    // The run's bands at `scale`, drawn from the answer's own bytes, which live as long as
    // any of them; none when the answer is not the run asked for.
    static std::vector<std::shared_ptr<Image>> bands(PageMessage answer, const Run& run, double scale);
    // An absolute address, or "" for no link there.
    static std::optional<std::string> link(const PageMessage& answer);
    static std::optional<std::string> pictureNamed(const PageMessage& note);
};

}  // namespace platform
