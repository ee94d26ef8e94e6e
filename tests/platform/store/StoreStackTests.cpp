/*
 * Exercises a StoreStack that sets up its parts on first use, and checks that a failed setup is
 * remembered instead of tried again. Each test hands the stack a callable for the folder, which
 * lets it change the folder late or count how often it is asked for. The step names that the stack
 * reports are gathered in a Reports and compared at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/StoreStack.h"
#include "tests/platform/store/StoreTestSupport.h"

using namespace platform;

namespace {

struct Reports {
    std::vector<std::string> steps;
    // The callable keeps a pointer to this Reports, so the Reports must outlive the stack. The
    // tests declare it first, which destroys it last.
    StoreStack::FailureReport sink() {
        return [this](std::string_view step, const Error&) { steps.emplace_back(step); };
    }
};

TEST(StoreStack, MadeOnFirstUseInTheFolderAskedThen) {
    storetest::TempFolder first, second;
    std::filesystem::path folder = first.path();
    Reports reports;
    StoreStack stack(
        "Vimbrel", {storetest::downloadItemEntity()}, [&] { return folder; }, reports.sink());
    EXPECT_FALSE(stack.contextIfMade());
    folder = second.path();  // the home folder moved before anything was opened
    auto context = stack.context();
    ASSERT_TRUE(context);
    EXPECT_EQ(stack.context(), context);
    EXPECT_EQ(stack.store()->file(), second.path() / "Vimbrel.sqlite");
    EXPECT_TRUE(reports.steps.empty());
}

TEST(StoreStack, AStoreThatCannotBeOpenedIsReportedOnceAndNotRetried) {
    storetest::TempFolder temp;
    // A regular file stands where a parent folder is needed, so no folder can exist below it.
    auto blocked = temp.path() / "file-not-folder";
    { std::ofstream(blocked) << "x"; }
    int asked = 0;
    Reports reports;
    StoreStack stack(
        "Vimbrel", {storetest::downloadItemEntity()},
        [&] {
            ++asked;
            return blocked / "inside";
        },
        reports.sink());
    EXPECT_FALSE(stack.context());
    EXPECT_FALSE(stack.store());
    EXPECT_TRUE(stack.model());
    EXPECT_EQ(reports.steps, (std::vector<std::string>{"open"}));
    EXPECT_EQ(asked, 1);
}

TEST(StoreStack, AModelThatCannotBeMadeIsReportedOnce) {
    storetest::TempFolder temp;
    Reports reports;
    StoreStack stack(
        "Bad", {EntityDescription("Item", {{"", AttributeType::Text}})}, [&] { return temp.path(); }, reports.sink());
    EXPECT_FALSE(stack.context());
    // Asking again after the failure must not add a second "model" to the steps.
    EXPECT_FALSE(stack.model());
    EXPECT_EQ(reports.steps, (std::vector<std::string>{"model"}));
}

}  // namespace
