#include <gtest/gtest.h>

#include "ServicesTestWorld.h"
#include "app/services/DatabaseOperation.h"

namespace tavo::testing {
namespace {

using DatabaseOperationTest = ServicesTest;

// A statement that runs is a success; one the engine refuses carries the engine's words,
// and the database stays usable.
TEST_F(DatabaseOperationTest, CreateTableTellsSuccessOrTheEnginesReason) {
    auto database = DatabaseOperation::initWithDbName("notes.db");
    EXPECT_TRUE(database->createTable("CREATE TABLE notes (id INTEGER, text TEXT)"));
    auto again = database->createTable("CREATE TABLE notes (id INTEGER)");
    ASSERT_FALSE(again);
    EXPECT_NE(again.error().message.find("already exists"), std::string::npos) << again.error().message;
    EXPECT_TRUE(database->InsertTable("INSERT INTO notes VALUES (?, ?)", platform::Array{1, "one"}));
    auto rows = database->querryTable("SELECT text FROM notes");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1u);
}

}  // namespace
}  // namespace tavo::testing
