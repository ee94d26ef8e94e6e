#pragma once
// A thin read-out of memory use along the bottom of the screen, in a window of its own at
// the status bar's level that takes no touches; it refreshes every second while it lives.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace tavo {

class MonitorWindow : public platform::Window {
    TAVO_OBJECT(MonitorWindow, platform::Window)
public:
    static std::shared_ptr<MonitorWindow> create();
    MonitorWindow();
    ~MonitorWindow() override;

    void refreshMemoryInfo();
    // 1023 → "1023", 1024 → "1.00K", 1048576 → "1.00M", 1073741824 → "1.00G"; a
    // negative count counts as 0.
    static std::string stringByFormattingBytes(std::int64_t bytes);

    const std::shared_ptr<platform::Label>& infoLabel() const { return infoLabel_; }

private:
    void startRefreshing();

    std::shared_ptr<platform::Label> infoLabel_;     // owned; main thread
    std::shared_ptr<platform::Timer> refreshTimer_;  // owned; the 1-second refresh
};

}  // namespace tavo
