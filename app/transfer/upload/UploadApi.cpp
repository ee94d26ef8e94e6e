/*
 * Builds the form posts for a video upload and turns each reply into an accepted dictionary or an
 * error. The check, save and update methods each prepare an address and a set of signed fields,
 * and requestWithUrl refuses either one's error before anything is sent. A reply's body passes
 * through handleRequestResponseWithString, and parseCheckAnswer or parseSaveAnswer then reads the
 * values out of the accepted dictionary. Save and update take their address from the record's
 * conv_hosts, and update also needs its vid, so the answers of the earlier steps must be in the
 * record first.
 */
#include "app/transfer/upload/UploadApi.h"

#include "app/services/StorageTools.h"
#include "app/services/VideoId.h"
#include "app/transfer/upload/SignedFields.h"
#include "app/transfer/upload/StringParser.h"
#include "app/transfer/upload/UploadKeys.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HttpRequest.h"

namespace tavo {

using platform::Dictionary;
using platform::Error;
using platform::Result;
using platform::Value;

namespace {

// The local file name up to its first ".", for a save without a title or a remote name.
MaybeText nameBeforeDot(const MaybeText& localPath) {
    if (!localPath) return std::nullopt;
    // The cut is at the first dot: "clip.final.mov" gives "clip". Without a dot, find returns npos
    // and substr keeps the whole text.
    return localPath->substr(0, localPath->find('.'));
}

// An absent value and an empty one are treated alike. The fallback is returned as it is, so the
// result can still be absent or empty.
MaybeText orWhenEmpty(const MaybeText& value, const MaybeText& fallback) {
    return value && !value->empty() ? value : fallback;
}

// The fields the check and the save share: the client, the device and the file.
SignedFields describingVideo(const VQUploadVideo& record) {
    // checkParams and saveParams both append to this set, so a field added, renamed or moved here
    // changes both requests.
    SignedFields fields;
    fields.required("version", StringParser::currentVersionNumber())
        .required("v_md5", record.v_md5())
        .required("machine_id", StringParser::currentMachineID())
        .required("machine_info", StringParser::currentMachineInfo())
        .required("src_filesize", StringParser::trimZero(record.filesize()))
        .required("ext_name", record.suffix_name());
    return fields;
}

Result<std::string> conversionUrl(std::string_view convHosts, const char* path) {
    const std::string host = UploadApi::requestGoodUrl(convHosts);
    // The host comes from the record's list here, not straight from a check answer, so it is
    // checked at this point too. The return on failure comes before userHexQuery is called, so no
    // address with the user's value is ever built for a refused host.
    auto base = UploadSettings::conversionHttpBase(host);
    if (!base) return UploadApi::failure(UploadApi::kUnreadable, "conversion host not allowed");
    return *base + path + UploadApi::userHexQuery();
}

}  // namespace

UploadApi::~UploadApi() { cancel(); }

// "result" read as an integer: a number, or a text of digits with an optional sign.
std::optional<std::int64_t> UploadApi::resultCodeOf(const Value& result) {
    if (result.isInteger() || result.isReal()) return result.integerValue();
    if (!result.isText()) return std::nullopt;
    const std::string text = platform::trimmed(result.text());
    if (text.empty()) return std::nullopt;
    // Index of the first digit: 1 after a sign, otherwise 0. "-302" is scanned from index 1, while
    // a lone "-" has its size equal to that index and gives no code.
    std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits == text.size()) return std::nullopt;
    // Every remaining character must be a digit, so "1abc" gives no code instead of passing for
    // the accepted 1.
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return result.integerValue();
}

Error UploadApi::failure(int code, std::string message) {
    return Error{upload::kVideoUploadDomain, code, std::move(message)};
}

void UploadApi::check(const VQUploadVideo& record, Handler handler) {
    requestWithUrl(checkUrl(), checkParams(record), false, std::move(handler));
}

// A record without conversion hosts passes an empty list on, which leaves the decision to
// conversionUrl instead of needing a separate case here.
void UploadApi::save(const VQUploadVideo& record, Handler handler) {
    requestWithUrl(saveUrl(record.conv_hosts().value_or(std::string())), saveParams(record), true, std::move(handler));
}

void UploadApi::update(const VQUploadVideo& record, Handler handler) {
    requestWithUrl(updateUrl(record.conv_hosts().value_or(std::string())), updateParams(record), false,
                   std::move(handler));
}

