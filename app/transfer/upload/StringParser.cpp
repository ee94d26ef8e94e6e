/*
 * Passes the uploader's calls on to the shared signer, digest, device and storage helpers. Both
 * signing paths first drop any earlier signature, so the JSON and the bare signature cover the
 * same values. The functions are static and keep no state here.
 */
#include "app/transfer/upload/StringParser.h"

#include "app/services/RequestSigner.h"
#include "app/services/StorageTools.h"
#include "app/transfer/upload/UploadKeys.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"

namespace tavo {

using platform::Dictionary;

namespace {

// The values the upload signer reads: every one but a value already under "signature".
Dictionary withoutSignature(const Dictionary& params) {
    // The caller's dictionary stays as it was, and signing an already signed one does not feed the
    // old signature into the new.
    Dictionary copy = params;
    copy.remove(upload::kSignature);
    return copy;
}

}  // namespace

std::string StringParser::getParsedJsonWithParamDic(const Dictionary& params) {
    return getParsedJsonWithParamDic(params, UploadSettings::signingSalt());
}

std::string StringParser::getParsedJsonWithParamDic(const Dictionary& params, std::string_view salt) {
    return RequestSigner::signedJson(withoutSignature(params), salt);
}

std::string StringParser::signatureOf(const Dictionary& params, std::string_view salt) {
    return RequestSigner::signature(withoutSignature(params), salt);
}

MaybeText StringParser::hashString(std::string_view text, int kind) {
    // The number is cast straight to platform::Digest below, so HashKind must keep that enum's
    // numbering; -1 or 4 gives nothing.
    if (kind < kMd5 || kind > kSha512) return std::nullopt;
    return platform::digestHex(static_cast<platform::Digest>(kind), text);
}

MaybeText StringParser::hashData(const platform::Bytes& bytes, int kind) {
    if (bytes.empty()) return std::nullopt;
    return hashString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kind);
}

bool StringParser::isStringNil(const platform::Value& value) {
    return value.isNil() || (value.isText() && value.text().empty());
}

MaybeText StringParser::trimZero(const MaybeText& text) {
    if (!text || text->empty()) return text;
    // "12.50" gives "12" and ".5" gives an empty text; without a point, find returns npos and the
    // whole text stays.
    return text->substr(0, text->find('.'));
}

std::string StringParser::currentVersionNumber() { return upload::kVersion; }

std::string StringParser::currentMachineID() { return platform::Device::current()->openDeviceIdentifier(); }

std::string StringParser::currentMachineInfo() { return platform::Device::current()->model(); }

void StringParser::saveUserDefaultWithKey(std::string_view key, platform::Value value) {
    StorageTools::saveValueWithKey(key, std::move(value));
}

}  // namespace tavo
