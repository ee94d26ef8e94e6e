#pragma once
// The upload API's signer and the small text, hash and user-default operations of the
// uploader.
//
// The signer differs from the site API's in its salt ("salts.upload", 29 printable
// characters) and in skipping a value already under "signature": the signed text is every
// other value in ascending key order (plain byte order), a text as it is and a number in
// decimal, absent and null values skipped, then the salt; "signature" is the lowercase
// hexadecimal MD5 of its UTF-8 bytes, and the answer always holds exactly one.

#include <optional>
#include <string>
#include <string_view>

#include "app/services/RecordValue.h"
#include "platform/foundation/Value.h"

namespace tavo {

class StringParser {
public:
    enum HashKind { kMd5 = 0, kSha1 = 1, kSha256 = 2, kSha512 = 3 };

    // The parameters plus their "signature", as compact JSON text, with the configured salt.
    static std::string getParsedJsonWithParamDic(const platform::Dictionary& params);
    static std::string getParsedJsonWithParamDic(const platform::Dictionary& params, std::string_view salt);
    // The signature alone (for the stand-in server and the tests).
    static std::string signatureOf(const platform::Dictionary& params, std::string_view salt);

    // Lowercase hexadecimal; nothing for an unknown kind (and for no bytes).
    static MaybeText hashString(std::string_view text, int kind);
    // Kept for callers to come; nothing in the app calls it yet.
    static MaybeText hashData(const platform::Bytes& bytes, int kind);
    // An absent value or the empty text.
    // Kept for callers to come; nothing in the app calls it yet.
    static bool isStringNil(const platform::Value& value);
    // The part before the first "."; an absent or empty text unchanged.
    static MaybeText trimZero(const MaybeText& text);
    static std::string currentVersionNumber();
    static std::string currentMachineID();    // the open device identifier
    static std::string currentMachineInfo();  // the device's model name
    // Stores the value in the user defaults and writes them at once.
    // Kept for callers to come; nothing in the app calls it yet.
    static void saveUserDefaultWithKey(std::string_view key, platform::Value value);
};

}  // namespace tavo
