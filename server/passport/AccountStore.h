#pragma once
// The passport's accounts, kept in the data folder's state ("state/accounts.json").
// Passwords are stored only as salted PBKDF2-HMAC-SHA256 hashes; the user_hex of each
// account is random and stays the same for the account's life. Shared by worker threads.
// The file is private to its owner (0600) and replaced atomically on every change.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class AccountStore {
public:
    struct Account {
        std::string name;  // the account name, lower case; also its "userid"
        std::string nickname;
        std::string userHex;
        std::string faceUrl;  // picture address, "{base}" form
    };
    enum class SignInResult { Ok, NoSuchUser, WrongPassword };

    explicit AccountStore(std::filesystem::path file);

    // Creates the account unless it exists (the demo account at every start).
    void ensure(const std::string& name, const std::string& password, const std::string& nickname);
    // Nothing when the name is taken.
    std::optional<Account> create(const std::string& name, const std::string& password, const std::string& nickname);
    SignInResult signIn(const std::string& name, const std::string& password, Account& account) const;
    bool exists(const std::string& name) const;
    std::optional<Account> byUserHex(const std::string& userHex) const;
    std::string userHexOf(const std::string& name) const;

private:
    struct Stored {
        Account account;
        std::string salt;
        std::string hash;
    };
    static std::string hashPassword(const std::string& password, const std::string& salt);
    Account insert(const std::string& name, const std::string& password, const std::string& nickname);
    void save() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;  // worker threads sign in and register
    std::map<std::string, Stored> accounts_;
};

}  // namespace server