void UploadApi::cancel() {
    // The list is moved out before the loop, so a cancel that leads back into this object can't
    // change the vector being walked. The clear is needed because a moved-from vector has no
    // guaranteed content. Requests that no longer exist fail the lock and are passed over.
    auto posts = std::move(posts_);
    posts_.clear();
    for (const auto& weak : posts)
        if (auto request = weak.lock()) request->cancel();
}

void UploadApi::requestWithUrl(Result<std::string> url, const Result<Dictionary>& params, bool withProductType,
                               Handler handler) {
    TAVO_ASSERT_MAIN_THREAD();
    // Both refusals call the handler before this method returns, so a caller must have its own
    // state ready before it asks. When both are errors, the one from the params is reported.
    if (!params) return handler(params.error());
    if (!url) return handler(url.error());
    auto request = formPost(*url, StringParser::getParsedJsonWithParamDic(*params), withProductType, kTimeOutSeconds);
    // Both blocks need the handler, and moving it into one would leave the other with nothing to
    // call. They capture this shared copy and not the object, as the functions they use are
    // static.
    auto shared = std::make_shared<Handler>(std::move(handler));
    // A completed post is not yet an accepted one: the body decides, so the handler can receive an
    // error from here as well.
    request->setCompletionBlock([shared](const std::shared_ptr<platform::HttpRequest>& done) {
        (*shared)(handleRequestResponseWithString(done->responseString()));
    });
    request->setFailedBlock([shared](const std::shared_ptr<platform::HttpRequest>& failed) {
        (*shared)(failure(kRequestFailed, failed->error() ? failed->error()->description() : "no answer"));
    });
    // Entries of finished requests are dropped before each new one is added, so the list doesn't
    // grow with every post over the object's life.
    std::erase_if(posts_, [](const auto& weak) { return weak.expired(); });
    // Recorded before the start, so that cancel can reach the request from its first moment. The
    // weak reference doesn't keep it alive.
    posts_.push_back(request);
    request->startAsynchronous();
}

std::shared_ptr<platform::HttpRequest> UploadApi::formPost(const std::string& url, std::string json,
                                                           bool withProductType, double timeOutSeconds) {
    auto request = platform::HttpRequest::withUrl(url);
    request->setMethod(platform::HttpRequest::Method::Post);
    request->addPostValue(upload::kJsonField, Value(std::move(json)));
    request->addPostValue(upload::kClientIpField, Value(UploadSettings::clientIp()));
    // This is a plain form field beside the signed text. saveParams puts the same value inside
    // that text as well, so a change to it shows in both places.
    if (withProductType) request->addPostValue(upload::kProductTypeField, Value(upload::kProductType));
    request->setTimeOutSeconds(timeOutSeconds);
    return request;
}

Result<Dictionary> UploadApi::checkParams(const VQUploadVideo& record) {
    return describingVideo(record).required("machine_attr", std::string(upload::kMachineAttr)).result();
}

Result<Dictionary> UploadApi::saveParams(const VQUploadVideo& record) {
    // With no title and a local path of "clip.mov", the subject becomes "clip", and v_file falls
    // back the same way when file_name is empty. Without a local path either, the required value
    // is missing and the whole result is an error.
    return describingVideo(record)
        .required("subject", orWhenEmpty(record.title(), nameBeforeDot(record.local_path())))
        .required("v_file", orWhenEmpty(record.file_name(), nameBeforeDot(record.local_path())))
        .required(upload::kTransType, record.trans_type())
        .whenPresent(upload::kVideoType, record.video_type())
        .required(upload::kProductTypeField, std::string(upload::kProductType))
        .result();
}

Result<Dictionary> UploadApi::updateParams(const VQUploadVideo& record) {
    // Starts from an empty set, without the client and file fields of the other two requests. The
    // video is identified by its vid alone, so a record that has not been given one cannot be
    // updated.
    return SignedFields()
        .required(upload::kVid, record.vid())
        .whenPresent("author", record.author())
        .optional("channel", record.channel())
        .optional("content", record.content())
        .optional("public", record.is_public())
        .optional("subject", record.subject())
        .optional("tags0", record.tags0())
        .optional("tags1", record.tags1())
        .optional("tags2", record.tags2())
        .optional("tags3", record.tags3())
        .optional("tags4", record.tags4())
        .result();
}

