#pragma once
// Neon edges (filter type 3): each colour channel's own edge strength, the length of its
// Prewitt gradient over the eight neighbours (every weight 1), on an opaque copy of the
// picture. The sampling step follows the frame size (1 / width, 1 / height) until it is set
// by hand with setTexelWidth or setTexelHeight; from then on it stays.

#include "platform/gl/NeighbourhoodFilter.h"

namespace tavo {

class VQColorEdgeFilter : public platform::NeighbourhoodFilter {
public:
    explicit VQColorEdgeFilter(std::shared_ptr<platform::ProcessingContext> context);
};

}  // namespace tavo
