// Leaks one block from project code after using the libraries whose own caches lsan.supp
// suppresses: a sanitizer run must still report this block, and nothing of the libraries.
#include <cstdio>

#include "platform/graphics/Font.h"

namespace {
[[gnu::noinline]] int* plantedLeakInProjectCode() {
    auto* lost = new int[16];
    lost[0] = 1;
    return lost;
}
}  // namespace

int main() {
    auto font = platform::Font::systemFont(14);
    std::printf("font height %g\n", font.lineHeight());
    int* lost = plantedLeakInProjectCode();
    std::printf("planted %d\n", lost[0]);
    lost = nullptr;
    return 0;
}
