/*
 * Checks how a cache option is decoded into a read part and a store part, with -1 standing for a
 * part that is not given.
 */
#include <gtest/gtest.h>

#include "app/services/ProtocolTools.h"

namespace tavo {
namespace {

TEST(CacheOptionDecoding, ReadAndStoreParts) {
    struct Case {
        int option, read, store;
    } cases[] = {
        {1, 1, -1},  {2, 2, -1},  {4, 4, -1},  {8, 8, -1},  {16, 16, -1}, {32, 32, -1},
        {9, 1, 8},   {10, 2, 8},  {12, 4, 8},  {17, 1, 16}, {18, 2, 16},  {20, 4, 16},
        {33, 1, 32}, {34, 2, 32}, {36, 4, 32}, {0, -1, -1}, {11, -1, -1}, {64, -1, -1},
    };
    for (const auto& c : cases) {
        int read = ProtocolTools::getFromCacheAndRequestOptionWithOption(c.option);
        int store = -1;
        // The pair decoder runs only after -1: 8 returns whole, while 9 splits into read 1 and
        // store 8.
        if (read == -1)
            ProtocolTools::getCacheRequestResponseOption(c.option, [&](int r, int s) { read = r, store = s; });
        EXPECT_EQ(read, c.read) << c.option;
        EXPECT_EQ(store, c.store) << c.option;
    }
}

}  // namespace
}  // namespace tavo