std::string UploadApi::checkUrl() { return UploadSettings::uploadApiUrl(upload::kCheckPath) + userHexQuery(); }

Result<std::string> UploadApi::saveUrl(std::string_view convHosts) {
    return conversionUrl(convHosts, upload::kSavePath);
}

Result<std::string> UploadApi::updateUrl(std::string_view convHosts) {
    return conversionUrl(convHosts, upload::kUpdatePath);
}

std::string UploadApi::userHexQuery() {
    // Encoding keeps a character such as "&" in the stored value from ending the parameter early.
    // The text starts with "?", so it must follow an address that has no query of its own.
    return std::string("?") + upload::kUserHexQuery + "=" +
           platform::percentEncode(StorageTools::valueForKey(upload::kUserHexQuery).stringValue());
}

UploadApi::Answer UploadApi::handleRequestResponseWithString(const std::optional<std::string>& body) {
    // An absent body means the text could not be decoded, which is a different case from a reply
    // that decoded to nothing.
    if (!body) return failure(kUnreadable, "answer not in its declared charset");
    if (body->empty()) return failure(kUnreadable, "empty answer");
    auto parsed = platform::json::parse(*body);
    if (!parsed || !parsed->isDictionary()) return failure(kUnreadable, "answer is not a JSON object");
    const auto code = resultCodeOf(parsed->dictionary().get(upload::kResult));
    // The already-checked code counts as success, so callers get the dictionary for it just as for
    // the accepted one.
    if (!code || (*code != upload::kResultAccepted && *code != upload::kResultAlreadyChecked))
        return failure(kNotAccepted, "answer not accepted");
    return parsed->dictionary();
}

Result<UploadApi::CheckAnswer> UploadApi::parseCheckAnswer(const Dictionary& answer) {
    const Value& hosts = answer.get(upload::kConvHosts);
    // A missing list means the site did not accept the video, while a list of another kind means
    // the answer can't be understood; the two give different codes.
    if (hosts.isNil()) return failure(kNotAccepted, "no conversion hosts");
    if (!hosts.isDictionary()) return failure(kUnreadable, "conversion hosts are not an object");
    std::vector<std::string> names;
    // The host names are the keys of the object; the values are not used. One name off the list
    // refuses the whole answer instead of being left out.
    for (const auto& [name, value] : hosts.dictionary()) {
        // The first host receives the FTP password and the user's "user_hex".
        if (!UploadSettings::isConversionHostAllowed(name)) return failure(kUnreadable, "conversion host not allowed");
        names.push_back(name);
    }
    // An empty object passes the loop without a single name and is reported like a missing list.
    if (names.empty()) return failure(kNotAccepted, "no conversion hosts");
    const Value& transType = answer.get(upload::kTransType);
    if (!transType.isNil() && !transType.isNumber() && !transType.isText())
        return failure(kUnreadable, "trans_type is not a number");
    CheckAnswer values;
    // requestGoodUrl undoes this join: "a;b" has no "&", so it is split at ";" and gives "a".
    values.conv_hosts = platform::join(names, ";");
    // The cast makes the argument match "%d", which reads an int and not a 64-bit value.
    values.trans_type = platform::format("%d", static_cast<int>(transType.integerValue()));
    values.video_type = stringWithObject(answer.get(upload::kVideoType));
    return values;
}

Result<std::string> UploadApi::parseSaveAnswer(const Dictionary& answer) {
    const MaybeText vid = stringWithObject(answer.get(upload::kVid));
    if (!vid || vid->empty()) return failure(kNoVid, "no vid");
    // The id goes back to the site in the update and names the video from then on: only a
    // video id can. Anything else (a NUL, a path) is an unreadable answer, and the record
    // stays at the save, which the site answers with the same video when asked again.
    if (!VideoId::isValid(*vid)) return failure(kUnreadable, "vid is not a video id");
    return *vid;
}

std::string UploadApi::requestGoodUrl(std::string_view hosts) {
    // "&" is tried first, and a single part means it did not occur, so ";" gets its turn. "a&b"
    // and "a;b" both give "a", and a lone host comes back unchanged.
    std::vector<std::string> parts = platform::split(hosts, "&");
    if (parts.size() == 1) parts = platform::split(hosts, ";");
    return parts.empty() ? std::string() : parts.front();
}

}  // namespace tavo
