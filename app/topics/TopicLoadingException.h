#pragma once
// A plain view of the inline topic player's interface file; nothing acts on it.

#include "platform/ui/View.h"

namespace tavo {

class TopicLoadingException : public platform::View {
    TAVO_OBJECT(TopicLoadingException, platform::View)
};

}  // namespace tavo
