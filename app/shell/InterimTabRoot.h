#pragma once
// Interim form: the common body of tab roots whose subsystems are not built yet.
// It loads, follows the tab container's "containerSizeHeight" and shows its title, and
// does nothing else.

#include <memory>
#include <string>

#include "app/shell/ContainerSizeObserver.h"
#include "app/shell/VQBaseViewController.h"
#include "platform/ui/Label.h"

namespace tavo {

class InterimTabRoot : public VQBaseViewController, public ContainerSizeObserver {
    TAVO_OBJECT(InterimTabRoot, VQBaseViewController)
public:
    InterimTabRoot() = default;
    InterimTabRoot(std::string interfaceName, std::string title);

    void viewDidLoad() override;
    void containerSizeHeightChanged(float height) override;

private:
    std::shared_ptr<platform::Label> titleLabel_;  // owned by the view; main thread
};

}  // namespace tavo
