// Taking many subviews away, as a banner given a new list of pages does: removeSubviews
// against putting the same views there, which is linear. Both should cost about the same
// per view at any count. Each round gives a fresh parent its pages and takes them away
// again, so the two sides meet the same stretch of a shared machine; the medians of the
// rounds are reported. Taking them away one by one from the first, as a loop over the list
// does, is quadratic; it is shown at a fifth of the count for contrast.
// Last line: views ours=<ms to take away> baseline=<ms to add> ratio=<ours/baseline> unit=ms

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

using namespace platform;

namespace {

constexpr int kViews = 100'000;
constexpr int kRounds = 9;

double ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

std::vector<std::shared_ptr<View>> pages(int count) {
    std::vector<std::shared_ptr<View>> views;
    views.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) views.push_back(make<View>(Rect{320.0 * i, 0, 320, 200}));
    return views;
}

double added(View& parent, const std::vector<std::shared_ptr<View>>& views) {
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& view : views) parent.addSubview(view);
    return ms(t0);
}

struct Costs {
    double add = 0, remove = 0;
};

// A fresh parent given `count` pages, then all of them taken away together.
Costs together(int count) {
    auto parent = make<View>(Rect{0, 0, 320, 200});
    auto views = pages(count);
    Costs costs;
    costs.add = added(*parent, views);
    auto t0 = std::chrono::steady_clock::now();
    parent->removeSubviews();
    costs.remove = ms(t0);
    return costs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    together(kViews / 5);  // allocator and caches warm
    std::vector<double> adds, removes;
    for (int round = 0; round < kRounds; ++round) {
        Costs costs = together(kViews);
        adds.push_back(costs.add);
        removes.push_back(costs.remove);
        std::printf("round %d, %d subviews: added in %.1f ms, taken away together in %.1f ms\n", round + 1, kViews,
                    costs.add, costs.remove);
    }

    auto parent = make<View>(Rect{0, 0, 320, 200});
    auto fewer = pages(kViews / 5);
    const double addFewer = added(*parent, fewer);
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& view : fewer) view->removeFromSuperview();
    std::printf("%d subviews: added in %.1f ms, taken away first to last in %.1f ms\n", kViews / 5, addFewer, ms(t0));

    const double remove = median(removes), add = median(adds);
    std::printf("views ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", remove, add, remove / add);
    RunLoop::main().reset();
    return 0;
}
