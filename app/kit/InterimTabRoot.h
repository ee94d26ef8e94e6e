#pragma once
// Interim form: the common body of tab roots whose subsystems are not built yet.
// It loads, follows the tab container's "containerSizeHeight", shows its title and the
// rows its subsystem offers already, and does nothing else.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class InterimTabRoot : public VQBaseViewController, public ContainerSizeObserver {
    TAVO_OBJECT(InterimTabRoot, VQBaseViewController)
public:
    InterimTabRoot() = default;
    InterimTabRoot(std::string interfaceName, std::string title);

    void viewDidLoad() override;
    void containerSizeHeightChanged(float height) override;

    // A row under the title, one below the other, that runs `open` when tapped. After the
    // view has loaded.
    std::shared_ptr<platform::Button> addEntry(const std::string& title, std::function<void()> open);

private:
    std::shared_ptr<platform::Label> titleLabel_;  // owned by the view; main thread
    std::vector<std::shared_ptr<platform::Button>> entries_;
};

}  // namespace tavo
