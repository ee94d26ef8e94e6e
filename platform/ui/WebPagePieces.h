#pragma once
// The drawn pieces of the page a web view shows. The page engine draws the page in bands of
// the view's width, kPieceHeight points tall, for one layout of the page at one zoom and
// scale (a "look"); the view keeps the bands around what shows and draws from them, so
// scrolling never waits for the engine. A band drawn for an earlier look stands in for its
// redraw until that comes, so a picture arriving or the view turning never blanks the page.
//
// `wanted` names the bands to ask the engine for: those within a screen above and below what
// shows that are missing or of an earlier look, each once per look, in runs of neighbours
// (litehtml walks the whole page for each drawing, whatever its size: one drawing of a run
// costs what one band does), the run with what shows first. Bands farther than two screens
// away are dropped. Main thread.

#include <map>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

class Image;

class WebPagePieces {
public:
    static constexpr double kPieceHeight = 256;  // points of the view
    static constexpr int kMostBandsAtOnce = 8;   // 4,096 pixels at a scale of 2

    // A run of bands to be drawn as one piece.
    struct Wanted {
        int first = 0;  // the first band's index
        int count = 0;
        unsigned look = 0;
        Rect area;  // in the view's content, points
    };

    // The page as it is to be drawn now: the view's width, the content's height (points of
    // the view), the zoom and the screen's scale. A new look when any of them changed.
    void setLook(double width, double contentHeight, double zoom, double scale);
    // The page was laid out again: every band is to be drawn again.
    void laidOut();
    unsigned look() const { return look_; }

    std::vector<Wanted> wanted(double visibleTop, double visibleHeight);
    // The engine drew band `index` of a run asked for.
    void arrived(const Wanted& wanted, int index, std::shared_ptr<Image> band);
    // Whether every band of what shows is drawn for the look of now.
    bool drawnWhereShown(double visibleTop, double visibleHeight) const;
    // Draws the bands under `clip` (the view's content, points).
    void draw(cairo_t* cr, const Rect& clip) const;

private:
    struct Band {
        std::shared_ptr<Image> image;
        double width = 0;        // points of the view the image covers
        unsigned look = 0;       // of the image
        unsigned askedLook = 0;  // the latest look asked for; 0 for none
    };

    std::map<int, Band> bands_;
    unsigned look_ = 1;
    double width_ = 0;
    double contentHeight_ = 0;
    double zoom_ = 1;
    double scale_ = 1;
};

}  // namespace platform
