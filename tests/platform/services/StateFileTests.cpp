#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "ServicesTest.h"
#include "platform/services/StateFile.h"

namespace platform {
namespace {

using StateFileTest = ServicesTest;

// A state reads back as written; what is not there or not JSON reads as its reason.
TEST_F(StateFileTest, ReadGivesTheStoredValueOrWhyThereIsNone) {
    StateFile missing = StateFile::named("missing");
    auto nothing = missing.read();
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().domain, "posix");
    EXPECT_EQ(nothing.error().code, ENOENT);

    StateFile damaged = StateFile::named("damaged");
    std::ofstream(damaged.path()) << "{\"number\": 3";
    auto unreadable = damaged.read();
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().domain, "json");

    // The next write replaces the damaged file.
    ASSERT_TRUE(damaged.write(Value(Dictionary{{"number", 4}})));
    auto stored = damaged.read();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["number"].integerValue(), 4);
}

// A write into a folder that is not there says why instead of only logging it.
TEST_F(StateFileTest, AWriteThatCannotBeStoredSaysWhy) {
    StateFile unwritable(home / "no-such-folder" / "kept.json");
    auto written = unwritable.write(Value(Dictionary{{"number", 2}}));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().domain, "posix");
    EXPECT_FALSE(std::filesystem::exists(unwritable.path()));
}

}  // namespace
}  // namespace platform
