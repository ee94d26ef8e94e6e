#pragma once

namespace tavo {

// A tab root: while it observes the tab container's "containerSizeHeight" it hears every
// new value (and the current one when it starts) and sizes its own view from it.
class ContainerSizeObserver {
public:
    virtual ~ContainerSizeObserver() = default;
    virtual void containerSizeHeightChanged(float height) = 0;
};

}  // namespace tavo
