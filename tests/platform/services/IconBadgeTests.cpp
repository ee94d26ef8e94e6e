/*
 * Checks that the icon badge number survives the end of a run and that the state file is written
 * only when the number changes. The file's inode shows whether a write took place, which the
 * number alone could not.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ServicesTest.h"
#include "platform/services/IconBadge.h"
#include "platform/services/StateFile.h"

namespace platform {
namespace {

class IconBadgeTest : public ServicesTest {
protected:
    // The state file's inode: a write replaces the file, so a new inode means a new write.
    static ino_t keptFile() {
        // A failed stat, such as for a missing file, gives 0, which the tests read as "nothing
        // written yet".
        struct stat info {};
        return ::stat(StateFile::named("badge").path().c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

TEST_F(IconBadgeTest, TheNumberOutlivesTheRunAndOnlyAChangeIsWritten) {
    IconBadge::sharedInstance()->setNumber(0);
    EXPECT_EQ(keptFile(), 0u) << "a first launch's 0 is what a missing file reads as";

    IconBadge::sharedInstance()->setNumber(3);
    const ino_t three = keptFile();
    ASSERT_NE(three, 0u);
    endRun();

    auto badge = IconBadge::sharedInstance();
    EXPECT_EQ(badge->number(), 3);
    badge->setNumber(3);
    EXPECT_EQ(keptFile(), three) << "the file already held 3";

    // A negative number is stored as 0; that differs from the 3 on file, so this call does write.
    badge->setNumber(-2);
    EXPECT_EQ(badge->number(), 0);
    EXPECT_NE(keptFile(), three);
    endRun();
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 0);
}

}  // namespace
}  // namespace platform
