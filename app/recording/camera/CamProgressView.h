#pragma once
// A plain progress bar of the camera's colours: a bar at the left edge, as wide as the
// progress (0 to 1) of the view's width, over the view's full height.

#include "platform/ui/View.h"

namespace tavo {

class CamProgressView : public platform::View {
    TAVO_OBJECT(CamProgressView, platform::View)
public:
    CamProgressView();
    explicit CamProgressView(const platform::Rect& frame);

    float progress() const { return progress_; }
    void setProgress(float progress);
    const std::shared_ptr<platform::View>& bar() const { return bar_; }

    void setFrame(const platform::Rect& frame) override;

protected:
    void assembleSubviews() override;

private:
    void layoutBar();

    std::shared_ptr<platform::View> bar_;  // owned (a subview)
    float progress_ = 0;
};

}  // namespace tavo
