// The account file holds salts and hashes: only its owner may read it, however it came to be.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "server/passport/AccountStore.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class AccountStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tavo-accounts-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path file() const { return folder / "accounts.json"; }
    fs::path folder;
};

TEST_F(AccountStoreTest, TheFileIsReadableByItsOwnerOnly) {
    mode_t saved = ::umask(022);  // what a server started from a shell usually gets
    AccountStore store(file());
    bool created = store.create("owner", "secret123", "主人") && store.create("second", "secret456", "第二");
    mode_t mode = modeOf(file());
    ::umask(saved);
    ASSERT_TRUE(created);
    EXPECT_EQ(mode, 0600u);
}

TEST_F(AccountStoreTest, AFileLeftReadableToAllIsNarrowedWhenOpened) {
    {
        AccountStore first(file());
        first.create("owner", "secret123", "主人");
    }
    fs::permissions(file(), static_cast<fs::perms>(0644));
    AccountStore reopened(file());
    EXPECT_EQ(modeOf(file()), 0600u);
    AccountStore::Account account;
    EXPECT_EQ(reopened.signIn("owner", "secret123", account), AccountStore::SignInResult::Ok);
}

}  // namespace
}  // namespace server::testing
