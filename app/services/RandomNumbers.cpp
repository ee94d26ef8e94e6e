/*
 * Draws every number from one Mersenne Twister shared by all threads, under a lock because each
 * draw changes its state.
 */
#include "app/services/RandomNumbers.h"

#include <mutex>
#include <random>

namespace tavo {
namespace {
std::mutex generatorMutex;  // any thread may ask
std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

std::int32_t randomInt32() {
    std::lock_guard lock(generatorMutex);
    return static_cast<std::int32_t>(generator()());
}

// The bound must be at least 1.
int randomBelow(int bound) {
    std::lock_guard lock(generatorMutex);
    return std::uniform_int_distribution<int>(0, bound - 1)(generator());
}

}  // namespace tavo
