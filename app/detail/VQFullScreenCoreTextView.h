#pragma once
// The small scroll view that holds the information page's introduction as markup text.

#include <memory>
#include <string>

#include "app/detail/RichLabel.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class VQFullScreenCoreTextView : public platform::ScrollView {
    TAVO_OBJECT(VQFullScreenCoreTextView, platform::ScrollView)
public:
    VQFullScreenCoreTextView() : VQFullScreenCoreTextView(platform::Rect{}) {}
    explicit VQFullScreenCoreTextView(const platform::Rect& frame);

    // Sets the markup, then makes the label as tall as its text plus 5.
    void setRichLabelText(std::string markup);
    const std::shared_ptr<RichLabel>& richLabel() const { return richLabel_; }
    // The older details page's form: sets the markup, then makes the label and the
    // scroll content the label's optimum size.
    void setRTLabelText(std::string markup);
    const std::shared_ptr<RichLabel>& rtLabel() const { return richLabel_; }

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<RichLabel> richLabel_;  // owned subview
};

}  // namespace tavo
