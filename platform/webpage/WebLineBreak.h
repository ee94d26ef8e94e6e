#pragma once
// A br as litehtml is to lay it out: one that starts its line makes an empty line of its own.
//
// litehtml starts a new line at a br and puts the br at that line's start, so a br that ends
// a line of text breaks it as browsers do; but one with nothing before it on its line opens
// the first line instead of ending an empty one (`<p><br>text</p>` shows one line, not two)
// and, alone in its block, leaves the block no height at all (`<div><br></div>`, the blank
// line editors write). Such a br is laid out as a block one line high.

#include <litehtml/el_break.h>

#include <memory>

namespace platform {

class WebLineBreak final : public litehtml::el_break {
public:
    explicit WebLineBreak(const std::shared_ptr<litehtml::document>& document);

    void parse_styles(bool reparse) override;

private:
    // Whether nothing of its line comes before it in the flow it is laid out in.
    bool startsItsLine() const;
};

}  // namespace platform
