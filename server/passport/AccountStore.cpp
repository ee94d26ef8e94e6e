/*
 * Keeps accounts in a map by lower-case name and mirrors the whole map to a JSON file. The
 * constructor loads the file; ensure and create add accounts through insert, which hashes the
 * password with a fresh salt and calls save. The public methods lock mutex_, while insert and save
 * rely on the caller's lock, since locking again would deadlock. Lookups lower-case the name they
 * are given, so keys must be lower case too.
 */
#include "server/passport/AccountStore.h"

#include <openssl/evp.h>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "server/support/JsonFile.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {
// The count is not stored with the hashes, so changing it makes the passwords already in the file
// stop matching.
constexpr int kHashRounds = 20000;
// Salts and hashes are for the server's eyes only.
constexpr mode_t kFileMode = 0600;
}  // namespace

AccountStore::AccountStore(std::filesystem::path file) : file_(std::move(file)) {
    // A file that an older server left readable to all is narrowed before it is read.
    std::error_code ignored;
    // The error is dropped because on a first start there is no file yet; the store then begins
    // empty.
    std::filesystem::permissions(file_, static_cast<std::filesystem::perms>(kFileMode),
                                 std::filesystem::perm_options::replace, ignored);
    auto stored = json_file::read(file_);
    if (!stored || !stored->isArray()) return;
    for (const Value& item : stored->array()) {
        Stored entry{
            Account{item["name"].text(), item["nickname"].text(), item["user_hex"].text(), item["ufaceurl"].text()},
            item["salt"].text(), item["hash"].text()};
        // Entries without a name are skipped, and of two with the same name the later one stays.
        if (!entry.account.name.empty()) accounts_[entry.account.name] = entry;
    }
}

// The salt goes in as its hex text, not decoded to bytes. The 32-byte digest comes back as 64 hex
// digits, the form signIn compares.
std::string AccountStore::hashPassword(const std::string& password, const std::string& salt) {
    unsigned char digest[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kHashRounds,
                      EVP_sha256(), sizeof digest, digest);
    return platform::hexText(platform::Bytes(digest, digest + sizeof digest));
}

AccountStore::Account AccountStore::insert(const std::string& name, const std::string& password,
                                           const std::string& nickname) {
    Stored entry;
    // The size is taken before the new entry is added, so pictures run from 20001 to 20040 and
    // then repeat: the first account gets 20001, the 41st (40 % 40 = 0) 20001 again.
    entry.account = Account{name, nickname, platform::hexText(platform::randomBytes(16)),
                            "{base}/pic/u/" + std::to_string(20001 + accounts_.size() % 40) + ".png"};
    entry.salt = platform::hexText(platform::randomBytes(16));
    entry.hash = hashPassword(password, entry.salt);
    accounts_[name] = entry;
    save();
    return entry.account;
}

void AccountStore::ensure(const std::string& name, const std::string& password, const std::string& nickname) {
    std::lock_guard lock(mutex_);
    // An existing account keeps its password and nickname, even when other ones are passed.
    if (!accounts_.count(platform::lowercased(name))) insert(platform::lowercased(name), password, nickname);
}

std::optional<AccountStore::Account> AccountStore::create(const std::string& name, const std::string& password,
                                                          const std::string& nickname) {
    // One lock covers both the check and the insertion, so of two threads creating the same name
    // one gets nothing.
    std::lock_guard lock(mutex_);
    std::string key = platform::lowercased(name);
    if (accounts_.count(key)) return std::nullopt;
    return insert(key, password, nickname);
}

AccountStore::SignInResult AccountStore::signIn(const std::string& name, const std::string& password,
                                                Account& account) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(platform::lowercased(name));
    if (it == accounts_.end()) return SignInResult::NoSuchUser;
    // Hashes the given password with the account's own salt. The account parameter is filled only
    // on Ok and left untouched otherwise.
    if (hashPassword(password, it->second.salt) != it->second.hash) return SignInResult::WrongPassword;
    account = it->second.account;
    return SignInResult::Ok;
}

bool AccountStore::exists(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return accounts_.count(platform::lowercased(name)) != 0;
}

std::optional<AccountStore::Account> AccountStore::byUserHex(const std::string& userHex) const {
    // An entry loaded without a user_hex would otherwise match an empty one. userHexOf returns an
    // empty string for an unknown name, so its result can be passed here and finds nothing.
    if (userHex.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : accounts_) {
        if (entry.account.userHex == userHex) return entry.account;
    }
    return std::nullopt;
}

std::string AccountStore::userHexOf(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(platform::lowercased(name));
    return it == accounts_.end() ? std::string() : it->second.account.userHex;
}

// Writes the full list, in name order. The field names must match those the constructor reads, and
// the top level must stay an array or loading ignores it.
void AccountStore::save() const {
    Array list;
    for (const auto& [name, entry] : accounts_) {
        list.emplace_back(Dictionary{{"name", entry.account.name},
                                     {"nickname", entry.account.nickname},
                                     {"user_hex", entry.account.userHex},
                                     {"ufaceurl", entry.account.faceUrl},
                                     {"salt", entry.salt},
                                     {"hash", entry.hash}});
    }
    json_file::write(file_, list, kFileMode);
}

}  // namespace server
