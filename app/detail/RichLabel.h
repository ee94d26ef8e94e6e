#pragma once
// A label that draws markup with font tags: <font size=N color='#rrggbb'>text</font>, the
// entities &lt; &gt; &amp; &quot; &#39; in text, anything else as written. Text from
// outside reaches it through escapedText, so a "<" in it stays a "<". It measures its
// optimum height for its width and reports a tap past the 92nd character of its plain
// text to its delegate (the expand link of a cut text sits there). Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "app/detail/CTView.h"

namespace tavo {

class RichLabelDelegate {
public:
    virtual ~RichLabelDelegate() = default;
    virtual void richLabelFinish() = 0;
};

class RichLabel : public CTView {
    TAVO_OBJECT(RichLabel, CTView)
public:
    // Plain-text index from which a tap reports to the delegate.
    static constexpr std::size_t kFinishIndex = 92;

    RichLabel();
    explicit RichLabel(const platform::Rect& frame);

    static std::string escapedText(std::string_view text);
    static std::shared_ptr<const platform::AttributedText> attributedTextOfMarkup(std::string_view markup);

    void setText(std::string markup);
    const std::string& text() const { return text_; }
    // The shown characters without tags and with entities read.
    // Kept for callers to come; nothing in the app calls it yet.
    const std::string& plainText() const;
    // The size that shows the whole text in the label's width.
    platform::Size optimumSize() const;
    // The touch rule: the character whose start lies right of the point decides.
    void touchAt(platform::Point point);

    std::shared_ptr<RichLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RichLabelDelegate> delegate) { delegate_ = std::move(delegate); }
    // Paragraph breaks in the markup are replaced with this text.
    void setParagraphReplacement(std::string text) { paragraphReplacement_ = std::move(text); }

protected:
    void assembleSubviews() override;

private:
    std::string text_;
    std::string paragraphReplacement_ = "\n";
    std::weak_ptr<RichLabelDelegate> delegate_;
};

}  // namespace tavo
